// Interrupter.h - how a running statement is stopped from another thread: a flag the engine
// checks between steps, SQLite's own interrupt, and sleeps that wake when it is raised.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

struct sqlite3;

namespace halden {

class Interrupter {
  public:
    // Raises the flag, interrupts the engine's current statement and wakes a sleeping one.
    void request();
    void clear();
    bool requested() const { return requested_.load(std::memory_order_relaxed); }

    // Sleeps up to `milliseconds`; false when woken by request().
    bool sleepFor(int32_t milliseconds);

    // The database handle whose statement request() interrupts; null while there is none.
    void attach(sqlite3* database);

  private:
    std::atomic<bool> requested_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    sqlite3* database_ = nullptr;
};

}  // namespace halden
