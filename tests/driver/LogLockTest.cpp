// LogLockTest.cpp - the logging library's lock: an unlock without the lock, or by a thread that
// does not hold it, changes nothing; the holder's unlock, or its guard's, lets the next thread in.
#include "LogLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough for a thread that is let in to get in; a thread still waiting after it is blocked.
constexpr auto kWaitForEntry = 50ms;
// Bound of every wait that must succeed.
constexpr auto kTimeout = 10s;

// Another thread takes the lock and gives it back; the future is ready once it got in. The thread
// is let go, and shares the lock, so that a case whose thread never gets in still ends.
std::future<void> lockElsewhere(const std::shared_ptr<LogLock>& lock) {
    auto entered = std::make_shared<std::promise<void>>();
    std::thread([lock, entered] {
        LogLockGuard hold(*lock);
        entered->set_value();
    }).detach();
    return entered->get_future();
}

// An unlock by a thread of its own.
void unlockElsewhere(const std::shared_ptr<LogLock>& lock) {
    std::thread([lock] { lock->unlock(); }).join();
}

TEST(LogLock, AnUnlockWithoutTheLockChangesNothing) {
    auto lock = std::make_shared<LogLock>();
    lock->unlock();
    lock->lock();
    lock->unlock();
    lock->unlock();
    EXPECT_EQ(lockElsewhere(lock).wait_for(kTimeout), std::future_status::ready);
}

TEST(LogLock, OnlyTheHoldersUnlockLetsTheNextThreadIn) {
    auto lock = std::make_shared<LogLock>();
    lock->lock();
    unlockElsewhere(lock);
    std::future<void> waiting = lockElsewhere(lock);
    EXPECT_EQ(waiting.wait_for(kWaitForEntry), std::future_status::timeout);
    lock->unlock();
    EXPECT_EQ(waiting.wait_for(kTimeout), std::future_status::ready);
}

TEST(LogLock, TheGuardGivesItBackAtTheEndOfItsScope) {
    auto lock = std::make_shared<LogLock>();
    {
        LogLockGuard hold(*lock);
        std::future<void> waiting = lockElsewhere(lock);
        EXPECT_EQ(waiting.wait_for(kWaitForEntry), std::future_status::timeout);
        // Given back early: the guard then has nothing left to give back.
        lock->unlock();
        EXPECT_EQ(waiting.wait_for(kTimeout), std::future_status::ready);
    }
    EXPECT_EQ(lockElsewhere(lock).wait_for(kTimeout), std::future_status::ready);
}

}  // namespace
