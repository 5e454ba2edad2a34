// TimeZone.h - the time zone the system's local times are in: its IANA id, and the record of its
// offsets, names and yearly daylight-saving rule.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Abi.h"
#include "platform/Clock.h"

namespace platform {

// The zone a test has set (Overrides.h); else $TZ when it is set and not empty (a leading ':'
// dropped); else the zone the machine is set to, as ICU finds it.
PLATFORM_API std::string currentTimeZoneId();

inline constexpr uint32_t kZoneNameCapacity = 64;  // UTF-16 units with the terminator

// A zone as the system's callers read it. Biases are minutes with UTC = local time + bias; the
// bias of a period is `bias` plus that period's own bias.
//
// A transition date with year 0 is a yearly rule: `month`, `day` the week of the month (1-4, 5
// the last such weekday), `dayOfWeek` (0 Sunday), `hour` and `minute`. A transition date with a
// year is that one date. `daylightDate` is when daylight time begins, in local standard time;
// `standardDate` when it ends, in local daylight time. A zone without daylight time has month 0
// in both.
struct TimeZoneInformation {
    int32_t bias;
    char16_t standardName[kZoneNameCapacity];
    SystemTime standardDate;
    int32_t standardBias;
    char16_t daylightName[kZoneNameCapacity];
    SystemTime daylightDate;
    int32_t daylightBias;
};

// Fills `info` for currentTimeZoneId() as it stands at currentUtcMilliseconds(): the zone's
// offsets and its yearly rule at that instant, from ICU's time-zone data, with the zone's long
// English names. An id that ICU does not know is GMT. False, and nothing written, for null.
PLATFORM_API bool currentTimeZoneInformation(TimeZoneInformation* info);

}  // namespace platform
