// TimeZone.h - the time zone the system's local times are in, named by its IANA id.
#pragma once

#include <string>

#include "platform/Abi.h"

namespace platform {

// The zone a test has set (Overrides.h); else $TZ when it is set and not empty (a leading ':'
// dropped); else the zone the machine is set to, as ICU finds it.
PLATFORM_API std::string currentTimeZoneId();

}  // namespace platform
