// STime.cpp - a time of day in UTC: made from a zone's local time, read back in a zone, moved
// within the day.
#include "morlib/STime.h"

#include "DateArithmetic.h"
#include "morlib/Assert.h"
#include "morlib/STimeZone.h"

namespace MorlibKQ500 {
namespace {

// A time is kept as milliseconds of the UTC day: construction adds the zone's offset to the local
// time, and reading hours or minutes subtracts it again. Both directions ask the zone for its
// current offset, so a time made before a daylight change and read after it shows another hour.
// Seconds and milliseconds need no zone and come straight from the stored value.
constexpr uint32_t kHoursPerDay = 24;
constexpr uint32_t kMinutesPerHour = 60;
constexpr uint32_t kSecondsPerMinute = 60;

}  // namespace

STime::STime(uint32_t hour, uint32_t minute, uint32_t second, uint32_t milliseconds,
             const STimeZone& zone) {
    // A part out of range returns before m_milliseconds is assigned, so 24:00 is refused rather
    // than wrapped to 0:00.
    if (hour >= kHoursPerDay || minute >= kMinutesPerHour || second >= kSecondsPerMinute ||
        milliseconds >= kMillisecondsPerSecond) {
        MORLIB_ASSERT(false);
        return;
    }
    int64_t local = hour * kMillisecondsPerHour + minute * kMillisecondsPerMinute +
                    second * kMillisecondsPerSecond + milliseconds;
    // With an offset of 300 minutes, 23:30 local gives 102,600,000 ms, which is 16,200,000 past
    // the end of the day: 04:30 UTC.
    m_milliseconds = internal::wrapIntoDay(local + zone.getCurrentOffset().getMilliseconds());
}

int32_t STime::localMilliseconds(const STimeZone& zone) const {
    MORLIB_ASSERT(isValid());
    return internal::wrapIntoDay(int64_t{m_milliseconds} -
                                 zone.getCurrentOffset().getMilliseconds());
}

int STime::hour(const STimeZone& zone) const {
    return static_cast<int>(localMilliseconds(zone) / kMillisecondsPerHour);
}

int STime::minute(const STimeZone& zone) const {
    return static_cast<int>(localMilliseconds(zone) % kMillisecondsPerHour /
                            kMillisecondsPerMinute);
}

void STime::getHMS(const STimeZone& zone, int& hour, int& minute, int& second) const {
    int32_t local = localMilliseconds(zone);
    hour = static_cast<int>(local / kMillisecondsPerHour);
    minute = static_cast<int>(local % kMillisecondsPerHour / kMillisecondsPerMinute);
    // The parameter hides the method, hence this->. The UTC seconds serve here because zone
    // offsets are whole minutes.
    second = this->second();
}

int STime::second() const {
    MORLIB_ASSERT(isValid());
    return static_cast<int>(m_milliseconds % kMillisecondsPerMinute / kMillisecondsPerSecond);
}

int STime::milliseconds() const {
    MORLIB_ASSERT(isValid());
    return static_cast<int>(m_milliseconds % kMillisecondsPerSecond);
}

STime& STime::operator+=(const STimeInterval& interval) {
    int dayCarry;
    // An invalid time stays as it is. The carry is dropped, so crossing midnight leaves no trace.
    if (isValid())
        m_milliseconds = internal::moveWithinDay(m_milliseconds, interval.restOfDay(), dayCarry);
    return *this;
}

STime& STime::operator-=(const STimeInterval& interval) {
    int dayCarry;
    if (isValid())
        m_milliseconds = internal::moveWithinDay(m_milliseconds, -interval.restOfDay(), dayCarry);
    return *this;
}

}  // namespace MorlibKQ500
