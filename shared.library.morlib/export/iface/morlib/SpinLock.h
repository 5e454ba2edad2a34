// SpinLock.h - a lock for critical sections of a few instructions (the lazily built statics, the
// reader-writer lock's own containers), and the guard that releases it at the end of a scope.
#pragma once

#include <atomic>
#include <cstdint>

namespace MorlibKQ500 {

class CSpinLockGuard;

// Not fair and not re-entrant: a thread must not take a spin lock that it already holds. A waiting
// thread polls with the processor's pause hint and gives up its time slice after every
// kSpinCount + 1 polls.
class CSpinLock {
  public:
    static constexpr uint32_t kSpinCount = 100;

    CSpinLock();
    CSpinLock(const CSpinLock&) = delete;
    CSpinLock& operator=(const CSpinLock&) = delete;

    void lock();

  private:
    friend class CSpinLockGuard;
    void release() { lockWord.exchange(0); }

    uint8_t multiProcessor;  // more than one processor when the lock was made; kept, not consulted
    std::atomic<uint32_t> lockWord;  // 0 free, 1 held
    uint32_t spinCount;
};

// Releases a spin lock that the caller has taken before making the guard:
//     lock.lock();
//     CSpinLockGuard hold(&lock);
class CSpinLockGuard {
  public:
    explicit CSpinLockGuard(CSpinLock* lock) : m_pLock(lock) {}
    ~CSpinLockGuard() {
        if (m_pLock != nullptr) m_pLock->release();
    }
    CSpinLockGuard(const CSpinLockGuard&) = delete;
    CSpinLockGuard& operator=(const CSpinLockGuard&) = delete;

  private:
    CSpinLock* m_pLock;
};

}  // namespace MorlibKQ500
