// DayNumber.cpp - year, month and day from a day number, leap years and month lengths.
#include "morlib/DayNumber.h"

#include <cstdint>

namespace MorlibKQ500 {
namespace {

constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kGregorianCalendarYear = 1582;
// Julian Day Numbers (day number + 1) of the first Gregorian day and of 0001-01-01.
constexpr int64_t kFirstGregorianJulianDay = 2299161;
constexpr int64_t kFirstDayOfYearOne = 1721424;

int64_t cut(double value) {
    return static_cast<int64_t>(value);
}

}  // namespace

void ymdFromJulianDay(int32_t dayNumber, int& year, int& month, int& day) {
    int64_t z = int64_t{dayNumber} + 1;
    int64_t a = z;
    if (z >= kFirstGregorianJulianDay) {
        int64_t alpha = cut((static_cast<double>(z) - 1867216.25) / 36524.25);
        a = z + 1 + alpha - alpha / 4;
    }
    // Before 0001-01-01 one year less, so that the year before 1 is -1.
    int64_t b = a < kFirstDayOfYearOne ? a + 1158 : a + 1524;
    int64_t c = cut((static_cast<double>(b) - 122.1) / 365.25);
    int64_t d = cut(static_cast<double>(c) * 365.25);
    int64_t e = cut(static_cast<double>(b - d) / 30.6001);
    day = static_cast<int>(b - d - cut(static_cast<double>(e) * 30.6001));
    month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
}

bool isLeapYear(int year) {
    if (year < kGregorianCalendarYear) return year % 4 == 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    if (month == 2 && isLeapYear(year)) return 29;
    return daysInMonthOfRule(month);
}

int daysInMonthOfRule(int month) {
    if (month < 1 || month > 12) return 0;
    return kDaysInMonth[month - 1];
}

}  // namespace MorlibKQ500
