// SDate.cpp - a calendar day: validation of its parts, the parts back, the day of the week and
// whole-day arithmetic.
#include "morlib/SDate.h"

#include "DateArithmetic.h"
#include "morlib/Assert.h"

namespace MorlibKQ500 {
namespace {

constexpr int kDaysPerWeek = 7;
// (day number + 2) mod 7 is the weekday: 1970-01-01, day 2440587, was a Thursday (4).
constexpr int kWeekdayShift = 2;

}  // namespace

SDate::SDate(int16_t year, uint8_t month, uint8_t day) {
    int length = daysInMonth(year, month);
    if (length == 0) return;
    if (day == kLastDayOfMonth) day = static_cast<uint8_t>(length);
    if (day < 1 || day > length) return;
    m_dayNumber = julianDayFromYMD(year, month, day);
}

void SDate::getYMD(int& year, int& month, int& day) const {
    MORLIB_ASSERT(isValid());
    ymdFromJulianDay(m_dayNumber, year, month, day);
}

int SDate::year() const {
    int year, month, day;
    getYMD(year, month, day);
    return year;
}

int SDate::month() const {
    int year, month, day;
    getYMD(year, month, day);
    return month;
}

int SDate::day() const {
    int year, month, day;
    getYMD(year, month, day);
    return day;
}

int SDate::dayOfWeek() const {
    MORLIB_ASSERT(isValid());
    int64_t weekday = (int64_t{m_dayNumber} + kWeekdayShift) % kDaysPerWeek;
    return static_cast<int>(weekday < 0 ? weekday + kDaysPerWeek : weekday);
}

SDate& SDate::operator+=(const STimeInterval& interval) {
    if (isValid()) m_dayNumber = internal::moveDayNumber(m_dayNumber, interval.wholeDays());
    return *this;
}

SDate& SDate::operator-=(const STimeInterval& interval) {
    if (isValid()) m_dayNumber = internal::moveDayNumber(m_dayNumber, -interval.wholeDays());
    return *this;
}

}  // namespace MorlibKQ500
