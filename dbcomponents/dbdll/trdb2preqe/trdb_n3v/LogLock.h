// LogLock.h - the lock held while the logging library is loaded or unloaded: a critical section
// with a held flag, so that an unlock without a lock, or a lock still held at exit, is harmless.
#pragma once

#include <atomic>

#include "platform/Sync.h"

class LogLock {
  public:
    LogLock() = default;
    // Leaves the section first when the destroying thread still holds it.
    ~LogLock();
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

    void lock();
    // Leaves only while the held flag is set, and clears it.
    void unlock();

  private:
    platform::CriticalSection section_;
    std::atomic<bool> held_{false};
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
