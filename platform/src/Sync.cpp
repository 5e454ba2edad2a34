// Sync.cpp - the critical section, spin lock and interlocked counters over the standard library's
// mutex and the compiler's atomic operations. A lock knows its holder so that a release by a
// thread that does not hold it is refused instead of corrupting the lock.
#include "platform/Sync.h"

#include <pthread.h>

#include "platform/Processor.h"

namespace platform {
namespace {

// A nonzero number for the calling thread, unique among the threads alive.
uintptr_t currentThread() {
    return static_cast<uintptr_t>(pthread_self());
}

bool isMultiProcessor() {
    static const bool multi = processorCount() > 1;
    return multi;
}

}  // namespace

CriticalSection::CriticalSection() = default;
CriticalSection::~CriticalSection() = default;

void CriticalSection::enter() {
    mutex_.lock();
    owner_.store(currentThread(), std::memory_order_relaxed);
    ++depth_;
}

bool CriticalSection::tryEnter() {
    if (!mutex_.try_lock()) return false;
    owner_.store(currentThread(), std::memory_order_relaxed);
    ++depth_;
    return true;
}

bool CriticalSection::leave() {
    // Only the holder ever stores its own number, so a match cannot be stale.
    if (owner_.load(std::memory_order_relaxed) != currentThread()) return false;
    if (--depth_ == 0) owner_.store(0, std::memory_order_relaxed);
    mutex_.unlock();
    return true;
}

CriticalSectionGuard::CriticalSectionGuard(CriticalSection& section) : section_(section) {
    section_.enter();
}
CriticalSectionGuard::~CriticalSectionGuard() {
    section_.leave();
}

bool SpinLock::tryLock() {
    uintptr_t expected = 0;
    return owner_.compare_exchange_strong(expected, currentThread(), std::memory_order_seq_cst);
}

void SpinLock::lock() {
    const uintptr_t self = currentThread();
    int polls = 0;
    for (;;) {
        // Read before trying, so that waiters poll the cache line instead of fighting over it.
        uintptr_t expected = 0;
        if (owner_.load(std::memory_order_relaxed) == 0 &&
            owner_.compare_exchange_strong(expected, self, std::memory_order_seq_cst))
            return;
        if (isMultiProcessor() && ++polls <= kSpinCount) {
            spinPause();
            continue;
        }
        polls = 0;
        yieldThread();
    }
}

bool SpinLock::unlock() {
    uintptr_t expected = currentThread();
    return owner_.compare_exchange_strong(expected, 0, std::memory_order_seq_cst);
}

SpinLockGuard::SpinLockGuard(SpinLock& lock) : lock_(lock) {
    lock_.lock();
}
SpinLockGuard::~SpinLockGuard() {
    lock_.unlock();
}

int32_t interlockedIncrement(volatile int32_t* target) {
    if (target == nullptr) return 0;
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}

int32_t interlockedDecrement(volatile int32_t* target) {
    if (target == nullptr) return 0;
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}

int32_t interlockedExchange(volatile int32_t* target, int32_t value) {
    if (target == nullptr) return 0;
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

int32_t interlockedCompareExchange(volatile int32_t* target, int32_t exchange, int32_t comparand) {
    if (target == nullptr) return 0;
    // On failure the builtin stores the value it found into `comparand`; on success that value
    // was `comparand` itself: either way it is the previous value.
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}

}  // namespace platform
