// ThreadSlotTest.cpp - per-thread slots without an owner to tell: each thread's own value, what
// freeing a slot forgets, the limit on slots, and refused slots. Thread detach into a module's
// entry routine is tested with the loader's tests.
#include "platform/ThreadSlot.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/Module.h"

namespace {

// Every test begins with a fresh slot that has no owner, allocated as the fixture is constructed,
// checked in SetUp and freed in TearDown. The tests store addresses of local ints and compare the
// pointers read back, on the test's thread or on a short-lived one that is joined before its
// result is used. A test that frees the slot itself puts a replacement in slot_, so TearDown still
// has one to free.
class ThreadSlotTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(slot_, platform::kNoThreadSlot); }
    void TearDown() override { platform::freeThreadSlot(slot_); }
    uint32_t slot_ = platform::allocThreadSlot(nullptr);
};

// Returns what a new thread finds in the slot before it stores anything; a null store means read
// only. The result starts as 1, not null, so a null answer proves that the thread really read the
// slot.
void* onOtherThread(uint32_t slot, void* store) {
    void* seen = reinterpret_cast<void*>(1);
    std::thread([&] {
        seen = platform::getThreadSlot(slot);
        if (store != nullptr) platform::setThreadSlot(slot, store);
    }).join();
    return seen;
}

}  // namespace

TEST_F(ThreadSlotTest, EachThreadHasItsOwnValue) {
    int mine = 1, theirs = 2;
    EXPECT_EQ(platform::getThreadSlot(slot_), nullptr) << "a new slot holds null";
    ASSERT_TRUE(platform::setThreadSlot(slot_, &mine));
    EXPECT_EQ(onOtherThread(slot_, &theirs), nullptr) << "another thread starts with null";
    EXPECT_EQ(platform::getThreadSlot(slot_), &mine) << "another thread's store is its own";
    EXPECT_TRUE(platform::setThreadSlot(slot_, nullptr));
    EXPECT_EQ(platform::getThreadSlot(slot_), nullptr);
}

TEST_F(ThreadSlotTest, FreeingForgetsEveryValueAndANewSlotStartsEmpty) {
    int value = 1;
    ASSERT_TRUE(platform::setThreadSlot(slot_, &value));
    ASSERT_TRUE(platform::freeThreadSlot(slot_));
    EXPECT_EQ(platform::getThreadSlot(slot_), nullptr);
    EXPECT_FALSE(platform::setThreadSlot(slot_, &value));
    EXPECT_FALSE(platform::freeThreadSlot(slot_)) << "freed twice";

    // Getting the same number back matters here: only a reused slot can show whether the old value
    // survived.
    uint32_t again = platform::allocThreadSlot(nullptr);
    EXPECT_EQ(again, slot_) << "the lowest free slot is given again";
    EXPECT_EQ(platform::getThreadSlot(again), nullptr) << "the old value does not come back";
    slot_ = again;
}

TEST_F(ThreadSlotTest, ThereAreAsManySlotsAsWindowsGives) {
    std::vector<uint32_t> taken;
    // Allocates until refused, to find the limit from outside.
    for (uint32_t slot; (slot = platform::allocThreadSlot(nullptr)) != platform::kNoThreadSlot;)
        taken.push_back(slot);
    // Strictly fewer, because the fixture's slot_ already takes one of the total.
    EXPECT_LT(taken.size(), platform::kThreadSlotCount);
    EXPECT_GT(taken.size(), platform::kThreadSlotCount - 16) << "few slots are in use elsewhere";
    for (uint32_t slot : taken) EXPECT_LT(slot, platform::kThreadSlotCount);
    // Every slot goes back, or later tests in this process would find none left. The allocation
    // that follows shows that running out is not permanent.
    for (uint32_t slot : taken) EXPECT_TRUE(platform::freeThreadSlot(slot));
    uint32_t one = platform::allocThreadSlot(nullptr);
    EXPECT_NE(one, platform::kNoThreadSlot);
    platform::freeThreadSlot(one);
}

TEST_F(ThreadSlotTest, UnknownSlotsAndOwnersAreRefused) {
    int value = 1;
    // Three ways to be unknown: the failure value itself, the first number past the range, and a
    // number in range that is expected to be unallocated.
    const uint32_t unknown[] = {platform::kNoThreadSlot, platform::kThreadSlotCount, slot_ + 1};
    for (uint32_t slot : unknown) {
        EXPECT_EQ(platform::getThreadSlot(slot), nullptr) << slot;
        EXPECT_FALSE(platform::setThreadSlot(slot, &value)) << slot;
        EXPECT_FALSE(platform::freeThreadSlot(slot)) << slot;
    }
    // The address of a local int stands for an owner that is not a loaded module.
    EXPECT_EQ(platform::allocThreadSlot(&value), platform::kNoThreadSlot) << "not a module";
}

TEST_F(ThreadSlotTest, AThreadThatExitsWithValuesOfOwnersWithoutEntryEndsQuietly) {
    // Null owner, and the program, which has no DllMain: nobody is told, nothing breaks.
    const platform::ModuleHandle program =
        platform::moduleOfAddress(reinterpret_cast<const void*>(&onOtherThread));
    uint32_t programSlot = platform::allocThreadSlot(program);
    ASSERT_NE(programSlot, platform::kNoThreadSlot);
    int value = 1;
    // The thread ends with a value in both slots, so its exit meets a null owner and an owner
    // without an entry routine.
    std::thread([&] {
        platform::setThreadSlot(slot_, &value);
        platform::setThreadSlot(programSlot, &value);
    }).join();
    // This thread never stored a value in the slot, so it reads null whatever the other thread
    // left.
    EXPECT_EQ(platform::getThreadSlot(programSlot), nullptr);
    EXPECT_TRUE(platform::freeThreadSlot(programSlot));
}
