// HandleRegistry.h - the handles this library gave out and has not dropped, so that a null,
// stale or foreign handle is answered with a failure instead of being followed.
#pragma once

#include <mutex>
#include <unordered_set>

namespace halden {

template <typename T>
class HandleRegistry {
  public:
    void add(T* handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        handles_.insert(handle);
    }
    void remove(T* handle) {
        std::lock_guard<std::mutex> lock(mutex_);
        handles_.erase(handle);
    }
    bool contains(const T* handle) const {
        if (handle == nullptr) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        return handles_.count(const_cast<T*>(handle)) != 0;
    }
    // The handles for which `test` holds, looked at under the registry's lock.
    template <typename Test>
    int count(Test test) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int found = 0;
        for (const T* handle : handles_) found += test(*handle) ? 1 : 0;
        return found;
    }

  private:
    mutable std::mutex mutex_;
    std::unordered_set<T*> handles_;
};

}  // namespace halden
