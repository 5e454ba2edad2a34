// SyncTest.cpp - the critical section, the spin lock and the interlocked counters, under real
// contention: every counted update must arrive, and no two threads may be inside at once.
#include "platform/Sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
// Together with kThreads this gives 160000 rounds, and three times that still fits the 32-bit sum
// used at the end.
constexpr int kRounds = 20000;

// Runs `work(thread)` on kThreads threads at once and waits for them all.
void onThreads(const std::function<void(int)>& work) {
    std::vector<std::thread> threads;
    // Each thread gets its own copy of the function object, but lambdas that capture by reference
    // still share the caller's variables.
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
    // The callers' captured locals must outlive the threads. Joining also makes plain variables
    // safe to read once this returns.
    for (std::thread& thread : threads) thread.join();
}

// Answers what `probe` answers on a thread of its own.
bool onOtherThread(const std::function<bool()>& probe) {
    bool answer = false;
    // A new thread is needed because ownership belongs to the thread that took the lock. The join
    // comes before the read of answer. A probe that succeeds in taking a lock should also release
    // it, or the lock stays with a thread that has ended.
    std::thread([&] { answer = probe(); }).join();
    return answer;
}

// Counts the threads inside a section; a second one inside at the same time is an overlap.
struct Occupancy {
    // Atomic, so that the count stays correct even when the lock under test fails to keep threads
    // apart.
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    void arrive() {
        // fetch_add answers the value before the addition: 0 for a thread that is alone, anything
        // else when another is still inside.
        if (inside.fetch_add(1) != 0) ++overlaps;
    }
    void depart() { inside.fetch_sub(1); }
};

// A spin lock at namespace scope must not need dynamic initialisation.
constinit platform::SpinLock g_staticSpinLock;

}  // namespace

TEST(CriticalSection, ExcludesOtherThreadsAndLosesNoUpdate) {
    platform::CriticalSection section;
    Occupancy occupancy;
    long counter = 0;  // deliberately not atomic
    onThreads([&](int) {
        for (int i = 0; i < kRounds; ++i) {
            platform::CriticalSectionGuard outer(section);
            platform::CriticalSectionGuard inner(section);  // recursion by the holder
            // Arrival comes after both guards and departure before either is destroyed, so the
            // counted span lies wholly within the hold.
            occupancy.arrive();
            // Reading and writing are separate steps so that a broken lock loses updates: two
            // threads that both read 5 would both write 6.
            long seen = counter;
            // Giving up the processor between the read and the write widens the window for an
            // overlap. Doing so only every 64th round keeps the test quick.
            if (i % 64 == 0) std::this_thread::yield();
            counter = seen + 1;
            occupancy.depart();
        }
    });
    EXPECT_EQ(counter, long{kThreads} * kRounds);
    EXPECT_EQ(occupancy.overlaps.load(), 0);
}

TEST(CriticalSection, IsHeldUntilEveryEnterHasItsLeave) {
    platform::CriticalSection section;
    section.enter();
    EXPECT_TRUE(section.tryEnter());  // the holder enters again at once
    EXPECT_TRUE(section.leave());
    EXPECT_FALSE(onOtherThread([&] { return section.tryEnter(); }))
        << "free after one of two leaves";
    EXPECT_TRUE(section.leave());
    // The probe leaves again, so the section is free when its thread ends and when it is
    // destroyed.
    EXPECT_TRUE(onOtherThread([&] { return section.tryEnter() && section.leave(); }));
}

TEST(CriticalSection, LeaveByAThreadThatDoesNotHoldItChangesNothing) {
    platform::CriticalSection section;
    EXPECT_FALSE(section.leave()) << "nobody holds it";
    section.enter();
    EXPECT_FALSE(onOtherThread([&] { return section.leave(); }));
    // The refused leave must also have had no effect; had it released the section, this thread
    // could enter.
    EXPECT_FALSE(onOtherThread([&] { return section.tryEnter(); })) << "still held by this thread";
    // Succeeds only if the holder's single enter is still counted.
    EXPECT_TRUE(section.leave());
    EXPECT_FALSE(section.leave()) << "one leave too many";
}

TEST(SpinLock, ExcludesOtherThreadsAndLosesNoUpdate) {
    platform::SpinLock lock;
    Occupancy occupancy;
    long counter = 0;
    onThreads([&](int) {
        for (int i = 0; i < kRounds; ++i) {
            // One guard only, unlike the critical section test: the lock is not recursive, so a
            // second would wait for its own thread.
            platform::SpinLockGuard hold(lock);
            occupancy.arrive();
            long seen = counter;
            if (i % 64 == 0) std::this_thread::yield();  // waiters must get past their polls
            counter = seen + 1;
            occupancy.depart();
        }
    });
    EXPECT_EQ(counter, long{kThreads} * kRounds);
    EXPECT_EQ(occupancy.overlaps.load(), 0);
}

TEST(SpinLock, IsNotRecursiveAndOnlyItsHolderReleasesIt) {
    // This lock outlives the test, so the test has to leave it released for a repeated run to
    // start from a free lock.
    platform::SpinLock& lock = g_staticSpinLock;
    EXPECT_FALSE(lock.unlock()) << "nobody holds it";
    lock.lock();
    EXPECT_FALSE(lock.tryLock()) << "the holder may not take it again";
    EXPECT_FALSE(onOtherThread([&] { return lock.tryLock(); }));
    EXPECT_FALSE(onOtherThread([&] { return lock.unlock(); }));
    EXPECT_TRUE(lock.unlock());
    EXPECT_TRUE(onOtherThread([&] { return lock.tryLock() && lock.unlock(); }));
}

using Operation = int32_t (*)(volatile int32_t* target);

struct InterlockedCase {
    const char* what;
    Operation operation;
    // The value before the call, what the call returns, and what the target holds afterwards.
    int32_t initial, answer, after;
};

TEST(Interlocked, AnswersAsTheWindowsFunctions) {
    // Lambdas without captures convert to the plain function pointer Operation. Each fixes the
    // extra arguments, so one loop can run all the cases.
    Operation increment = [](volatile int32_t* v) { return platform::interlockedIncrement(v); };
    Operation decrement = [](volatile int32_t* v) { return platform::interlockedDecrement(v); };
    Operation exchange9 = [](volatile int32_t* v) { return platform::interlockedExchange(v, 9); };
    // The new value comes before the one compared with: 9 is stored only if the target holds 5.
    // From 5 the answer is 5 and 9 remains; from 4 the answer is 4 and nothing changes.
    Operation put9If5 = [](volatile int32_t* v) {
        return platform::interlockedCompareExchange(v, 9, 5);
    };
    // Increment and decrement answer the new value, the two exchanges the old one. Counting past
    // INT32_MAX wraps to INT32_MIN.
    const InterlockedCase cases[] = {
        {"increment", increment, 5, 6, 6},
        {"increment past the top", increment, INT32_MAX, INT32_MIN, INT32_MIN},
        {"decrement", decrement, 5, 4, 4},
        {"decrement to -1", decrement, 0, -1, -1},
        {"exchange", exchange9, 5, 5, 9},
        {"compare-exchange, equal", put9If5, 5, 5, 9},
        {"compare-exchange, different", put9If5, 4, 4, 4},
    };
    for (const InterlockedCase& c : cases) {
        volatile int32_t value = c.initial;
        EXPECT_EQ(c.operation(&value), c.answer) << c.what;
        EXPECT_EQ(value, c.after) << c.what;
    }
}

TEST(Interlocked, NullTargetAnswersZero) {
    EXPECT_EQ(platform::interlockedIncrement(nullptr), 0);
    EXPECT_EQ(platform::interlockedDecrement(nullptr), 0);
    EXPECT_EQ(platform::interlockedExchange(nullptr, 7), 0);
    EXPECT_EQ(platform::interlockedCompareExchange(nullptr, 7, 0), 0);
}

TEST(Interlocked, EveryIncrementUnderContentionAnswersItsOwnNewValue) {
    volatile int32_t counter = 0;
    // Sized before the threads start, so each appends to its own element and needs no lock.
    std::vector<std::vector<int32_t>> answers(kThreads);
    onThreads([&](int t) {
        answers[t].reserve(kRounds);
        for (int i = 0; i < kRounds; ++i)
            answers[t].push_back(platform::interlockedIncrement(&counter));
    });
    std::vector<int32_t> all;
    for (const auto& mine : answers) all.insert(all.end(), mine.begin(), mine.end());
    // Once sorted, the answers must run 1, 2, 3 and so on without gaps. If two threads were both
    // told 2, the list would begin 1, 2, 2 and fail at index 2.
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), size_t{kThreads} * kRounds);
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], static_cast<int32_t>(i + 1)) << "at " << i;
    EXPECT_EQ(counter, kThreads * kRounds);
}

TEST(Interlocked, DecrementsAndCompareExchangeLoopsLoseNoUpdate) {
    // Starts at exactly the number of decrements to come, so only the last one can reach zero.
    volatile int32_t counter = kThreads * kRounds;
    volatile int32_t sum = 0;
    std::atomic<int> zeroes{0};
    onThreads([&](int) {
        for (int i = 0; i < kRounds; ++i) {
            if (platform::interlockedDecrement(&counter) == 0) ++zeroes;
            // Adds 3 the way callers build other operations from compare-exchange.
            for (int32_t seen = sum;;) {
                // If seen is 6 but another thread has already made the sum 9, this answers 9 and
                // stores nothing; the next try starts from 9 and offers 12.
                int32_t before = platform::interlockedCompareExchange(&sum, seen + 3, seen);
                if (before == seen) break;
                seen = before;
            }
        }
    });
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(zeroes.load(), 1) << "exactly one decrement reaches zero";
    EXPECT_EQ(sum, 3 * kThreads * kRounds);
}
