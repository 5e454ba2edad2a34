// Sync.h - the locks and counters every module shares: a recursive critical section, a spin lock
// for sections of a few instructions, and 32-bit interlocked counters with the Windows answers.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/Abi.h"

namespace platform {

// A lock that the thread holding it may take again; it is free once every enter has its leave.
class PLATFORM_API CriticalSection {
  public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Waits until the calling thread holds the section (at once when it holds it already).
    void enter();
    // Takes the section when that needs no wait; answers whether the calling thread now holds it.
    bool tryEnter();
    // Gives back one enter. Answers false, and changes nothing, when the calling thread does not
    // hold the section.
    bool leave();

  private:
    std::recursive_mutex mutex_;
    std::atomic<uintptr_t> owner_{0};  // the holding thread, 0 when free
    uint32_t depth_ = 0;               // enters of the holder; touched only by the holder
};

// Holds a critical section for the life of a scope.
class PLATFORM_API CriticalSectionGuard {
  public:
    explicit CriticalSectionGuard(CriticalSection& section);
    ~CriticalSectionGuard();
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

  private:
    CriticalSection& section_;
};

// A lock for very short sections. A waiting thread polls with the processor's pause hint and
// gives up its time slice after every round of polls (at once on a single processor). It is not
// recursive: a thread that takes a spin lock it holds waits for ever. Constant-initialised, so a
// static spin lock works before any dynamic initialisation has run.
class PLATFORM_API SpinLock {
  public:
    constexpr SpinLock() noexcept = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    // Polls between yields of the time slice.
    static constexpr int kSpinCount = 100;

    void lock();
    // Takes the lock when it is free; answers whether the calling thread now holds it.
    bool tryLock();
    // Answers false, and changes nothing, when the calling thread does not hold the lock.
    bool unlock();

  private:
    std::atomic<uintptr_t> owner_{0};  // the holding thread, 0 when free
};

// Holds a spin lock for the life of a scope.
class PLATFORM_API SpinLockGuard {
  public:
    explicit SpinLockGuard(SpinLock& lock);
    ~SpinLockGuard();
    SpinLockGuard(const SpinLockGuard&) = delete;
    SpinLockGuard& operator=(const SpinLockGuard&) = delete;

  private:
    SpinLock& lock_;
};

// Interlocked operations on a 32-bit value, each a full barrier. They answer as the Windows
// functions do: increment and decrement the new value, exchange and compare-exchange the value
// that was there before. A null target is left alone and answers 0.
PLATFORM_API int32_t interlockedIncrement(volatile int32_t* target);
PLATFORM_API int32_t interlockedDecrement(volatile int32_t* target);
PLATFORM_API int32_t interlockedExchange(volatile int32_t* target, int32_t value);
// Stores `exchange` only when the target holds `comparand`.
PLATFORM_API int32_t interlockedCompareExchange(volatile int32_t* target, int32_t exchange,
                                                int32_t comparand);

}  // namespace platform
