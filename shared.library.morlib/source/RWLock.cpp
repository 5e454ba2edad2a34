// RWLock.cpp - the reader-writer lock's queue of groups over the platform's manual-reset events:
// joining or opening a group under the internal spin lock, waiting outside it, and handing the
// lock to the next group when the last thread of the front group releases.
#include "morlib/RWLock.h"

#include <new>

#include "morlib/Assert.h"
#include "morlib/BadAllocation.h"
#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

namespace {

const char* waitFailedText(bool forWriting) {
    return forWriting ? "Error waiting for write lock: " : "Error waiting for read lock: ";
}

}  // namespace

CRWLock::Exception::Exception(uint32_t errorNumber) : m_errorNumber(errorNumber) {
    MORLIB_ASSERT_MSG(false,
                      (SAnsiString("CRWLock::Exception: Error Number ") << errorNumber).c_str());
}

CRWLock::~CRWLock() {
    for (platform::EventHandle event : m_freeEvents) {
        bool closed = platform::closeEvent(event);
        MORLIB_ASSERT_TEXT(closed, "CloseHandle( *i )");
    }
    MORLIB_ASSERT(m_waitingThreads.empty());
}

void CRWLock::lockRead() {
    lock(kReaders);
}

void CRWLock::lockWrite() {
    lock(kWriter);
}

void CRWLock::unlockRead() noexcept {
    unlock(kReaders);
}

void CRWLock::unlockWrite() noexcept {
    unlock(kWriter);
}

void CRWLock::lock(int32_t wt) {
    platform::EventHandle event = nullptr;
    {
        m_lock.lock();
        CSpinLockGuard hold(&m_lock);
        event = joinOrOpenGroup(wt);
    }
    if (event == nullptr) ThrowBadAllocation();

    platform::WaitResult result = platform::waitForEvent(event, platform::kInfiniteWait);
    if (result == platform::WaitResult::Signalled) return;
    auto code = static_cast<uint32_t>(result);
    MORLIB_ASSERT_MSG(false, (SAnsiString(waitFailedText(wt == kWriter)) << code).c_str());
    throw Exception(code);
}

platform::EventHandle CRWLock::joinOrOpenGroup(int32_t wt) {
    if (wt == kReaders && !m_waitingThreads.empty() &&
        m_waitingThreads.back().m_waiterType == kReaders) {
        WaitInfo& last = m_waitingThreads.back();
        ++last.m_nThreads;
        return last.m_hEvent;
    }

    // A kept event leaves the pool only once the group is queued, so that a failure leaves the
    // pool and the queue as they were.
    bool pooled = !m_freeEvents.empty();
    platform::EventHandle hEvent = nullptr;
    if (pooled) {
        hEvent = m_freeEvents.front();
        platform::resetEvent(hEvent);
    } else {
        hEvent = platform::createEvent(false);
        MORLIB_ASSERT_MSG(hEvent != nullptr, "RWLOCK: Could not create event");
        if (hEvent == nullptr) return nullptr;
    }

    // Nobody holds the lock: the new group has it at once.
    if (m_waitingThreads.empty()) {
        bool signalled = platform::setEvent(hEvent);
        MORLIB_ASSERT_TEXT(signalled, "SetEvent( hEvent )");
    }
    try {
        m_waitingThreads.push_back(WaitInfo{wt, hEvent, 1});
    } catch (const std::bad_alloc&) {
        if (!pooled) platform::closeEvent(hEvent);
        return nullptr;
    }
    if (pooled) m_freeEvents.pop_front();
    return hEvent;
}

void CRWLock::unlock(int32_t wt) noexcept {
    m_lock.lock();
    CSpinLockGuard hold(&m_lock);
    // A release without any acquisition has no group to leave.
    if (m_waitingThreads.empty()) {
        MORLIB_ASSERT_TEXT(false, "wi.m_nThreads > 0");
        return;
    }
    WaitInfo& wi = m_waitingThreads.front();
    MORLIB_ASSERT(wi.m_waiterType == wt);
    MORLIB_ASSERT(wi.m_nThreads > 0);
    if (--wi.m_nThreads > 0) return;
    retireFrontGroup();
}

void CRWLock::retireFrontGroup() noexcept {
    platform::EventHandle finished = m_waitingThreads.front().m_hEvent;
    m_waitingThreads.pop_front();
    try {
        m_freeEvents.push_back(finished);
    } catch (const std::bad_alloc&) {
        platform::closeEvent(finished);  // not kept; the next group makes a new one
    }
    if (m_waitingThreads.empty()) return;
    bool signalled = platform::setEvent(m_waitingThreads.front().m_hEvent);
    MORLIB_ASSERT_TEXT(signalled, "SetEvent( m_waitingThreads.front().m_hEvent )");
}

CReadLockGuard::CReadLockGuard(CRWLock* lock) : m_pRWLock(lock) {
    MORLIB_ASSERT_TEXT(m_pRWLock != nullptr, "m_pRWLock != NULL");
    if (m_pRWLock != nullptr) m_pRWLock->lockRead();
}

CReadLockGuard::~CReadLockGuard() {
    MORLIB_ASSERT_TEXT(m_pRWLock != nullptr, "m_pRWLock != NULL");
    if (m_pRWLock != nullptr) m_pRWLock->unlockRead();
}

CWriteLockGuard::CWriteLockGuard(CRWLock* lock) : m_pRWLock(lock) {
    MORLIB_ASSERT_TEXT(m_pRWLock != nullptr, "m_pRWLock != NULL");
    if (m_pRWLock != nullptr) m_pRWLock->lockWrite();
}

CWriteLockGuard::~CWriteLockGuard() {
    MORLIB_ASSERT_TEXT(m_pRWLock != nullptr, "m_pRWLock != NULL");
    if (m_pRWLock != nullptr) m_pRWLock->unlockWrite();
}

}  // namespace MorlibKQ500
