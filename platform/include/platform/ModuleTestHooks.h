// ModuleTestHooks.h - what tests ask of the loader beyond the system's own calls: how often a
// module was asked for, so that a test can tell a cached module from one looked for again.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform::test {

// The loadLibrary calls the process has made so far, those that found nothing included.
PLATFORM_API uint32_t loadLibraryCalls();

}  // namespace platform::test
