// LogLock.cpp - the logging library's lock: the holder's identity decides whether a leave is due,
// and it is cleared before the section is left, so that the next holder's is never overwritten.
#include "LogLock.h"

LogLock::~LogLock() {
    if (heldByCallingThread()) section_.leave();
}

void LogLock::lock() {
    section_.enter();
    holder_ = std::this_thread::get_id();
}

void LogLock::unlock() {
    if (!heldByCallingThread()) return;
    holder_ = std::thread::id();
    section_.leave();
}
