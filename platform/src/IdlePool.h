// IdlePool.h - idle ICU objects of one kind kept for reuse. ICU converters and collators must not
// be used by two threads at once: each call takes one out of the pool and gives it back after.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace platform::detail {

template <typename Handle, void (*Close)(Handle*)>
class IdlePool {
  public:
    IdlePool() { idle_.reserve(kMaxIdle); }
    IdlePool(const IdlePool&) = delete;
    IdlePool& operator=(const IdlePool&) = delete;

    // An idle object, or null when none is left (the caller then opens a new one).
    Handle* take() {
        std::lock_guard guard(lock_);
        if (idle_.empty()) return nullptr;
        Handle* handle = idle_.back();
        idle_.pop_back();
        return handle;
    }

    // Keeps the object for the next caller; beyond what many threads at once need, closes it.
    void give(Handle* handle) {
        {
            std::lock_guard guard(lock_);
            if (idle_.size() < kMaxIdle) {
                idle_.push_back(handle);
                return;
            }
        }
        Close(handle);
    }

  private:
    static constexpr size_t kMaxIdle = 16;

    std::mutex lock_;
    std::vector<Handle*> idle_;
};

}  // namespace platform::detail
