// SDateTime.cpp - an instant in UTC: made from a local wall time or the clock, moved by
// intervals and compared.
#include "morlib/SDateTime.h"

#include "DateArithmetic.h"
#include "TestingClock.h"
#include "morlib/STimeZone.h"

namespace MorlibKQ500 {

// No zone is applied: the parts are taken as UTC already.
SDateTime::SDateTime(int16_t year, uint8_t month, uint8_t day, int32_t milliseconds)
    : m_date(year, month, day), m_time(milliseconds) {}

// The wall time is first stored as if it were UTC, because getOffset needs a filled date and time
// to look at; the offset is then added. With an offset of five hours, 20:00 becomes 01:00 on the
// next day, the carry being made in move.
SDateTime::SDateTime(int16_t year, uint8_t month, uint8_t day, uint32_t hour, uint32_t minute,
                     uint32_t second, uint32_t milliseconds, const STimeZone& zone)
    : m_date(year, month, day), m_time(hour, minute, second, milliseconds, getUtcTimeZone()) {
    *this += zone.getOffset(*this, false);
}

SDateTime::SDateTime(const platform::SystemTime* time, const STimeZone& zone) {
    if (time == nullptr) return;
    *this = SDateTime(static_cast<int16_t>(time->year), static_cast<uint8_t>(time->month),
                      static_cast<uint8_t>(time->day), time->hour, time->minute, time->second,
                      time->milliseconds, zone);
}

SDateTime SDateTime::now() {
    int64_t utc = platform::currentUtcMilliseconds();
    int64_t days = utc / kMillisecondsPerDay;
    int32_t time = internal::wrapIntoDay(utc);
    // Division truncates toward zero: utc = -1 gives day 0 and must be put back to -1, while
    // exactly one day before the epoch already divides to -1 with no time left over.
    if (utc < 0 && time != 0) --days;  // the day before the epoch
    SDateTime current(SDate::fromDayNumber(internal::moveDayNumber(kEpochDayNumber, days)),
                      STime(time));
    if (internal::isTestingTimeOffsetEnabled()) current += internal::testingTimeOffset();
    return current;
}

// Date and time move independently, so an invalid one stays as it is while the other still moves.
// Adding one day and two hours to 23:00 moves the date once for the day and again for the carry,
// ending at 01:00.
void SDateTime::move(int64_t days, int32_t rest) {
    bool dateWasValid = m_date.isValid();
    if (dateWasValid)
        m_date = SDate::fromDayNumber(internal::moveDayNumber(m_date.getDayNumber(), days));
    if (!m_time.isValid()) return;
    int dayCarry;
    m_time = STime(internal::moveWithinDay(m_time.getMilliseconds(), rest, dayCarry));
    if (dateWasValid && dayCarry != 0)
        m_date = SDate::fromDayNumber(internal::moveDayNumber(m_date.getDayNumber(), dayCarry));
}

SDateTime& SDateTime::operator+=(const STimeInterval& interval) {
    move(interval.wholeDays(), interval.restOfDay());
    return *this;
}

SDateTime& SDateTime::operator-=(const STimeInterval& interval) {
    // Both parts change sign together, so going back two hours from 01:00 carries -1 day.
    move(-interval.wholeDays(), -interval.restOfDay());
    return *this;
}

bool SDateTime::operator<(const SDateTime& other) const {
    // The time of day decides only between equal days.
    if (m_date.getDayNumber() != other.m_date.getDayNumber())
        return m_date.getDayNumber() < other.m_date.getDayNumber();
    return m_time.getMilliseconds() < other.m_time.getMilliseconds();
}

}  // namespace MorlibKQ500
