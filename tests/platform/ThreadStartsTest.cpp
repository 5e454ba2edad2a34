// ThreadStartsTest.cpp - the end-of-run wait for threads still starting never waits for a thread
// that has started, whether it still runs or has ended, so that a test program ends at once.
#include "platform/ThreadStartTestHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

constexpr uint32_t kLongWaitMs = 20000;

std::chrono::milliseconds timeOfTheWait() {
    auto start = std::chrono::steady_clock::now();
    platform::test::waitForStartingThreads(kLongWaitMs);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

}  // namespace

TEST(ThreadStarts, AThreadThatHasStartedIsNotWaitedForRunningOrEnded) {
    std::promise<void> running, release;
    std::thread worker([&] {
        running.set_value();
        release.get_future().wait();
    });
    running.get_future().wait();
    EXPECT_LT(timeOfTheWait().count(), kLongWaitMs / 2) << "a running thread";
    release.set_value();
    worker.join();
    EXPECT_LT(timeOfTheWait().count(), kLongWaitMs / 2) << "an ended thread";
}
