// Overrides.h - what tests set in place of the machine's clock, time zone and locales, so that no
// result depends on the machine. (The ANSI code page has its own: setAnsiCodePage, CodePage.h.)
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// currentUtcMilliseconds() answers this instant until the override is cleared.
PLATFORM_API void setClockOverride(int64_t utcMilliseconds);
PLATFORM_API void clearClockOverride();

// currentTimeZoneId() answers this zone id (an IANA id such as "America/New_York"); a null or
// empty id clears the override.
PLATFORM_API void setTimeZoneOverride(const char* zoneId);

// userLocale() and threadLocale() answer these locale identifiers (LCIDs); 0 clears an override.
// The thread locale's override holds for every thread of the process.
PLATFORM_API void setUserLocaleOverride(uint32_t lcid);
PLATFORM_API void setThreadLocaleOverride(uint32_t lcid);

}  // namespace platform
