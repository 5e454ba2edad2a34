// StringStorageTest.cpp - the copy-on-write rules of both string classes: sharing, detaching on
// the first change, the static empty blocks, growth and slack, release and failed allocation.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "AllocationFaultScope.h"
#include "StringText.h"
#include "morlib/SAnsiString.h"
#include "morlib/SWCharString.h"

using namespace MorlibKQ500;

namespace {

// Exposes the block allocation to the tests.
struct AnsiProbe : SAnsiString {
    using SAnsiString::allocate;
    using SAnsiString::SAnsiString;
};

// Reads the count of the block itself, so two strings that share a block give the same number.
uint32_t countOf(const SAnsiString& s) {
    return s.getStringBuffer()->refCount;
}

// Compares block addresses, not text: equal strings in separate blocks do not count as shared.
bool sharesBlock(const SAnsiString& a, const SAnsiString& b) {
    return a.getStringBuffer() == b.getStringBuffer();
}

}  // namespace

TEST(StringStorage, EmptyStringsUseTheStaticBlockAndNeverAllocate) {
    // With 0 allowed the first block allocation would throw, so reaching the end shows that none
    // was asked for.
    AllocationFaultScope noHeap(0);
    SAnsiString fromDefault, fromNull(static_cast<const char*>(nullptr)), fromEmpty("");
    SWCharString wideDefault, wideEmpty(u"");
    for (const SAnsiString* s : {&fromDefault, &fromNull, &fromEmpty})
        EXPECT_EQ(s->getStringBuffer(), GetStaticEmptyAnsiBuffer());
    EXPECT_EQ(wideDefault.getStringBuffer(), GetStaticEmptyWideBuffer());
    EXPECT_EQ(wideEmpty.getStringBuffer(), GetStaticEmptyWideBuffer());
    EXPECT_EQ(GetStaticEmptyAnsiBuffer()->capacity, kStaticCapacity);
    // The count reads the same here and after the copy and releases below: strings on the static
    // block are not counted, and it is never given back.
    EXPECT_EQ(GetStaticEmptyAnsiBuffer()->refCount, 0xFFFFFFFFu);
    EXPECT_STREQ(fromDefault.c_str(), "");

    // Copies, appends of nothing and releases leave the static block alone.
    SAnsiString copy(fromDefault);
    copy += "";
    copy.append("x", 0);
    EXPECT_EQ(copy.getStringBuffer(), GetStaticEmptyAnsiBuffer());
    EXPECT_TRUE(copy.release());
    // With wipe, release answers false for a block that others share. The static block is exempt
    // from that although several strings point at it, as there is no text to wipe.
    EXPECT_TRUE(copy.release(true));
    EXPECT_EQ(GetStaticEmptyAnsiBuffer()->refCount, 0xFFFFFFFFu);
    EXPECT_EQ(GetStaticEmptyBuffer()->capacity, kStaticCapacity);
}

TEST(StringStorage, NewBlocksCarryThirtyTwoCharactersOfSlack) {
    SAnsiString a("a");
    EXPECT_EQ(a.getLength(), 1u);
    // The capacity includes the terminator: 1 character + 1 + 32 = 34.
    EXPECT_EQ(a.getCapacity(), 34u);

    SAnsiString appended;
    appended += "a";
    EXPECT_EQ(appended.getCapacity(), 34u);

    SWCharString wide(u"abc");
    // Wide capacity is counted in characters, not bytes: 3 + 1 + 32 = 36.
    EXPECT_EQ(wide.getCapacity(), 36u);

    SAnsiString fromChar{SMBChar('x')};
    // A string made from one SMBChar gets room for 7 whatever its real length, so 39 here and not
    // the 34 of "a".
    EXPECT_EQ(fromChar.getCapacity(), 7u + 32u);
    EXPECT_EQ(text(fromChar), "x");
}

TEST(StringStorage, ACopySharesAndTheFirstChangeDetaches) {
    SAnsiString original("shared text");
    SAnsiString copy(original);
    EXPECT_TRUE(sharesBlock(original, copy));
    EXPECT_EQ(countOf(original), 2u);

    // The copy must leave the shared block before writing, otherwise the "!" would also appear in
    // `original`. Leaving takes the old block's count from 2 to 1.
    copy += "!";
    EXPECT_FALSE(sharesBlock(original, copy));
    EXPECT_EQ(text(original), "shared text");
    EXPECT_EQ(text(copy), "shared text!");
    EXPECT_EQ(countOf(original), 1u);
    EXPECT_EQ(countOf(copy), 1u);

    SAnsiString assigned;
    assigned = original;
    EXPECT_TRUE(sharesBlock(assigned, original));
    assigned = "other";
    EXPECT_EQ(text(original), "shared text");
    EXPECT_EQ(countOf(original), 1u);
}

TEST(StringStorage, AppendGrowsInPlaceWhenUnsharedAndCopiesWhenShared) {
    const std::string forty(40, 'b');

    SAnsiString unshared("a");
    unshared += forty.c_str();
    // An unshared block grows to just what is needed, without new slack: 2 for "a" and its
    // terminator, 40 appended and 1 more make 43.
    EXPECT_EQ(unshared.getCapacity(), 2u + 40u + 1u);
    EXPECT_EQ(text(unshared), "a" + forty);

    SAnsiString base("a");
    SAnsiString copy(base);
    copy += forty.c_str();
    // A shared block cannot be resized under the other string, so a new one is made, and new
    // blocks carry slack: 2 + 40 + 33 = 75, which is 32 more than the growth in place.
    EXPECT_EQ(copy.getCapacity(), 2u + 40u + 33u);
    EXPECT_EQ(text(base), "a");
    EXPECT_EQ(base.getCapacity(), 34u);

    // One character into room is a single store in the same block.
    SAnsiString roomy("abc");
    const void* block = roomy.getStringBuffer();
    roomy += SMBChar('d');
    EXPECT_EQ(roomy.getStringBuffer(), block);
    EXPECT_EQ(text(roomy), "abcd");
}

TEST(StringStorage, AppendingAStringToItselfReadsTheGrownBlock) {
    // The capacity is 32 + 33 = 65. The first doubling needs 64 characters and the terminator and
    // fits exactly; the second needs 128 and has to grow. The source is then the block being
    // resized, so its address must be taken again after the growth.
    SAnsiString s(std::string(32, 'x').c_str());
    s += s;  // fits the slack
    s += s;  // grows the block in place, possibly moving it
    EXPECT_EQ(text(s), std::string(128, 'x'));

    SAnsiString word("abc");
    // Six doublings repeat "abc" 2^6 = 64 times and pass through both cases, fitting and growing.
    for (int i = 0; i < 6; ++i) word += word;
    EXPECT_EQ(text(word), [] {
        std::string expected;
        for (int i = 0; i < 64; ++i) expected += "abc";
        return expected;
    }());

    // A copy that shares the block, and a pointer into the own text.
    SAnsiString shared("0123456789");
    SAnsiString holder(shared);
    shared += holder;
    EXPECT_EQ(text(shared), "01234567890123456789");
    SAnsiString tail("0123456789");
    // The source lies within the string's own text and moves with it if the block does, so its
    // offset counts and not its address. This adds "56789" and makes 15 characters.
    tail.append(tail.c_str() + 5, 5);
    tail.append(tail.c_str() + 12, 100);  // never past the own text
    EXPECT_EQ(text(tail), "012345678956789789");

    SWCharString wide(u"wide");
    for (int i = 0; i < 5; ++i) wide += wide;
    EXPECT_EQ(wide.getLength(), 4u * 32u);
    EXPECT_EQ(wide.c_str()[127], u'e');
}

TEST(StringStorage, ReserveUnsharesAndKeepsTheText) {
    SAnsiString s("text");
    const void* block = s.getStringBuffer();
    // The block is unshared and already has the room, so it is kept. The same call on the shared
    // copy below makes a new block, which is how to obtain a block of one's own without asking for
    // size.
    s.reserve(0);
    EXPECT_EQ(s.getStringBuffer(), block);

    SAnsiString copy(s);
    copy.reserve(0);
    EXPECT_FALSE(sharesBlock(copy, s));
    EXPECT_EQ(copy.getCapacity(), 4u + 33u);
    EXPECT_EQ(text(copy), "text");

    copy.reserve(100);
    // The request replaces the text length in the sum and is not added to it: 100 + 33 = 133.
    EXPECT_EQ(copy.getCapacity(), 133u);
    EXPECT_EQ(text(copy), "text");

    SAnsiString empty;
    // The static block cannot be written to, so even an empty string gets its own block here: 10 +
    // 33 = 43. An empty string therefore does not always sit on the static block.
    empty.reserve(10);
    EXPECT_EQ(empty.getCapacity(), 43u);
    EXPECT_TRUE(empty.isEmpty());

    SAnsiString chars;
    chars.reserveChars(10);
    // One more than reserve(10) gives, so the two calls are not interchangeable where the exact
    // capacity matters.
    EXPECT_EQ(chars.getCapacity(), 44u);
}

TEST(StringStorage, CStringAssignmentHandlesItsOwnText) {
    SAnsiString s("own text");
    const void* block = s.getStringBuffer();
    s = s.c_str();
    EXPECT_EQ(s.getStringBuffer(), block);
    EXPECT_EQ(text(s), "own text");

    // The source overlaps the destination: the four characters of "text" lie at offset 4 of the
    // block that receives them. Releasing or clearing the old text first would destroy the source.
    s = s.c_str() + 4;  // the tail of its own text
    EXPECT_EQ(text(s), "text");

    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.getStringBuffer(), GetStaticEmptyAnsiBuffer());

    SWCharString wide(u"abc");
    wide = u"";
    EXPECT_EQ(wide.getStringBuffer(), GetStaticEmptyWideBuffer());
}

TEST(StringStorage, CountedConstructorZeroFillsWhatTheSourceLacks) {
    // The two 'z' behind the terminator must not arrive. Copying stops at the 0 and the rest of
    // the 5 characters is filled with zeros, while the length stays 5.
    const char source[] = {'a', 'b', 0, 'z', 'z'};
    SAnsiString s(source, 5);
    ASSERT_EQ(s.getLength(), 5u);
    // Six bytes are compared, so the terminator behind the counted five is checked as well.
    EXPECT_EQ(std::memcmp(s.c_str(), "ab\0\0\0", 6), 0);

    // The literal has three units with its terminator, so copying four blindly would read past its
    // end.
    SWCharString wide(u"ab", 4);
    ASSERT_EQ(wide.getLength(), 4u);
    EXPECT_EQ(wide.c_str()[2], 0);
    EXPECT_EQ(wide.c_str()[3], 0);

    EXPECT_EQ(SAnsiString("abc", 0).getStringBuffer(), GetStaticEmptyAnsiBuffer());
    EXPECT_EQ(SAnsiString(nullptr, 3).getStringBuffer(), GetStaticEmptyAnsiBuffer());
    EXPECT_EQ(text(SAnsiString("abcdef", 3)), "abc");
}

TEST(StringStorage, ReleaseWithWipeOfASharedBlockAnswersFalse) {
    SAnsiString a("secret");
    SAnsiString b(a);
    // The text cannot be wiped while `b` still reads it. False reports just that; `a` has let go
    // of the block all the same, and `b` as the last holder can wipe it.
    EXPECT_FALSE(a.release(true));
    EXPECT_TRUE(a.isEmpty());  // a released string is empty and still usable
    EXPECT_EQ(text(b), "secret");
    EXPECT_EQ(countOf(b), 1u);
    EXPECT_TRUE(b.release(true));
    a += "reused";
    EXPECT_EQ(text(a), "reused");
}

TEST(StringStorage, AttachWithWipeOfASharedBlockThrowsAfterTakingTheOther) {
    SAnsiString mine("mine");
    SAnsiString holder(mine);
    SAnsiString other("other");
    try {
        // The exception comes after the exchange, so a caller that catches it already holds the
        // new value. It only reports that the old text, still held by `holder`, was not wiped.
        mine.attach(other, true);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot overwrite memory, SString buffer is shared.");
    }
    EXPECT_TRUE(sharesBlock(mine, other));
    EXPECT_EQ(countOf(other), 2u);
    EXPECT_EQ(text(holder), "mine");

    // Attaching its own block, or an unshared block with wipe, is quiet.
    mine.attach(other, true);
    SAnsiString alone("alone");
    // `other` is shared with `mine` at this point, which does not matter: the check concerns the
    // block being left, and `alone` was its only holder.
    alone.attach(other, true);
    EXPECT_EQ(text(alone), "other");
}

TEST(StringStorage, OversizedRequestsThrowBadAllocation) {
    AnsiProbe probe("keep");
    try {
        // With the 32 characters of slack the size is exactly 0x100000000, which cut to 32 bits
        // would be 0.
        probe.allocate(0xFFFFFFE0ull);
        FAIL() << "no exception";
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    EXPECT_EQ(text(probe), "keep");
    // One less than above: with the slack it is 0xFFFFFFFF, which still fits as a character count,
    // so this reaches the separate check of the byte size.
    EXPECT_THROW(probe.allocate(0xFFFFFFDFull), std::bad_alloc);  // its byte size overflows

    // The byte size of a wide block overflows 32 bits long before its character count does.
    SWCharString wide(u"keep");
    // 0x7FFFFFF0 + 33 = 0x80000011 characters fit 32 bits, but at two bytes each they make
    // 0x100000022 bytes.
    EXPECT_THROW(wide.reserve(0x7FFFFFF0u), std::bad_alloc);
    EXPECT_THROW(SWCharString().reserve(0x80000000u), std::bad_alloc);
    EXPECT_TRUE(wide == u"keep");

    SAnsiString narrow("keep");
    // 0xFFFFFFF0 + 33 would wrap to 17, enough for "keep", so an unchecked sum would look like a
    // successful reserve.
    EXPECT_THROW(narrow.reserve(0xFFFFFFF0u), std::bad_alloc);
    EXPECT_EQ(text(narrow), "keep");
}

TEST(StringStorage, AFailedAllocationKeepsTheOldValue) {
    SAnsiString s("old value");
    SAnsiString shared(s);
    {
        AllocationFaultScope refuse(0);
        EXPECT_THROW(shared += "more", std::bad_alloc);
        EXPECT_THROW(s.reserve(1000), std::bad_alloc);
        EXPECT_THROW(s.append(std::string(100, 'y').c_str(), 100), std::bad_alloc);
    }
    EXPECT_EQ(text(s), "old value");
    EXPECT_EQ(text(shared), "old value");
    // Both strings still hold the one block: each failed call left before giving up its share.
    EXPECT_TRUE(sharesBlock(s, shared));
}

TEST(StringStorage, MovesLeaveTheSourceEmpty) {
    SAnsiString source("moved");
    const void* block = source.getStringBuffer();
    SAnsiString target(std::move(source));
    EXPECT_EQ(target.getStringBuffer(), block);
    EXPECT_EQ(source.getStringBuffer(),
              GetStaticEmptyAnsiBuffer());  // NOLINT(bugprone-use-after-move)
    SAnsiString other("x");
    // The move hands the block over without counting it, so the count stays 1, and the block of
    // "x" is released.
    other = std::move(target);
    EXPECT_EQ(other.getStringBuffer(), block);
    EXPECT_EQ(countOf(other), 1u);
}
