// EventTest.cpp - manual-reset events: state, time-outs, release of every waiter, refused
// handles, and the switches that make the next creation or wait fail.
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/EventTestHooks.h"

using platform::WaitResult;

namespace {

// Long enough never to expire on a sound run, short enough to end a broken one.
constexpr uint32_t kBoundedWaitMs = 10000;
// The same limit as a duration, for waiting on a future.
constexpr auto kBoundedWait = std::chrono::milliseconds(kBoundedWaitMs);

// Every test starts and ends with the failure switches off and closes its events.
class EventTest : public ::testing::Test {
  protected:
    // The switches live outside the fixture, so one left armed would make a call in another test
    // fail.
    void SetUp() override { platform::test::clearEventFailures(); }
    void TearDown() override {
        platform::test::clearEventFailures();
        for (platform::EventHandle event : events_) platform::closeEvent(event);
    }
    // Creates an event that TearDown will close. A null result is not remembered, so only real
    // handles are closed there.
    platform::EventHandle make(bool signalled) {
        platform::EventHandle event = platform::createEvent(signalled);
        if (event != nullptr) events_.push_back(event);
        return event;
    }

  private:
    std::vector<platform::EventHandle> events_;
};

// Waits on a thread of its own, left detached, so that a broken event cannot hang the test: the
// test stops waiting for the answer after kBoundedWait.
std::future<WaitResult> waitOnAThread(platform::EventHandle event, uint32_t timeoutMs) {
    // The promise is shared because the detached thread may still be waiting after the caller has
    // given up; a local one would be destroyed under it.
    auto answer = std::make_shared<std::promise<WaitResult>>();
    std::future<WaitResult> result = answer->get_future();
    std::thread([=] { answer->set_value(platform::waitForEvent(event, timeoutMs)); }).detach();
    return result;
}

}  // namespace

// The casts compare the numbers themselves: 0, 258 and 0xFFFFFFFF are the Windows values
// WAIT_OBJECT_0, WAIT_TIMEOUT and WAIT_FAILED.
TEST_F(EventTest, WaitResultsCarryTheWindowsCodes) {
    EXPECT_EQ(static_cast<uint32_t>(WaitResult::Signalled), 0u);
    EXPECT_EQ(static_cast<uint32_t>(WaitResult::TimedOut), 258u);
    EXPECT_EQ(static_cast<uint32_t>(WaitResult::Failed), 0xFFFFFFFFu);
}

TEST_F(EventTest, StaysSignalledUntilReset) {
    platform::EventHandle event = make(false);
    ASSERT_NE(event, nullptr);
    // A time-out of 0 only asks for the state and does not block.
    EXPECT_EQ(platform::waitForEvent(event, 0), WaitResult::TimedOut);
    EXPECT_TRUE(platform::setEvent(event));
    EXPECT_EQ(platform::waitForEvent(event, 0), WaitResult::Signalled);
    EXPECT_EQ(platform::waitForEvent(event, 0), WaitResult::Signalled)
        << "a wait does not reset it";
    EXPECT_TRUE(platform::resetEvent(event));
    EXPECT_EQ(platform::waitForEvent(event, 0), WaitResult::TimedOut);

    platform::EventHandle born = make(true);
    EXPECT_EQ(platform::waitForEvent(born, 0), WaitResult::Signalled);
}

TEST_F(EventTest, TimesOutAfterTheGivenTime) {
    platform::EventHandle event = make(false);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::waitForEvent(event, 50), WaitResult::TimedOut);
    // Only the lower bound is checked, since a busy machine may wake the thread late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST_F(EventTest, SetReleasesEveryWaiter) {
    platform::EventHandle event = make(false);
    std::vector<std::future<WaitResult>> waiters;
    for (int i = 0; i < 4; ++i) waiters.push_back(waitOnAThread(event, kBoundedWaitMs));
    // One waiter without a time limit joins the four with one, so both ways of waiting are
    // released by a single setEvent.
    waiters.push_back(waitOnAThread(event, platform::kInfiniteWait));
    std::this_thread::sleep_for(
        std::chrono::milliseconds(20));  // let them block; not needed to pass
    ASSERT_TRUE(platform::setEvent(event));
    for (auto& waiter : waiters) {
        // This must come before get(), which would block for good if the waiter had not been
        // released.
        ASSERT_EQ(waiter.wait_for(kBoundedWait), std::future_status::ready);
        EXPECT_EQ(waiter.get(), WaitResult::Signalled);
    }
}

TEST_F(EventTest, NullUnknownAndClosedHandlesAreRefused) {
    // Created directly and not through make(), as the test closes it itself and TearDown must not
    // close it again.
    platform::EventHandle closed = platform::createEvent(true);
    ASSERT_TRUE(platform::closeEvent(closed));
    const platform::EventHandle refused[] = {
        nullptr, reinterpret_cast<platform::EventHandle>(0x5A5A5A5A), closed};
    for (platform::EventHandle event : refused) {
        EXPECT_FALSE(platform::setEvent(event)) << event;
        EXPECT_FALSE(platform::resetEvent(event)) << event;
        EXPECT_EQ(platform::waitForEvent(event, 0), WaitResult::Failed) << event;
        // Even without a time limit a refused handle has to answer at once; this wait runs on the
        // test's own thread.
        EXPECT_EQ(platform::waitForEvent(event, platform::kInfiniteWait), WaitResult::Failed)
            << event;
        EXPECT_FALSE(platform::closeEvent(event)) << event;
    }
}

TEST_F(EventTest, FailingCreationFailsOnlyTheNextOne) {
    // The switch is used up by the next createEvent, so the first call gets null and the second a
    // real event.
    platform::test::failNextEventCreation();
    EXPECT_EQ(platform::createEvent(false), nullptr);
    EXPECT_NE(make(false), nullptr);
}

TEST_F(EventTest, FailingWaitFailsOnlyTheNextOne) {
    // The event is already signalled, so Failed can come only from the switch. The second wait
    // shows that the switch is spent and the event unchanged.
    platform::EventHandle event = make(true);
    platform::test::failNextEventWait();
    EXPECT_EQ(platform::waitForEvent(event, platform::kInfiniteWait), WaitResult::Failed);
    EXPECT_EQ(platform::waitForEvent(event, 0), WaitResult::Signalled);
}

TEST_F(EventTest, ClearingTheSwitchesDisarmsThem) {
    platform::test::failNextEventCreation();
    platform::test::failNextEventWait();
    platform::test::clearEventFailures();
    // Both switches were armed, so creation and wait must each succeed to show that both were
    // cleared.
    platform::EventHandle event = make(true);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(platform::waitForEvent(event, 0), WaitResult::Signalled);
}
