// TestingClock.cpp - the registry's testing clock: the switch and the offset, both read from the
// product's "TESTING" key as signed decimal numbers.
#include "TestingClock.h"

#include <cstdint>

#include "morlib/CompanyRegistry.h"
#include "morlib/ParseNumber.h"

namespace MorlibKQ500::internal {
namespace {

constexpr const char* kSwitchValue = "CheckTestingTimeOffset";
constexpr const char* kOffsetValue = "TestingTimeOffset";
constexpr int kDecimal = 10;

// A value of the testing key as a number; 0 when it is missing, empty or not a number.
int64_t testingNumber(const char* valueName) {
    TestingRegistry registry;
    int64_t number = 0;
    if (!ParseNumber(registry.GetValue(SAnsiString(valueName)), number, kParseNumberMaximum,
                     kParseNumberMaximumDiv10, kDecimal, true))
        return 0;
    return number;
}

}  // namespace

bool isTestingTimeOffsetEnabled() {
    static const bool enabled = testingNumber(kSwitchValue) != 0;
    return enabled;
}

STimeInterval testingTimeOffset() {
    int64_t seconds = testingNumber(kOffsetValue);
    // An offset whose milliseconds do not fit in 64 bits would wrap: it is refused.
    if (seconds > INT64_MAX / kMillisecondsPerSecond ||
        seconds < INT64_MIN / kMillisecondsPerSecond)
        return STimeInterval();
    return STimeInterval(seconds * kMillisecondsPerSecond);
}

}  // namespace MorlibKQ500::internal
