// RWLockTest.cpp - the reader-writer lock: groups served in arrival order (readers never overtake
// a waiting writer), the event pool, failed event creation and failed waits, the guards, and
// readers and writers under real contention.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "LockScenario.h"
#include "morlib/RWLock.h"
#include "platform/EventTestHooks.h"

using namespace MorlibKQ500;
using namespace lockscenario;

namespace {

std::ptrdiff_t positionOf(const std::vector<std::string>& entries, const std::string& entry) {
    auto at = std::find(entries.begin(), entries.end(), entry);
    return at == entries.end() ? -1 : at - entries.begin();
}

TEST(RWLock, TwoReadersShareOneGroup) {
    CRWLock lock;
    Crew crew(lock);
    Taker& r1 = crew.start("R1");
    ASSERT_TRUE(crew.journal.waitFor("R1 in"));
    Taker& r2 = crew.start("R2");
    ASSERT_TRUE(crew.journal.waitFor("R2 in")) << "the second reader waits for the first";
    EXPECT_EQ(queueShape(lock), "R2");
    r1.release();
    r2.release();
    EXPECT_TRUE(waitForShape(lock, ""));
}

TEST(RWLock, ReaderBehindAWaitingWriterWaitsForIt) {
    CRWLock lock;
    Crew crew(lock);
    Taker& r1 = crew.start("R1");
    ASSERT_TRUE(crew.journal.waitFor("R1 in"));
    Taker& w = crew.start("W");
    ASSERT_TRUE(waitForShape(lock, "R1 W1"));
    Taker& r2 = crew.start("R2");
    ASSERT_TRUE(waitForShape(lock, "R1 W1 R1"));
    EXPECT_FALSE(crew.journal.has("R2 in"));

    r1.release();
    ASSERT_TRUE(crew.journal.waitFor("W in"));
    EXPECT_EQ(queueShape(lock), "W1 R1");
    EXPECT_FALSE(crew.journal.has("R2 in"));
    w.release();
    ASSERT_TRUE(crew.journal.waitFor("R2 in"));
    r2.release();
    EXPECT_TRUE(waitForShape(lock, ""));
    EXPECT_EQ(crew.journal.overlaps(), 0);
}

// W1 holds; R1 and R2 arrive, then W2, then R3: the queue is W1, {R1, R2}, W2, {R3}, and each
// group gets in only after every thread of the groups before it has left.
TEST(RWLock, GroupsAreServedInArrivalOrder) {
    CRWLock lock;
    Crew crew(lock);
    Taker& w1 = crew.start("W1");
    ASSERT_TRUE(crew.journal.waitFor("W1 in"));
    Taker& r1 = crew.start("R1");
    ASSERT_TRUE(waitForShape(lock, "W1 R1"));
    Taker& r2 = crew.start("R2");
    ASSERT_TRUE(waitForShape(lock, "W1 R2"));
    Taker& w2 = crew.start("W2");
    ASSERT_TRUE(waitForShape(lock, "W1 R2 W1"));
    Taker& r3 = crew.start("R3");
    ASSERT_TRUE(waitForShape(lock, "W1 R2 W1 R1"));

    w1.release();
    ASSERT_TRUE(crew.journal.waitFor("R1 in"));
    ASSERT_TRUE(crew.journal.waitFor("R2 in"));
    EXPECT_EQ(queueShape(lock), "R2 W1 R1");
    r1.release();
    ASSERT_TRUE(waitForShape(lock, "R1 W1 R1"));
    EXPECT_FALSE(crew.journal.has("W2 in")) << "the writer waits for every reader before it";
    r2.release();
    ASSERT_TRUE(crew.journal.waitFor("W2 in"));
    EXPECT_EQ(queueShape(lock), "W1 R1");
    EXPECT_FALSE(crew.journal.has("R3 in"));
    w2.release();
    ASSERT_TRUE(crew.journal.waitFor("R3 in"));
    r3.release();
    ASSERT_TRUE(waitForShape(lock, ""));

    const std::vector<std::string> entries = crew.journal.entries();
    const std::vector<std::string> order = {"W1 in", "W1 out", "R1 in", "R1 out", "R2 out",
                                            "W2 in", "W2 out", "R3 in", "R3 out"};
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(positionOf(entries, order[i - 1]), positionOf(entries, order[i]))
            << order[i - 1] << " before " << order[i];
    EXPECT_LT(positionOf(entries, "W1 out"), positionOf(entries, "R2 in"));
    EXPECT_LT(positionOf(entries, "R2 in"), positionOf(entries, "R1 out"));
    EXPECT_EQ(crew.journal.overlaps(), 0);
}

// A finished group's event goes to the pool; the next new group takes it non-signalled, so a
// reader queued behind a writer really waits.
TEST(RWLock, FinishedGroupsEventIsReusedReset) {
    CRWLock lock;
    Crew crew(lock);
    Taker& r1 = crew.start("R1");
    ASSERT_TRUE(crew.journal.waitFor("R1 in"));
    Taker& r2 = crew.start("R2");
    Taker& r3 = crew.start("R3");
    ASSERT_TRUE(crew.journal.waitFor("R2 in") && crew.journal.waitFor("R3 in"));
    ASSERT_TRUE(waitForShape(lock, "R3"));
    const platform::EventHandle readersEvent = CRWLockTestProbe::queue(lock)[0].event;

    Taker& w = crew.start("W");
    ASSERT_TRUE(waitForShape(lock, "R3 W1"));
    EXPECT_TRUE(CRWLockTestProbe::pool(lock).empty());
    const platform::EventHandle writerEvent = CRWLockTestProbe::queue(lock)[1].event;
    EXPECT_NE(writerEvent, readersEvent);
    r1.release();
    r2.release();
    r3.release();
    ASSERT_TRUE(crew.journal.waitFor("W in"));
    ASSERT_TRUE(waitForShape(lock, "W1"));
    EXPECT_EQ(CRWLockTestProbe::pool(lock), std::vector<platform::EventHandle>{readersEvent});

    Taker& r4 = crew.start("R4");
    ASSERT_TRUE(waitForShape(lock, "W1 R1"));
    EXPECT_TRUE(CRWLockTestProbe::pool(lock).empty());
    EXPECT_EQ(CRWLockTestProbe::queue(lock)[1].event, readersEvent);
    EXPECT_EQ(platform::waitForEvent(readersEvent, 0), platform::WaitResult::TimedOut);
    EXPECT_FALSE(crew.journal.has("R4 in"));
    w.release();
    ASSERT_TRUE(crew.journal.waitFor("R4 in"));
    r4.release();
    ASSERT_TRUE(waitForShape(lock, ""));
    EXPECT_EQ(CRWLockTestProbe::pool(lock).size(), 2u);
    EXPECT_EQ(crew.journal.overlaps(), 0);
}

TEST(RWLock, FailedEventCreationThrowsAndChangesNothing) {
    CRWLock lock;
    platform::test::failNextEventCreation();
    try {
        lock.lockWrite();
        FAIL() << "no exception";
    } catch (const std::bad_alloc& e) {
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    EXPECT_EQ(queueShape(lock), "");
    EXPECT_TRUE(CRWLockTestProbe::pool(lock).empty());

    // Behind a holder, with the pool empty, a reader needs a new event too.
    Crew crew(lock);
    Taker& w = crew.start("W");
    ASSERT_TRUE(crew.journal.waitFor("W in"));
    platform::test::failNextEventCreation();
    EXPECT_THROW(lock.lockRead(), std::bad_alloc);
    EXPECT_EQ(queueShape(lock), "W1");
    EXPECT_TRUE(CRWLockTestProbe::pool(lock).empty());
    w.release();
    ASSERT_TRUE(waitForShape(lock, ""));
    lock.lockRead();  // works again, with the pooled event
    EXPECT_EQ(queueShape(lock), "R1");
    lock.unlockRead();
    platform::test::clearEventFailures();
}

// The thread keeps its place in its group after a failed wait, and gives it back by unlocking.
TEST(RWLock, FailedWaitThrowsItsResultAndKeepsThePlace) {
    CRWLock lock;
    platform::test::failNextEventWait();
    try {
        lock.lockRead();
        FAIL() << "no exception";
    } catch (const CRWLock::Exception& e) {
        EXPECT_EQ(e.getErrorNumber(), static_cast<uint32_t>(platform::WaitResult::Failed));
    }
    EXPECT_EQ(queueShape(lock), "R1");
    lock.unlockRead();
    EXPECT_EQ(queueShape(lock), "");

    platform::test::failNextEventWait();
    EXPECT_THROW(lock.lockWrite(), CRWLock::Exception);
    EXPECT_EQ(queueShape(lock), "W1");
    lock.unlockWrite();
    EXPECT_EQ(queueShape(lock), "");
    platform::test::clearEventFailures();
}

TEST(RWLock, GuardsHoldForTheirScope) {
    CRWLock lock;
    {
        CReadLockGuard reading(&lock);
        EXPECT_EQ(queueShape(lock), "R1");
    }
    EXPECT_EQ(queueShape(lock), "");
    {
        CWriteLockGuard writing(&lock);
        EXPECT_EQ(queueShape(lock), "W1");
    }
    EXPECT_EQ(queueShape(lock), "");
    // Without a lock the guards report and do nothing.
    { CReadLockGuard none(nullptr); }
    { CWriteLockGuard none(nullptr); }
}

TEST(RWLock, ReleaseWithoutAcquisitionLeavesAnIdleLockIdle) {
    CRWLock lock;
    lock.unlockRead();
    lock.unlockWrite();
    EXPECT_EQ(queueShape(lock), "");
    lock.lockWrite();
    EXPECT_EQ(queueShape(lock), "W1");
    lock.unlockWrite();
}

// Writers change two counters one after the other; a reader that ever sees them differ, or a
// lost increment, means the lock let someone in beside a writer.
TEST(RWLock, ContentionLosesNoUpdateAndNoReaderSeesHalfAWrite) {
    constexpr int kWriters = 4;
    constexpr int kReaders = 4;
    constexpr int kRounds = 2000;
    CRWLock lock;
    long first = 0, second = 0;  // deliberately not atomic
    std::atomic<int> tornReads{0};
    threadrun::runTogether(kWriters + kReaders, [&](int t) {
        for (int i = 0; i < kRounds; ++i) {
            if (t < kWriters) {
                CWriteLockGuard writing(&lock);
                long seen = first;
                if (i % 64 == 0) std::this_thread::yield();
                first = seen + 1;
                second = second + 1;
            } else {
                CReadLockGuard reading(&lock);
                if (first != second) ++tornReads;
            }
        }
    });
    EXPECT_EQ(first, long{kWriters} * kRounds);
    EXPECT_EQ(second, long{kWriters} * kRounds);
    EXPECT_EQ(tornReads.load(), 0);
    EXPECT_EQ(queueShape(lock), "");
}

}  // namespace
