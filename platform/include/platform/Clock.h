// Clock.h - the current time as the system reads it: UTC, in milliseconds since 1970, or the
// instant a test has set (Overrides.h); and the record of a calendar time by its fields.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// A calendar date and time of day by its fields (Gregorian calendar). Time-zone transition
// dates (TimeZone.h) use the same record with their own reading of the fields.
struct SystemTime {
    uint16_t year;
    uint16_t month;      // 1-12
    uint16_t dayOfWeek;  // 0 Sunday - 6 Saturday
    uint16_t day;        // 1-31
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};

PLATFORM_API int64_t currentUtcMilliseconds();

}  // namespace platform
