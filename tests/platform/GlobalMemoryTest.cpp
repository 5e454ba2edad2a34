// GlobalMemoryTest.cpp - movable blocks: zeroed allocation, lock counts, sizes, freeing, and
// handles that are refused.
#include "platform/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// The first test's all-zero check rests on kGlobalZeroInit; the lock counting test leaves it out
// because it never reads the bytes.
constexpr uint32_t kBlobFlags =
    platform::kGlobalMovable | platform::kGlobalZeroInit | platform::kGlobalShare;

TEST(GlobalMemory, ZeroedBlockKeepsItsBytesAcrossLocks) {
    const size_t size = 10000;
    platform::GlobalHandle block = platform::allocateGlobal(kBlobFlags, size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(platform::globalSize(block), size);
    auto* bytes = static_cast<unsigned char*>(platform::lockGlobal(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(static_cast<void*>(bytes), block) << "a movable handle is not its address";
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + size), std::vector<unsigned char>(size, 0));
    // The pattern is cut to one byte, so i = 37 stores 259 - 256 = 3. Since 7 is odd it runs
    // through all 256 byte values before repeating, which makes shifted or partly cleared contents
    // show up.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
    EXPECT_FALSE(platform::unlockGlobal(block));

    auto* again = static_cast<unsigned char*>(platform::lockGlobal(block));
    // An assertion, not an expectation, because the loop below reads through this pointer.
    ASSERT_EQ(again, bytes);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(again[i], static_cast<unsigned char>(i * 7)) << i;
    platform::unlockGlobal(block);
    EXPECT_TRUE(platform::freeGlobal(block));
}

TEST(GlobalMemory, LocksAreCountedAsWindowsCountsThem) {
    platform::GlobalHandle block = platform::allocateGlobal(platform::kGlobalMovable, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(platform::globalLockCount(block), 0u);
    void* first = platform::lockGlobal(block);
    EXPECT_EQ(platform::lockGlobal(block), first);
    EXPECT_EQ(platform::globalLockCount(block), 2u);
    EXPECT_TRUE(platform::unlockGlobal(block)) << "still locked once";
    EXPECT_EQ(platform::globalLockCount(block), 1u);
    EXPECT_FALSE(platform::unlockGlobal(block)) << "the last lock";
    // False stands for both "that was the last lock" and "was not locked", so the count is read
    // afterwards to show that the extra unlock did not take it below zero.
    EXPECT_FALSE(platform::unlockGlobal(block)) << "not locked";
    EXPECT_EQ(platform::globalLockCount(block), 0u);

    platform::lockGlobal(block);
    EXPECT_TRUE(platform::freeGlobal(block)) << "a locked block is freed too";
}

TEST(GlobalMemory, LocksFromManyThreadsBalance) {
    platform::GlobalHandle block = platform::allocateGlobal(kBlobFlags, 64);
    ASSERT_NE(block, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Every lock is paired with an unlock, so 4 threads times 1000 rounds must end at zero; an
        // update lost between threads would leave another count. The count is read only after all
        // joins.
        threads.emplace_back([block] {
            for (int i = 0; i < 1000; ++i) {
                platform::lockGlobal(block);
                platform::unlockGlobal(block);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(platform::globalLockCount(block), 0u);
    platform::freeGlobal(block);
}

TEST(GlobalMemory, EmptyBlockHasNoBytesToLock) {
    platform::GlobalHandle block = platform::allocateGlobal(kBlobFlags, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(platform::globalSize(block), 0u);
    // The null answer takes no lock, so the block needs no unlock before it is freed.
    EXPECT_EQ(platform::lockGlobal(block), nullptr);
    EXPECT_EQ(platform::globalLockCount(block), 0u);
    EXPECT_TRUE(platform::freeGlobal(block));
}

TEST(GlobalMemory, RefusedHandlesAnswerNothing) {
    // Real, readable memory that allocateGlobal never handed out. It has to be told apart from a
    // block by something other than being null.
    uint32_t notABlock[16] = {};
    for (platform::GlobalHandle handle :
         {static_cast<void*>(nullptr), static_cast<void*>(notABlock)}) {
        EXPECT_EQ(platform::lockGlobal(handle), nullptr);
        EXPECT_FALSE(platform::unlockGlobal(handle));
        EXPECT_EQ(platform::globalLockCount(handle), 0u);
        EXPECT_EQ(platform::globalSize(handle), 0u);
        EXPECT_FALSE(platform::freeGlobal(handle));
    }
    // Only four more bytes fit below SIZE_MAX, so a larger addition to this size would wrap round
    // to a tiny request. The answer must be null, not a small block.
    EXPECT_EQ(platform::allocateGlobal(kBlobFlags, SIZE_MAX - 4), nullptr);
}

}  // namespace
