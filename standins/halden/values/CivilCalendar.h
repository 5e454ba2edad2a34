// CivilCalendar.h - proleptic Gregorian dates as day counts from 1900-01-01, the epoch of the
// stored date-time formats, and the parts a date-time is taken apart into.
#pragma once

#include <cstdint>

namespace halden {

struct CivilDate {
    int32_t year = 1900;
    int32_t month = 1;  // 1 to 12
    int32_t day = 1;    // 1 to 31
};

// Days from 1900-01-01 to the date (negative before it). The date is not checked.
int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(int64_t days);

// True when year, month and day name a real day of years 1 to 9999.
bool isValidCivilDate(const CivilDate& date);
// True when the day count is a day of years 1 to 9999.
bool isValidDayCount(int64_t days);
int32_t daysInMonth(int32_t year, int32_t month);  // month 1 to 12

int32_t dayOfWeek(int64_t days);           // 0 Sunday to 6 Saturday
int32_t dayOfYear(const CivilDate& date);  // 1 to 366

inline constexpr uint32_t kMillisecondsPerSecond = 1000u;
inline constexpr uint32_t kMillisecondsPerMinute = 60u * kMillisecondsPerSecond;
inline constexpr uint32_t kMillisecondsPerHour = 60u * kMillisecondsPerMinute;
inline constexpr uint32_t kMillisecondsPerDay = 24u * kMillisecondsPerHour;

}  // namespace halden
