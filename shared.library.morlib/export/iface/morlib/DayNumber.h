// DayNumber.h - the day-number calendar under the date types: day numbers from year, month and
// day and back (Julian calendar before 1582-10-15, Gregorian from then), leap years, month lengths.
#pragma once

#include <cstdint>

namespace MorlibKQ500 {

// The day number of 1970-01-01; for dates from 0001-01-01 on a day number is the astronomical
// Julian Day Number minus 1.
inline constexpr int32_t kEpochDayNumber = 2440587;
// The first day of the Gregorian calendar, 1582-10-15, written as (year x 100 + month) x 100 +
// day with the year starting in March.
inline constexpr int32_t kGregorianStartStamp = 15821015;
inline constexpr int32_t kDayNumberBase = 1720994;

// The day number of a date. There is no year 0: year -1 is the year before 1. Dates before 1 AD
// follow the same steps, their quotients cut toward zero.
constexpr int32_t julianDayFromYMD(int year, int month, int day) {
    int y = year < 0 ? year + 1 : year;
    int m = month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    int gregorianShift = 0;
    if ((y * 100 + m) * 100 + day >= kGregorianStartStamp) {
        int century = y / 100;
        gregorianShift = 2 - century + century / 4;
    }
    return y / 4 + day + 365 * y + static_cast<int>(30.6001 * (m + 1)) + gregorianShift +
           kDayNumberBase;
}

static_assert(julianDayFromYMD(1970, 1, 1) == kEpochDayNumber);

// The year, month and day of a day number (the years before 1 counted -1, -2, ...).
void ymdFromJulianDay(int32_t dayNumber, int& year, int& month, int& day);

// Leap years: every fourth year before 1582 (the remainder taking the year's sign), the
// Gregorian rule from 1582 on.
bool isLeapYear(int year);

// Days of `month` (1-12) in `year`, February 29 in leap years; 0 for a month outside 1-12.
int daysInMonth(int year, int month);

// Days of `month` (1-12) with February always 28, as the daylight-saving rules count them; 0 for
// a month outside 1-12.
int daysInMonthOfRule(int month);

}  // namespace MorlibKQ500
