// Interrupter.cpp - cancelling a statement: the flag, sqlite3_interrupt and interruptible sleeps,
// all under one lock so that the handle never changes under an interrupt.
#include "Interrupter.h"

#include <sqlite3.h>

#include <chrono>

namespace halden {

void Interrupter::request() {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_.store(true);
    if (database_ != nullptr) sqlite3_interrupt(database_);
    wake_.notify_all();
}

void Interrupter::clear() {
    requested_.store(false);
}

bool Interrupter::sleepFor(int32_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return requested_.load(); });
}

void Interrupter::attach(sqlite3* database) {
    std::lock_guard<std::mutex> lock(mutex_);
    database_ = database;
}

}  // namespace halden
