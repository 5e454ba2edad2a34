// DayNumber.cpp - the day-number arithmetic. Every conversion of a floating-point value to an
// integer truncates toward zero, as the formulas were laid down; the numbers are the ones the
// support library's own date arithmetic gives.
#include "DayNumber.h"

#include <cmath>

namespace {

// Turns calendar dates into day numbers and back, and times into seconds of the day.
// JulianDayFromDate checks a date and passes it to JulianDayCompute, which does the arithmetic
// unchecked. DateFromJulianDay reverses it, adding back the 1 by which a day number is below the
// Julian Day Number. Both directions must switch calendars at the same day, so the two Gregorian
// start constants change together.
constexpr int16_t kFirstYear = -4713;
constexpr int32_t kFirstGregorianYear = 1582;
constexpr int32_t kGregorianStart = 15821015;  // yyyymmdd of the first Gregorian day
constexpr int64_t kGregorianStartJulianDay = 2299161;
constexpr uint32_t kSecondsPerDay = 86400;

constexpr uint16_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int64_t truncated(double value) {
    return static_cast<int64_t>(std::trunc(value));
}

bool isLeapYear(int32_t year) {
    if (year >= kFirstGregorianYear) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return year % 4 == 0;
}

}  // namespace

uint32_t JulianDayFromDate(int16_t year, uint16_t month, uint16_t day) {
    if (year < kFirstYear) return kInvalidDayNumber;
    if (month < 1 || month > 12) return kInvalidDayNumber;
    const uint16_t monthLength = month == 2 && isLeapYear(year) ? 29 : kDaysInMonth[month - 1];
    if (day == 0 || day > monthLength) return kInvalidDayNumber;
    return JulianDayCompute(year, month, day);
}

uint32_t JulianDayCompute(int32_t year, int32_t month, int32_t day) {
    int64_t y = year < 0 ? year + 1 : year;
    int64_t m = month;
    if (m == 1 || m == 2) {
        // January and February count as months 13 and 14 of the year before, which puts the leap
        // day last. 2000-01-01 becomes y 1999, m 13, b -13: 730134 + 428 + 1 - 13 + 1720994 =
        // 2451544.
        y -= 1;
        m += 12;
    }
    int64_t b = 0;
    if (y * 10000 + m * 100 + day >= kGregorianStart) {
        const int64_t a = truncated(static_cast<double>(y) / 100);
        b = 2 - a + a / 4;
    }
    const int64_t dayNumber = truncated(static_cast<double>(y) * 365.25) +
                              truncated(static_cast<double>(m + 1) * 30.6001) + day + b + 1720994;
    return static_cast<uint32_t>(dayNumber);
}

CalendarDate DateFromJulianDay(uint32_t dayNumber) {
    if (dayNumber == 0 || dayNumber == kInvalidDayNumber) return {1900, 1, 1};
    int64_t j = static_cast<int64_t>(dayNumber) + 1;
    if (j >= kGregorianStartJulianDay) {
        const int64_t a = truncated((static_cast<double>(j) - 1867216.25) / 36524.25);
        j = j + 1 + a - a / 4;
    }
    // The shift is 366 smaller before year 1 because there is no year 0: day number 1721422 gives
    // j 1721423 and reads as 31 December of year -1.
    const int64_t k = j > 1721423 ? j + 1524 : j + 1158;
    const int64_t c = truncated((static_cast<double>(k) - 122.1) / 365.25);
    const int64_t d = truncated(static_cast<double>(c) * 365.25);
    const int64_t e = truncated(static_cast<double>(k - d) / 30.6001);
    const int64_t day = k - d - truncated(static_cast<double>(e) * 30.6001);
    const int64_t month = e < 14 ? e - 1 : e - 13;
    const int64_t year = month > 2 ? c - 4716 : c - 4715;
    return {static_cast<int32_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day)};
}

uint32_t SecondsOfDay(uint16_t hour, uint16_t minute, uint16_t second) {
    // The largest arguments give 239923635, which fits 32 bits; 25:00:00 wraps to 3600.
    const uint32_t seconds = uint32_t{hour} * 3600 + uint32_t{minute} * 60 + second;
    return seconds % kSecondsPerDay;
}
