// DayNumber.h - the day numbers and seconds of the day in which dates cross between the legacy
// driver and the driver interface. A day number is the astronomical Julian Day Number minus 1
// (2000-01-01 is 2451544); dates before 1582-10-15 are Julian, later ones Gregorian; years are
// historical (no year 0, year -1 precedes year 1).
#pragma once

#include <cstdint>

// Marks an invalid date.
inline constexpr uint32_t kInvalidDayNumber = 0xFFFFFFFFu;

struct CalendarDate {
    int32_t year;
    uint16_t month;  // 1 to 12
    uint16_t day;    // 1 to 31
};

// The day number of a date, or kInvalidDayNumber for a year below -4713, a month outside 1 to 12,
// or a day outside the month (February has 29 days in a leap year: before 1582 every fourth year,
// from 1582 on the Gregorian rule).
uint32_t JulianDayFromDate(int16_t year, uint16_t month, uint16_t day);

// The day number of a date without checking it.
uint32_t JulianDayCompute(int32_t year, int32_t month, int32_t day);

// The date of a day number; 0 and kInvalidDayNumber read as 1900-01-01.
CalendarDate DateFromJulianDay(uint32_t dayNumber);

// Seconds since midnight, wrapped into one day: 24:00:00 is 0.
uint32_t SecondsOfDay(uint16_t hour, uint16_t minute, uint16_t second);
