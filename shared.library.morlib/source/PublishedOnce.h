// PublishedOnce.h - the library's lazily made statics: each made once, on first use, under a spin
// lock of its own, then published through an atomic pointer that later readers take without it.
#pragma once

#include <atomic>

#include "morlib/SpinLock.h"

namespace MorlibKQ500::internal {

// What `Make` answers, made at the first call of the process. Each `Make` has its own pointer and
// lock, both made on first use too, so that no load order can be observed. `Make` answers an
// object that lives to the end of the process (a function-local static of its own).
template <typename T, const T* (*Make)()>
const T& publishedOnce() {
    static constinit std::atomic<const T*> published{nullptr};
    if (const T* made = published.load()) return *made;
    static CSpinLock lock;
    lock.lock();
    CSpinLockGuard hold(&lock);
    if (published.load() == nullptr) published.exchange(Make());
    return *published.load();
}

}  // namespace MorlibKQ500::internal
