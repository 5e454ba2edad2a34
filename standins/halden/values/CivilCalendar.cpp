// CivilCalendar.cpp - day counts of the proleptic Gregorian calendar, by the usual era arithmetic
// (400-year eras of 146097 days), shifted to the 1900-01-01 epoch.
#include "CivilCalendar.h"

namespace halden {
namespace {

// 1900-01-01 counted from 0000-03-01, the origin of the era arithmetic below.
constexpr int64_t kEpochFromEraOrigin = 693901;

// 2000 is a leap year, 1900 is not.
bool isLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

// The month indexes the table unchecked, so callers must keep it within 1 to 12.
int32_t daysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Years run from March here, which puts the leap day at the end. 1900-01-01 falls in year 1899:
// era 4, year 299 of it, day 306 of that year, so 584388 + 109513 - 693901 = 0.
int64_t daysFromCivil(const CivilDate& date) {
    int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates toward zero; taking off 399 first makes it round down, so year -1 lands
    // in era -1.
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t monthFromMarch = (date.month + 9) % 12;
    int64_t dayOfEraYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfEraYear;
    return era * 146097 + dayOfEra - kEpochFromEraOrigin;
}

CivilDate civilFromDays(int64_t days) {
    int64_t z = days + kEpochFromEraOrigin;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters only on day 146096,
    // the era's final one: 145999 / 365 gives 399, where 146000 would give 400.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfEraYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthFromMarch = (5 * dayOfEraYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<int32_t>(dayOfEraYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month =
        static_cast<int32_t>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February belong to the March-based year before, so they get one added back.
    date.year = static_cast<int32_t>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

// The month is tested first because daysInMonth needs it in range.
bool isValidCivilDate(const CivilDate& date) {
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
    return date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

bool isValidDayCount(int64_t days) {
    return days >= daysFromCivil({1, 1, 1}) && days <= daysFromCivil({9999, 12, 31});
}

int32_t dayOfWeek(int64_t days) {
    // 1900-01-01 was a Monday.
    int64_t weekday = (days + 1) % 7;
    // The remainder is negative for earlier dates: day -2 gives -1, which becomes 6, a Saturday.
    return static_cast<int32_t>(weekday < 0 ? weekday + 7 : weekday);
}

int32_t dayOfYear(const CivilDate& date) {
    return static_cast<int32_t>(daysFromCivil(date) - daysFromCivil({date.year, 1, 1}) + 1);
}

}  // namespace halden
