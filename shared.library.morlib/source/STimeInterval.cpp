// STimeInterval.cpp - an interval from days, hours, minutes, seconds and milliseconds.
#include "morlib/STimeInterval.h"

#include "morlib/Assert.h"

namespace MorlibKQ500 {

// Adds five parts into one signed count of milliseconds, each widened to 64 bits before it is
// multiplied: 25 days are already 2,160,000,000 ms, more than 32 signed bits hold.
STimeInterval::STimeInterval(int32_t nDays, int32_t nHours, int32_t nMinutes, int32_t nSeconds,
                             int32_t nMilliseconds)
    : m_milliseconds(int64_t{nDays} * kMillisecondsPerDay + int64_t{nHours} * kMillisecondsPerHour +
                     int64_t{nMinutes} * kMillisecondsPerMinute +
                     int64_t{nSeconds} * kMillisecondsPerSecond + nMilliseconds) {
    // Zero goes with either sign; 1 day with -1 hour trips the assertion.
    MORLIB_ASSERT(((nDays >= 0) && (nHours >= 0) && (nMinutes >= 0) && (nSeconds >= 0) &&
                   (nMilliseconds >= 0)) ||
                  ((nDays <= 0) && (nHours <= 0) && (nMinutes <= 0) && (nSeconds <= 0) &&
                   (nMilliseconds <= 0)));
}

}  // namespace MorlibKQ500
