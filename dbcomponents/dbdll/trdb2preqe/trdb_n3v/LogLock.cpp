// LogLock.cpp - the logging library's lock: the held flag decides whether a leave is due, and the
// section itself refuses a leave by a thread that does not hold it.
#include "LogLock.h"

LogLock::~LogLock() {
    if (held_) section_.leave();
}

void LogLock::lock() {
    section_.enter();
    held_ = true;
}

void LogLock::unlock() {
    if (!held_) return;
    held_ = false;
    section_.leave();
}
