// TypedValueTest.cpp - typed copies and their release: every type copied and freed without a
// block left over, a real movable block copied, an object's references counted; the sizes of the
// types; the bounded text copies and buffer growth under them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HostMemory.h"
#include "TypedValue.h"
#include "ValueConversion.h"
#include "ValueTestSupport.h"
#include "ValueText.h"
#include "ValueTypes.h"
#include "olddb/ValueBytes.h"
#include "platform/GlobalMemory.h"

namespace {

using namespace valuetest;

// A type-101 object that counts the references added and released through its table.
struct CountedObject {
    // The library sees this member's address, and the callbacks below cast that address back to
    // the whole CountedObject, so it has to stay the first member.
    DbSharedObject object{&kOperations};
    int added = 0;
    int released = 0;

    // Receives the address of `object` and turns it back into the enclosing CountedObject, then
    // answers the new total. The total counts calls and does not go down on a release, so a test
    // can tell "added twice" from "added, released, added".
    static uint32_t DB_API addReference(DbSharedObject* self) {
        return static_cast<uint32_t>(++reinterpret_cast<CountedObject*>(self)->added);
    }
    static uint32_t DB_API releaseReference(DbSharedObject* self) {
        return static_cast<uint32_t>(++reinterpret_cast<CountedObject*>(self)->released);
    }
    // The first entry is null because these tests expect calls through the other two entries
    // alone; a call through the first would jump to address zero.
    static constexpr DbSharedObjectOperations kOperations{nullptr, &addReference,
                                                          &releaseReference};
};
// If a member were placed ahead of `object`, the casts in both callbacks would count into the
// wrong memory without any compile error. This stops the build instead.
static_assert(offsetof(CountedObject, object) == 0);

// A movable block holding `bytes`.
platform::GlobalHandle blockOf(const std::string& bytes) {
    // The caller owns the returned block and has to release it with freeGlobal. The lock is needed
    // because a movable block has no usable address until it is locked, and the unlock brings its
    // lock count back to zero, which a later test checks.
    platform::GlobalHandle block = platform::allocateGlobal(platform::kGlobalMovable, bytes.size());
    void* at = platform::lockGlobal(block);
    std::memcpy(at, bytes.data(), bytes.size());
    platform::unlockGlobal(block);
    return block;
}

// Takes the length from the block itself, not from a terminator, so zero bytes inside the contents
// survive the comparison. The block stays with the caller.
std::string bytesOfBlock(platform::GlobalHandle block) {
    const void* at = platform::lockGlobal(block);
    std::string bytes(static_cast<const char*>(at), platform::globalSize(block));
    platform::unlockGlobal(block);
    return bytes;
}

TEST(ValueTypes, SizesOfEachType) {
    // `size` is the room a value takes in memory and `boundSize` its size when bound. They differ
    // for dates and times (12 and 4), date-times (12 and 8) and decimals (16 and 8). `fixed` does
    // not follow from the size: a blob has 4 bytes yet is not fixed, while types without a size,
    // such as kDbTypeNone, count as fixed.
    struct Case {
        DbValueType type;
        uint32_t size;
        uint32_t boundSize;
        bool fixed;
    };
    const Case kCases[] = {
        {kDbTypeInt8, 1, 1, true},      {kDbTypeUInt16, 2, 2, true},
        {kDbTypeUInt32, 4, 4, true},    {kDbTypeNumber, 8, 8, true},
        {kDbTypeCurrency, 8, 8, true},  {kDbTypeBoolean, 2, 2, true},
        {kDbTypeDate, 12, 4, true},     {kDbTypeTime, 12, 4, true},
        {kDbTypeString, 0, 0, false},   {kDbTypeLegacyLongText, 0, 0, true},
        {kDbTypeMemo, 0, 0, false},     {kDbTypeBlob, 4, 4, false},
        {kDbTypeDateTime, 12, 8, true}, {kDbTypeDecimal, 16, 8, true},
        {kDbTypeUInt64, 8, 8, true},    {kDbTypeHandle, 4, 4, true},
        {kDbTypeInterface, 4, 4, true}, {kDbTypeOfArgument, 0, 0, true},
        {kDbTypeNone, 0, 0, true},      {19, 0, 0, true},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ValueTypeSize(c.type), c.size) << c.type;
        EXPECT_EQ(BoundValueSize(c.type), c.boundSize) << c.type;
        EXPECT_EQ(IsFixedSizeType(c.type), c.fixed) << c.type;
    }
}

TEST(TypedValue, EveryPlainTypeCopiesAndFreesWithNothingLeft) {
    struct Case {
        DbValueType type;
        Bytes value;
    };
    const Case kCases[] = {
        {kDbTypeInt8, bytesOf(int8_t{-3})},
        {kDbTypeUInt8, bytesOf(uint8_t{200})},
        {kDbTypeInt16, bytesOf(int16_t{-300})},
        {kDbTypeUInt16, bytesOf(uint16_t{60000})},
        {kDbTypeInt32, bytesOf(int32_t{-70000})},
        {kDbTypeUInt32, bytesOf(uint32_t{4000000000})},
        {kDbTypeNumber, bytesOf(2.5)},
        {kDbTypeCurrency, bytesOf(int64_t{123400})},
        {kDbTypeBoolean, bytesOf(uint16_t{1})},
        {kDbTypeDate, record(2451544, kNoTime)},
        {kDbTypeTime, record(kNoDay, 3600)},
        {kDbTypeString, wide(u"text")},
        {kDbTypeMemo, wide(u"a longer memo text")},
        {kDbTypeDateTime, record(2451544, 3600, 7)},
        {kDbTypeDecimal, decimal(kDecimalNegative, 2, 1, 2)},
        {kDbTypeInt64, bytesOf(INT64_MIN)},
        {kDbTypeUInt64, bytesOf(UINT64_MAX)},
        {kDbTypeHandle, bytesOf(uint32_t{0xDEADBEEF})},
    };
    // The count is compared with this starting value, not with zero, since other code in the
    // process may already hold host blocks.
    const int64_t before = hostmemory::test::blocksOutstanding();
    for (const auto& c : kCases) {
        void* copy = CopyTypedValue(c.value.data(), c.type);
        ASSERT_NE(copy, nullptr) << c.type;
        EXPECT_NE(copy, c.value.data());
        // Compares as many bytes as the source holds, so for the two text types a copy cut short
        // would show up here. The hexadecimal form makes a mismatch readable in the failure
        // message.
        EXPECT_EQ(hexOf(static_cast<uint8_t*>(copy), c.value.size()), hexOf(c.value)) << c.type;
        FreeTypedValue(copy, c.type);
        // Checked inside the loop so that a leak is reported against the type that caused it. A
        // single check after the loop would say no more than that some type leaked.
        EXPECT_EQ(hostmemory::test::blocksOutstanding(), before) << c.type;
    }
}

TEST(TypedValue, NothingIsCopiedOfNoValueOrOfTypesWithoutACopy) {
    const Bytes value = bytesOf(uint32_t{1});
    const int64_t before = hostmemory::test::blocksOutstanding();
    // The source pointer is valid here, so the null result comes from the type alone. Type 19
    // stands for a number with no value type behind it.
    for (DbValueType type :
         {kDbTypeLegacyLongText, kDbTypeOfArgument, kDbTypeNone, DbValueType{19}})
        EXPECT_EQ(CopyTypedValue(value.data(), type), nullptr) << type;
    EXPECT_EQ(CopyTypedValue(nullptr, kDbTypeInt32), nullptr);
    FreeTypedValue(nullptr, kDbTypeBlob);
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), before);
}

TEST(TypedValue, ABlobCellCopiesItsBlockIntoANewOne) {
    const int64_t before = hostmemory::test::blocksOutstanding();
    // The explicit length of 10 keeps the zero byte in the middle (4 + 1 + 5); built from the
    // literal alone, the string would end after "blob" and a copy that stopped at a terminator
    // would pass.
    const std::string bytes("blob\0bytes", 10);
    platform::GlobalHandle source = blockOf(bytes);
    // A blob value is a cell holding a handle, so the address of the handle is passed. The result
    // is a new cell with the handle of a new block, which makes two allocations to release.
    void* copy = CopyTypedValue(&source, kDbTypeBlob);
    ASSERT_NE(copy, nullptr);
    platform::GlobalHandle copied = LoadValue<platform::GlobalHandle>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, source);
    EXPECT_EQ(bytesOfBlock(copied), bytes);
    // Copying has to lock both blocks to reach their bytes. A count above zero here would mean
    // that an unlock was missed.
    EXPECT_EQ(platform::globalLockCount(source), 0u);
    EXPECT_EQ(platform::globalLockCount(copied), 0u);

    // In this form the cell belongs to the caller and the block inside it is new. It is therefore
    // released with freeGlobal; FreeTypedValue would try to free the local variable as well.
    platform::GlobalHandle into = nullptr;
    CopyTypedValueInto(&source, &into, sizeof into, kDbTypeBlob);
    ASSERT_NE(into, nullptr);
    EXPECT_EQ(bytesOfBlock(into), bytes);
    platform::freeGlobal(into);

    FreeTypedValue(copy, kDbTypeBlob);  // the block with its cell (the leak check sees it)
    // The source is read after the copy has been freed, which shows that the two share no memory.
    EXPECT_EQ(bytesOfBlock(source), bytes);
    platform::freeGlobal(source);
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), before);
}

TEST(TypedValue, CopyGlobalBlobGivesNothingForBlocksWithoutBytes) {
    EXPECT_EQ(CopyGlobalBlob(nullptr), nullptr);
    platform::GlobalHandle empty = platform::allocateGlobal(platform::kGlobalMovable, 0);
    EXPECT_EQ(CopyGlobalBlob(empty), nullptr);
    platform::freeGlobal(empty);
    // Memory that holds no block header is refused.
    uint32_t notABlock[8] = {};
    EXPECT_EQ(CopyGlobalBlob(notABlock), nullptr);
}

TEST(TypedValue, AnObjectCellHoldsOneReferenceOfItsOwn) {
    const int64_t before = hostmemory::test::blocksOutstanding();
    CountedObject counted;
    DbSharedObject* object = &counted.object;
    void* copy = CopyTypedValue(&object, kDbTypeInterface);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(LoadValue<DbSharedObject*>(copy), object);
    EXPECT_EQ(counted.added, 1);
    FreeTypedValue(copy, kDbTypeInterface);
    EXPECT_EQ(counted.released, 1);

    // No release follows for this copy or the converted one below. That is harmless here because
    // `counted` is a local whose callbacks just count, but a real object would need one release
    // for each.
    DbSharedObject* into = nullptr;
    CopyTypedValueInto(&object, &into, sizeof into, kDbTypeInterface);
    EXPECT_EQ(into, object);
    EXPECT_EQ(counted.added, 2);
    // The same type converts as a copy, with its reference.
    DbSharedObject* converted = nullptr;
    EXPECT_EQ(
        ConvertValue(&object, kDbTypeInterface, 0, &converted, kDbTypeInterface, sizeof converted),
        0u);
    EXPECT_EQ(converted, object);
    EXPECT_EQ(counted.added, 3);
    EXPECT_EQ(counted.released, 1);

    // A cell without an object releases nothing.
    DbSharedObject* none = nullptr;
    // The result is not compared with null: FreeTypedValue takes it either way, and the block
    // count at the end shows that nothing remains.
    void* empty = CopyTypedValue(&none, kDbTypeInterface);
    FreeTypedValue(empty, kDbTypeInterface);
    EXPECT_EQ(counted.released, 1);
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), before);
}

TEST(TypedValue, CopiesIntoATargetNeverPassItsSize) {
    struct Case {
        uint32_t targetBytes;
        std::u16string expected;  // what the target holds, up to its first terminator
    };
    // Sizes are in bytes and are rounded down to whole 2-byte units, one of them kept for the
    // terminator. With 7 bytes there are 3 units, giving "ab" and a terminator; with 2 bytes the
    // terminator alone fits; with 0 or 1 nothing is written and "xxxx" stays. The 10-byte case
    // ends exactly on the string's own terminator.
    const Case kCases[] = {{0, u"xxxx"}, {1, u"xxxx"}, {2, u""},
                           {3, u""},     {7, u"ab"},   {10, u"abcd"}};
    for (const auto& c : kCases) {
        std::u16string target = u"xxxx";
        CopyTypedValueInto(u"abcdef", target.data(), c.targetBytes, kDbTypeString);
        EXPECT_EQ(std::u16string(target.c_str()), c.expected) << c.targetBytes;
    }
    // A fixed-size value that does not fit is left out whole, unlike a text, which is cut. The
    // source has all its bits set, so even a partial write would change the 5.
    int32_t small = 5;
    const int64_t wider = -1;
    CopyTypedValueInto(&wider, &small, sizeof small, kDbTypeInt64);
    EXPECT_EQ(small, 5);
    CopyTypedValueInto(&wider, nullptr, 8, kDbTypeInt64);
    CopyTypedValueInto(nullptr, &small, sizeof small, kDbTypeInt32);
    EXPECT_EQ(small, 5);
}

TEST(ValueText, CopyWideBoundedTerminatedAlwaysEndsInATerminator) {
    struct Case {
        uint32_t capacity;
        const char16_t* source;
        std::u16string expected;  // the whole target of 4 units afterwards
    };
    // Capacity counts units, not bytes. With a null source the first and the last unit within the
    // capacity are cleared and the one between is left, hence "\0z\0z" for 3. The expected strings
    // carry a length of 4 because they contain zeros that would otherwise end them early.
    const Case kCases[] = {
        {0, u"abc", u"zzzz"},
        {1, u"abc", std::u16string(u"\0zzz", 4)},
        {2, u"abc", std::u16string(u"a\0zz", 4)},
        {4, u"abc", std::u16string(u"abc\0", 4)},
        {4, u"ab", std::u16string(u"ab\0\0", 4)},  // the last unit is cleared too
        {3, nullptr, std::u16string(u"\0z\0z", 4)},
        {3, u"a\U0001F600", std::u16string(u"a\0\0z", 4)},  // never half a surrogate pair
    };
    for (const auto& c : kCases) {
        std::u16string target = u"zzzz";
        EXPECT_EQ(CopyWideBoundedTerminated(target.data(), c.source, c.capacity), target.data());
        EXPECT_EQ(target, c.expected) << c.capacity;
    }
    EXPECT_EQ(CopyWideBoundedTerminated(nullptr, u"abc", 4), nullptr);
}

TEST(ValueText, MultiByteToWideTakesTheWholeTextOrNothing) {
    char16_t target[8] = {u'x'};
    EXPECT_EQ(MultiByteToWide(target, "\xCA\xFD\xBE\xDD", 8, 936), target);
    EXPECT_EQ(std::u16string(target), u"数据");
    // Put back before a failing call, so that the zero found afterwards must have been written by
    // that call: a failure empties the target as well as returning null.
    target[0] = u'x';
    EXPECT_EQ(MultiByteToWide(target, "too long a text", 8, 1252), nullptr);
    EXPECT_EQ(target[0], 0);
    // Seven characters and the terminator fill the eight units; eight do not fit.
    EXPECT_EQ(MultiByteToWide(target, "seven c", 8, 1252), target);
    EXPECT_EQ(std::u16string(target), u"seven c");
    EXPECT_EQ(MultiByteToWide(target, "eight ch", 8, 65001), nullptr);
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(MultiByteToWide(target, "Gr\xFC\xDF", 8, 1252), target);
    EXPECT_EQ(std::u16string(target), u"Grüß");
    target[0] = u'x';
    // An unknown code page fails in the same way as a text that is too long, with null returned
    // and the target emptied.
    EXPECT_EQ(MultiByteToWide(target, "abc", 8, 12345), nullptr);
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(MultiByteToWide(nullptr, "abc", 8, 1252), nullptr);
    EXPECT_EQ(MultiByteToWide(target, nullptr, 8, 1252), nullptr);
    EXPECT_EQ(MultiByteToWide(target, "abc", 0, 1252), nullptr);
}

TEST(ValueText, StringStartsWithComparesThePrefixLength) {
    using MorlibKQ500::SWCharString;
    struct Case {
        const char16_t* text;
        const char16_t* prefix;
        bool caseSensitive;
        bool expected;
    };
    // A text shorter than the prefix does not match, even where its characters agree ("Pro"
    // against "Proc("). An empty prefix matches whatever the text is, including an empty one.
    const Case kCases[] = {
        {u"Proc(name)", u"Proc(", true, true},  {u"Proc(name)", u"proc(", true, false},
        {u"Proc(name)", u"proc(", false, true}, {u"Pro", u"Proc(", false, false},
        {u"anything", u"", true, true},         {u"", u"", false, true},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(StringStartsWith(SWCharString(c.text), SWCharString(c.prefix), c.caseSensitive),
                  c.expected)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

class BufferGrowth : public ::testing::Test {
  protected:
    // The allocation limit is shared by the whole process. Lifting it in the destructor covers a
    // test that stops early at a failed ASSERT, which would otherwise make later tests run out of
    // memory.
    ~BufferGrowth() override { hostmemory::test::allowAllAllocations(); }
};

TEST_F(BufferGrowth, EnsureBufferSizeClearsWhatIsLargeEnoughAndReplacesWhatIsNot) {
    uint8_t own[8];
    std::memset(own, 0xA5, sizeof own);
    void* buffer = own;
    uint32_t size = sizeof own;
    // 7 is neither of the answers 0 (buffer kept) and 1 (buffer replaced), so it shows whether the
    // call wrote the flag.
    uint32_t allocated = 7;
    EXPECT_EQ(EnsureBufferSize(&size, 6, &buffer, &allocated), 0u);
    EXPECT_EQ(buffer, own);
    EXPECT_EQ(allocated, 0u);
    // Six bytes were asked for but all eight are cleared: the clearing covers the buffer's full
    // size, not the requested part.
    EXPECT_EQ(hexOf(own, sizeof own), "0000000000000000");

    EXPECT_EQ(EnsureBufferSize(&size, 12, &buffer, &allocated), 0u);
    ASSERT_NE(buffer, own);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(allocated, 1u);
    EXPECT_EQ(hexOf(static_cast<uint8_t*>(buffer), 12), "000000000000000000000000");
    // With the flag at 1 the new buffer belongs to the caller. The one it replaced is not freed by
    // the call; here it is an array on the stack.
    hostFree(buffer);

    // From here on the next allocation fails. Asking for 9 bytes when 8 are there forces one, and
    // the answer is 10 with buffer, size and flag as they were, so the caller can go on using the
    // old buffer.
    hostmemory::test::failAllocationsAfter(0);
    buffer = own;
    size = sizeof own;
    allocated = 7;
    EXPECT_EQ(EnsureBufferSize(&size, 9, &buffer, &allocated), 10u);
    EXPECT_EQ(buffer, own);
    EXPECT_EQ(size, sizeof own);
    EXPECT_EQ(allocated, 7u);
}

}  // namespace
