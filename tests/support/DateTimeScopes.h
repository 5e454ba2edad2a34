// DateTimeScopes.h - what the date and time tests stand on: the clock and the locales set for one
// test, and a local zone fixed for the whole process before any test runs.
#pragma once

#include <cstdint>

#include "LocaleScope.h"
#include "platform/Overrides.h"

// The platform's clock reads `utcMilliseconds` until the end of the scope.
class ClockScope {
  public:
    explicit ClockScope(int64_t utcMilliseconds) { platform::setClockOverride(utcMilliseconds); }
    ~ClockScope() { platform::clearClockOverride(); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;
};

// The zone id the process's local zone is made from (LocalZoneEnvironment.cpp), with the rules
// it has at kLocalZoneInstant: bias 300, daylight bias 240, the United States rule.
inline constexpr const char* kLocalZoneId = "America/New_York";
inline constexpr int64_t kLocalZoneInstant = 1718000000000;  // 2024-06-10 06:13:20 UTC
