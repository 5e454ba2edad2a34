// Processor.h - what the machine offers the locks: its processor count, the spin pause hint and a
// yield of the rest of the time slice.
#pragma once

#include "platform/Abi.h"

namespace platform {

// Number of processors online; at least 1.
PLATFORM_API unsigned processorCount();

// The processor's pause hint inside a spin loop.
inline void spinPause() { __builtin_ia32_pause(); }

// Gives up the rest of the calling thread's time slice.
PLATFORM_API void yieldThread();

}  // namespace platform
