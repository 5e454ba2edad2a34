// SpinLockTest.cpp - the support library's spin lock under real contention: every counted update
// arrives and no two threads are ever inside at once, also when holders keep it past the polls.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ThreadRun.h"
#include "morlib/SpinLock.h"

using namespace MorlibKQ500;

namespace {

TEST(SpinLock, ExcludesOtherThreadsAndLosesNoUpdate) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    CSpinLock lock;
    long counter = 0;  // deliberately not atomic
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    threadrun::runTogether(kThreads, [&](int) {
        for (int i = 0; i < kRounds; ++i) {
            lock.lock();
            CSpinLockGuard hold(&lock);
            if (inside.fetch_add(1) != 0) ++overlaps;
            long seen = counter;
            // Now and then hold the lock long enough that waiters exhaust their polls and yield.
            if (i % 256 == 0) std::this_thread::yield();
            counter = seen + 1;
            inside.fetch_sub(1);
        }
    });
    EXPECT_EQ(counter, long{kThreads} * kRounds);
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(SpinLock, GuardReleasesForTheNextHolder) {
    CSpinLock lock;
    {
        lock.lock();
        CSpinLockGuard hold(&lock);
    }
    bool taken = false;
    threadrun::runTogether(1, [&](int) {
        lock.lock();
        CSpinLockGuard hold(&lock);
        taken = true;
    });
    EXPECT_TRUE(taken);
    { CSpinLockGuard none(nullptr); }  // a guard without a lock releases nothing
}

}  // namespace
