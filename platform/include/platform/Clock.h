// Clock.h - the current time as the system reads it: UTC, in milliseconds since 1970, or the
// instant a test has set (Overrides.h).
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

PLATFORM_API int64_t currentUtcMilliseconds();

}  // namespace platform
