// LogLock.h - the lock held while the logging library is loaded or unloaded: a critical section
// that knows which thread holds it, so that an unlock without a lock, an unlock by another
// thread, or a lock still held at exit, is harmless.
#pragma once

#include <atomic>
#include <thread>

#include "platform/Sync.h"

class LogLock {
  public:
    LogLock() = default;
    // Leaves the section first when the destroying thread still holds it.
    ~LogLock();
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

    // Not nested: one unlock gives the lock back.
    void lock();
    // Leaves only when the calling thread holds the lock; otherwise changes nothing.
    void unlock();

  private:
    bool heldByCallingThread() const { return holder_ == std::this_thread::get_id(); }

    platform::CriticalSection section_;
    // The holding thread (no thread while free); written only by the holder.
    std::atomic<std::thread::id> holder_{};
};

// Holds a LogLock for a scope; unlocks at the end when it is still held.
class LogLockGuard {
  public:
    explicit LogLockGuard(LogLock& lock) : lock_(lock) { lock_.lock(); }
    ~LogLockGuard() { lock_.unlock(); }
    LogLockGuard(const LogLockGuard&) = delete;
    LogLockGuard& operator=(const LogLockGuard&) = delete;

  private:
    LogLock& lock_;
};

// Among the last of the driver's ordered statics.
extern LogLock g_loggerLock;
