// RWLock.h - a reader-writer lock that serves waiting threads strictly in arrival order, by groups,
// and the guards that hold it for a scope.
#pragma once

#include <cstdint>
#include <deque>

#include "morlib/SpinLock.h"
#include "platform/Event.h"

namespace MorlibKQ500 {

// Threads hold or wait for the lock in groups, queued in arrival order: a writer always opens a
// group of its own; a reader joins the last group when that is a reader group (whether it holds
// the lock or waits), else opens a new one. A group proceeds when every thread of the groups in
// front of it has released, so readers never overtake a waiting writer and a writer waits for
// the readers before it. Each group waits on a manual-reset event; finished groups' events are
// kept for reuse.
//
// Not re-entrant: a thread must not ask for the lock while it holds it, and releases it with the
// kind with which it took it, once per acquisition.
class CRWLock {
  public:
    // A failed wait for the lock; carries the wait's result code.
    class Exception {
      public:
        // Reports "CRWLock::Exception: Error Number " and the number.
        explicit Exception(uint32_t errorNumber);
        uint32_t getErrorNumber() const { return m_errorNumber; }

      private:
        uint32_t m_errorNumber;
    };

    CRWLock() = default;
    // Closes the kept events; groups still queued are reported, and their events left open.
    ~CRWLock();
    CRWLock(const CRWLock&) = delete;
    CRWLock& operator=(const CRWLock&) = delete;

    // Join or open a group and wait until it may proceed. Throw std::bad_alloc ("bad allocation")
    // when no event can be had, and then nothing has changed. Throw CRWLock::Exception when the
    // wait fails: the thread keeps its place in its group and gives it back with the matching
    // unlock.
    void lockRead();
    void lockWrite();

    // End the calling thread's part in the front group; the last one out lets the next group go.
    void unlockRead() noexcept;
    void unlockWrite() noexcept;

  private:
    friend struct CRWLockTestProbe;

    static constexpr int32_t kReaders = 0;
    static constexpr int32_t kWriter = 1;

    // One group of threads that hold or wait for the lock together.
    struct WaitInfo {
        int32_t m_waiterType;            // kReaders or kWriter (one thread)
        platform::EventHandle m_hEvent;  // signalled when the group may proceed
        int32_t m_nThreads;              // threads of the group that have not released
    };

    void lock(int32_t wt);
    void unlock(int32_t wt) noexcept;
    // Under the internal lock: the event the calling thread waits on, null when none can be had.
    platform::EventHandle joinOrOpenGroup(int32_t wt);
    // Under the internal lock: keeps the front group's event, removes the group, signals the next.
    void retireFrontGroup() noexcept;

    std::deque<platform::EventHandle> m_freeEvents;  // taken from the front, returned at the back
    std::deque<WaitInfo> m_waitingThreads;           // the holding group first
    CSpinLock m_lock;                                // guards both; never held across a wait
};

// Holds the lock for reading for the life of a scope.
class CReadLockGuard {
  public:
    explicit CReadLockGuard(CRWLock* lock);
    ~CReadLockGuard();
    CReadLockGuard(const CReadLockGuard&) = delete;
    CReadLockGuard& operator=(const CReadLockGuard&) = delete;

  private:
    CRWLock* m_pRWLock;
};

// Holds the lock for writing for the life of a scope.
class CWriteLockGuard {
  public:
    explicit CWriteLockGuard(CRWLock* lock);
    ~CWriteLockGuard();
    CWriteLockGuard(const CWriteLockGuard&) = delete;
    CWriteLockGuard& operator=(const CWriteLockGuard&) = delete;

  private:
    CRWLock* m_pRWLock;
};

}  // namespace MorlibKQ500
