// DateArithmetic.h - the wrapping steps shared by the date and time types: day numbers moved in
// 32-bit arithmetic and milliseconds folded into one day.
#pragma once

#include <cstdint>

#include "morlib/STimeInterval.h"

namespace MorlibKQ500::internal {

// The day number moved by `days`, wrapping as 32-bit arithmetic does.
inline int32_t moveDayNumber(int32_t dayNumber, int64_t days) {
    return static_cast<int32_t>(static_cast<uint32_t>(dayNumber) + static_cast<uint32_t>(days));
}

// Milliseconds folded into 0 to one day less 1 ms.
inline int32_t wrapIntoDay(int64_t milliseconds) {
    int64_t rest = milliseconds % kMillisecondsPerDay;
    return static_cast<int32_t>(rest < 0 ? rest + kMillisecondsPerDay : rest);
}

// `milliseconds` (within one day) moved by `delta` (less than a day either way) and brought back
// into the day by one day at most; `dayCarry` gets -1, 0 or 1, the day the result moved into.
inline int32_t moveWithinDay(int32_t milliseconds, int32_t delta, int& dayCarry) {
    int64_t moved = int64_t{milliseconds} + delta;
    dayCarry = 0;
    if (moved < 0) {
        moved += kMillisecondsPerDay;
        dayCarry = -1;
    } else if (moved >= kMillisecondsPerDay) {
        moved -= kMillisecondsPerDay;
        dayCarry = 1;
    }
    return static_cast<int32_t>(moved);
}

}  // namespace MorlibKQ500::internal
