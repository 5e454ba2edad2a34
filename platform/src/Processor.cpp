// Processor.cpp - processor count and thread yield over POSIX.
#include "platform/Processor.h"

#include <sched.h>
#include <unistd.h>

namespace platform {

unsigned processorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<unsigned>(count) : 1u;
}

void yieldThread() { sched_yield(); }

}  // namespace platform
