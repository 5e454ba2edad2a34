// SimpleBufferTest.cpp - the byte buffer step by step: blocks made from the static instance, growth
// and reallocation, copy before a change of a shared block, overflows and failed allocations that
// change nothing, counts changed from many threads, and the release of a mapped block and of the
// file a block was asked to delete.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "MappedFile.h"
#include "ScratchFolder.h"
#include "ThreadRun.h"
#include "TraceRecorder.h"
#include "morlib/BufferAllocationFault.h"
#include "morlib/SSimpleBuffer.h"
#include "platform/FileMapping.h"

using namespace MorlibKQ500;

namespace {

// Each byte differs from its neighbours and digits come before letters, so a wrong offset shows in
// the content: kBytes + 10 starts at 'a' and kBytes + 15 at 'f'.
const char kBytes[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// What a handle holds after a step.
struct Expected {
    uint32_t used;
    uint32_t allocated;
    int32_t count;
    const char* content;  // the first `used` bytes
};

// The ASSERT leaves only this helper, so after a null block the calling test still goes on with
// its next step. `content` is compared as a C string and must therefore be exactly `used`
// characters long: 4 used bytes against "01234" would fail.
void expectHolds(const SSimpleBuffer& handle, const Expected& expected, const char* step) {
    const BufferData* block = handle.getBufferData();
    ASSERT_NE(block, nullptr) << step;
    EXPECT_EQ(handle.getBytesUsed(), expected.used) << step;
    EXPECT_EQ(handle.getBytesAllocated(), expected.allocated) << step;
    EXPECT_EQ(block->refCount, expected.count) << step;
    if (expected.used == 0) return;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(handle.getData()), expected.used),
              expected.content)
        << step;
}

// Refuses block allocations after `allowed` more for one test.
class BufferFaultScope {
  public:
    // With 0 the very next block allocation is refused. The limit lives behind the hook and not in
    // this object, so it would outlast the scope if the destructor did not lift it with -1.
    explicit BufferFaultScope(int allowed) { testhooks::FailBufferAllocationsAfter(allowed); }
    ~BufferFaultScope() { testhooks::FailBufferAllocationsAfter(-1); }
    // A copy would lift the limit when it is destroyed, while the first scope is still meant to
    // refuse.
    BufferFaultScope(const BufferFaultScope&) = delete;
    BufferFaultScope& operator=(const BufferFaultScope&) = delete;
};

}  // namespace

TEST(SimpleBuffer, StaticInstanceIsEmptyAndNeverCounted) {
    SSimpleBuffer first;
    SSimpleBuffer second(first);
    EXPECT_EQ(first.getBufferData(), g_emptyBufferData());
    EXPECT_EQ(second.getBufferData(), g_emptyBufferData());
    // Two handles point at the instance here, yet its count still has the static value: making and
    // copying handles must not move it.
    EXPECT_EQ(g_emptyBufferData()->refCount, kStaticBufferCount);
    // The size is 1 although getData() answers null, so a nonzero bytesAllocated does not prove
    // that there is memory to write to.
    EXPECT_EQ(g_emptyBufferData()->bytesAllocated, 1u);
    EXPECT_EQ(first.getData(), nullptr);
    EXPECT_TRUE(first.reserve(0));  // nothing to do: no data area is needed or read
    EXPECT_EQ(first.getBufferData(), g_emptyBufferData());
}

// A new block gets the used bytes plus the appended bytes plus growBy, here 0 + 10 + 0 = 10. The
// block is kept only while the new content stays below its size, so a block made without growBy is
// replaced by the next append.
TEST(SimpleBuffer, AppendsMakeExactBlocksAndReallocateWhenFull) {
    SSimpleBuffer handle;
    ASSERT_TRUE(handle.append(kBytes, 10));
    expectHolds(handle, {10, 10, 1, "0123456789"}, "10 bytes onto the static instance");
    const uint8_t* exact = handle.getData();

    ASSERT_TRUE(handle.append(kBytes + 10, 1));
    expectHolds(handle, {11, 11, 1, "0123456789a"}, "1 more byte into a full block");
    // Different addresses can be relied on only if the new data area is allocated while the old
    // one is still held. If the old one were freed first, the allocator could hand out the same
    // address again.
    EXPECT_NE(handle.getData(), exact);

    SSimpleBuffer grown;
    ASSERT_TRUE(grown.append(kBytes, 10, 6));
    expectHolds(grown, {10, 16, 1, "0123456789"}, "10 bytes with growBy 6");
    const uint8_t* roomy = grown.getData();
    // 10 + 5 = 15 is below 16, so the bytes are written behind the old ones and the data pointer
    // stays valid.
    ASSERT_TRUE(grown.append(kBytes + 10, 5));
    expectHolds(grown, {15, 16, 1, "0123456789abcde"}, "5 bytes into the room");
    EXPECT_EQ(grown.getData(), roomy);
    // Content reaching the block's size exactly still takes a new block of that size.
    ASSERT_TRUE(grown.append(kBytes + 15, 1));
    expectHolds(grown, {16, 16, 1, "0123456789abcdef"}, "the last byte of room");
    EXPECT_NE(grown.getData(), roomy);

    // A null source with a nonzero length also answers true, so true does not mean that bytes were
    // added.
    EXPECT_TRUE(grown.append(nullptr, 4));
    EXPECT_TRUE(grown.append(kBytes, 0));
    expectHolds(grown, {16, 16, 1, "0123456789abcdef"}, "nothing to append");
}

TEST(SimpleBuffer, ChangeOfASharedBlockCopiesItFirst) {
    SSimpleBuffer first;
    ASSERT_TRUE(first.append(kBytes, 4, 10));
    SSimpleBuffer second(first);
    BufferData* shared = first.getBufferData();
    expectHolds(second, {4, 14, 2, "0123"}, "shared by two handles");

    // 4 + 2 = 6 would fit the 14 allocated bytes, but writing there would change the block that
    // `second` also holds. The copy is sized for its content alone, so the spare room is not
    // carried over.
    ASSERT_TRUE(first.append(kBytes + 4, 2));
    expectHolds(first, {6, 6, 1, "012345"}, "the appending handle's own block");
    EXPECT_NE(first.getBufferData(), shared);
    expectHolds(second, {4, 14, 1, "0123"}, "the other handle's block");
    EXPECT_EQ(second.getBufferData(), shared);

    SSimpleBuffer third(second);
    // The request of 2 is below the content of 4. The new block takes the larger of the two,
    // otherwise the copy would cut off "23".
    ASSERT_TRUE(third.reserve(2));
    expectHolds(third, {4, 4, 1, "0123"}, "reserve of a shared block");
    expectHolds(second, {4, 14, 1, "0123"}, "the block it left");
}

TEST(SimpleBuffer, ReserveKeepsAnUnsharedBlockOnlyBelowItsSize) {
    SSimpleBuffer handle;
    ASSERT_TRUE(handle.append(kBytes, 3, 5));
    const uint8_t* data = handle.getData();
    ASSERT_TRUE(handle.reserve(7));
    expectHolds(handle, {3, 8, 1, "012"}, "reserve below the size");
    EXPECT_EQ(handle.getData(), data);

    // 8 is not below the size of 8, so the content moves to a new block of the same size. Callers
    // must fetch getData() again even after a reserve that gains no room.
    ASSERT_TRUE(handle.reserve(8));
    expectHolds(handle, {3, 8, 1, "012"}, "reserve of exactly the size");
    EXPECT_NE(handle.getData(), data);

    // 1 is below 8, so nothing is allocated and growBy has no effect. The next call does need a
    // block and gets 20 + 4 = 24 bytes.
    ASSERT_TRUE(handle.reserve(1, 4));
    expectHolds(handle, {3, 8, 1, "012"}, "reserve below the content");
    ASSERT_TRUE(handle.reserve(20, 4));
    expectHolds(handle, {3, 24, 1, "012"}, "reserve with growth");
}

TEST(SimpleBuffer, AttachCountsOnceAndDetachLetsGo) {
    SSimpleBuffer first;
    ASSERT_TRUE(first.append(kBytes, 2));
    BufferData* block = first.getBufferData();
    SSimpleBuffer second;
    // The second attach finds the block already held and must not count it again. With a count of
    // 3 the block would outlive its two handles.
    second.attach(block);
    second.attach(block);
    expectHolds(first, {2, 2, 2, "01"}, "attached twice to one block");
    // Null is ignored and the handle keeps its block; letting go takes detach().
    second.attach(nullptr);
    EXPECT_EQ(second.getBufferData(), block);
    // A detached handle holds null and not the static instance, which is why the append and
    // reserve below fail. Attaching the static instance makes it usable again.
    second.detach();
    EXPECT_EQ(second.getBufferData(), nullptr);
    expectHolds(first, {2, 2, 1, "01"}, "after the detach");

    // Without a block nothing can be appended or reserved.
    EXPECT_FALSE(second.append(kBytes, 1));
    EXPECT_FALSE(second.reserve(1));
    EXPECT_EQ(second.getBufferData(), nullptr);
    second.attach(g_emptyBufferData());
    EXPECT_TRUE(second.append(kBytes, 1));
}

TEST(SimpleBuffer, SizesBeyondThirtyTwoBitsChangeNothing) {
    SSimpleBuffer onStatic;
    // 16 + 0xFFFFFFF8 is 0x100000008, which cut to 32 bits would be 8: a block too small for the
    // 16 bytes to be copied.
    EXPECT_FALSE(onStatic.append(kBytes, 16, 0xFFFFFFF8));
    EXPECT_EQ(onStatic.getBufferData(), g_emptyBufferData());

    SSimpleBuffer handle;
    ASSERT_TRUE(handle.append(kBytes, 10));
    const uint8_t* data = handle.getData();
    // The sizes are refused before a byte is read.
    EXPECT_FALSE(handle.append(kBytes, 0xFFFFFFFF));
    EXPECT_FALSE(handle.append(kBytes, 4, 0xFFFFFFF8));
    // 0xFFFFFFF0 + 0x20 would wrap to 16. That is more than the 10 bytes in use, so a wrapped sum
    // would pass for a plausible size and the call would seem to succeed.
    EXPECT_FALSE(handle.reserve(0xFFFFFFF0, 0x20));
    expectHolds(handle, {10, 10, 1, "0123456789"}, "after the refused sizes");
    EXPECT_EQ(handle.getData(), data);
}

TEST(SimpleBuffer, FailedAllocationKeepsTheBlockAndItsContent) {
    SSimpleBuffer first;
    ASSERT_TRUE(first.append(kBytes, 4));
    SSimpleBuffer second(first);
    BufferData* shared = first.getBufferData();
    SSimpleBuffer onStatic;
    {
        BufferFaultScope refuse(0);
        EXPECT_FALSE(first.append(kBytes + 4, 2));
        // 1 is below the block's size of 4, but the block is shared and reserve has to make a
        // copy, so this call too depends on an allocation.
        EXPECT_FALSE(first.reserve(1));
        EXPECT_FALSE(onStatic.append(kBytes, 3));
    }
    EXPECT_EQ(first.getBufferData(), shared);
    // The count is still 2: a handle gives up its share only once the new block exists.
    expectHolds(first, {4, 4, 2, "0123"}, "a shared block after the failures");
    EXPECT_EQ(onStatic.getBufferData(), g_emptyBufferData());

    // Both handles can be appended to once memory is there again.
    ASSERT_TRUE(first.append(kBytes + 4, 2));
    expectHolds(first, {6, 6, 1, "012345"}, "append after the failure");
    ASSERT_TRUE(onStatic.append(kBytes, 3));
    expectHolds(onStatic, {3, 3, 1, "012"}, "the static handle after the failure");
}

TEST(SimpleBuffer, BytesUsedStayWithinTheDataArea) {
    SSimpleBuffer handle;
    ASSERT_TRUE(handle.append(kBytes, 4, 4));
    // 4 + 4 gives an area of 8. The call moves the count without writing, and the test never
    // filled bytes 4 to 7, so only the number is checked.
    handle.setBytesUsed(8);
    EXPECT_EQ(handle.getBytesUsed(), 8u);  // the whole area
    handle.setBytesUsed(9);
    EXPECT_EQ(handle.getBytesUsed(), 8u);
    handle.setBytesUsed(2);
    expectHolds(handle, {2, 8, 1, "01"}, "refused above the area, then less");

    SSimpleBuffer onStatic;
    // 5 is above the static instance's size of 1 and is refused, not capped to 1. A change here
    // would show in other handles that start on the same instance.
    onStatic.setBytesUsed(5);
    EXPECT_EQ(g_emptyBufferData()->bytesUsed, 0u);
}

// Each round adds two counts, by the copy and the attach, and takes both back, by the detach and
// the end of `other`. `origin` keeps its own count throughout, so `block` stays valid, and after 8
// * 2000 rounds exactly 1 must remain. A lost update would leave another number or free the block
// early.
TEST(SimpleBuffer, HandlesOnManyThreadsBringTheCountBack) {
    SSimpleBuffer origin;
    ASSERT_TRUE(origin.append(kBytes, 8));
    BufferData* block = origin.getBufferData();
    threadrun::runTogether(8, [&](int) {
        for (int i = 0; i < 2000; ++i) {
            SSimpleBuffer copy(origin);
            SSimpleBuffer other;
            other.attach(block);
            // Both sides already hold the same block, so the assignment must leave the count as it
            // was.
            other = copy;
            // The destructor of `copy` still runs after this and must not count down a second
            // time.
            copy.detach();
        }
    });
    expectHolds(origin, {8, 8, 1, "01234567"}, "after the threads");
}

TEST(SimpleBuffer, LastDetachOfAMappedBlockUnmapsAndClosesItsHandles) {
    n3vtest::ScratchFolder scratch;
    const std::string path = scratch.write("mapped.bin", "mapped bytes");
    // The counts cover more than this test's mapping, so later checks compare with this starting
    // point and not with zero.
    const platform::test::OpenFileMappingCounts before = platform::test::openFileMappingCounts();

    n3vtest::MappedFile mapped;
    ASSERT_TRUE(n3vtest::mapWholeFile(path, mapped));

    auto* block = new BufferData;
    block->refCount = 0;  // the first attach counts the first handle
    block->bytesUsed = block->bytesAllocated = static_cast<uint32_t>(mapped.size);
    block->data = static_cast<uint8_t*>(mapped.view);
    block->mapped = true;
    block->fileName = path.c_str();
    block->fileHandle = mapped.file;
    block->mappingHandle = mapped.mapping;

    SSimpleBuffer first;
    first.attach(block);
    SSimpleBuffer second(first);
    expectHolds(second, {12, 12, 2, "mapped bytes"}, "a mapped block of two handles");
    first.detach();
    platform::test::OpenFileMappingCounts open = platform::test::openFileMappingCounts();
    EXPECT_EQ(open.views, before.views + 1);
    EXPECT_EQ(open.mappings, before.mappings + 1);
    EXPECT_EQ(open.files, before.files + 1);

    // `mapped` is still in scope when the counts are read, so their drop comes from this detach.
    second.detach();
    platform::test::OpenFileMappingCounts after = platform::test::openFileMappingCounts();
    EXPECT_EQ(after.views, before.views);
    EXPECT_EQ(after.mappings, before.mappings);
    EXPECT_EQ(after.files, before.files);
}

TEST(SimpleBuffer, LastDetachDeletesTheFileItWasAskedTo) {
    n3vtest::ScratchFolder scratch;
    const std::string path = scratch.write("backing.bin", "x");
    SSimpleBuffer first;
    ASSERT_TRUE(first.append(kBytes, 2));
    // The request is stored in the block and not in the handle, so whichever handle leaves last
    // carries it out. The block is an ordinary one: deletion does not depend on a mapping.
    first.getBufferData()->deleteFile = true;
    first.getBufferData()->fileName = path.c_str();
    SSimpleBuffer second(first);
    first.detach();
    EXPECT_TRUE(std::filesystem::exists(path));
    second.detach();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SimpleBuffer, FileThatCannotBeDeletedIsTracedAndTheBlockStillGoes) {
    n3vtest::ScratchFolder scratch;
    // The file inside is what makes the deletion fail, since an empty folder could be removed. The
    // expected ENOTEMPTY depends on it.
    const std::string kept = scratch.write("full/kept.txt", "x");
    const std::string folder = (scratch.path() / "full").string();
    TraceRecorder recorder;
    recorder.reportEverything();
    SSimpleBuffer handle;
    ASSERT_TRUE(handle.append(kBytes, 2));
    handle.getBufferData()->deleteFile = true;
    handle.getBufferData()->fileName = folder.c_str();  // a folder with a file in it
    handle.detach();
    EXPECT_TRUE(std::filesystem::exists(kept));
    // This has to be an ASSERT, because the next check reads element 0.
    ASSERT_EQ(recorder.writes().size(), 1u);
    EXPECT_EQ(recorder.writes()[0].text,
              "trace message: SSimpleBuffer could not delete file " + folder +
                  ". Reason is: Failed to remove the file " + folder +
                  " in a file system operation. Please check access rights or for a sharing "
                  "violation.  Reason: " + std::strerror(ENOTEMPTY) + ", remove.\n");
}
