// Processor.cpp - processor count and thread yield over the system's own calls.
#include "platform/Processor.h"

#include <windows.h>

namespace platform {

unsigned processorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<unsigned>(info.dwNumberOfProcessors) : 1u;
}

void yieldThread() {
    SwitchToThread();
}

}  // namespace platform
