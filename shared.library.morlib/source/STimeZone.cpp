// STimeZone.cpp - a zone's offset at an instant or a wall time: the daylight period of a year
// from the zone's rule, and the zone of the system's record.
#include "morlib/STimeZone.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "morlib/DayNumber.h"

namespace MorlibKQ500 {
namespace {

constexpr int kDaysPerWeek = 7;

// The local wall time at which `rule` falls in `year`, as a date-time of no zone.
SDateTime transitionInYear(int year, const STimeZoneRule& rule) {
    SDate first(static_cast<int16_t>(year), rule.month, 1);
    int firstWeekday = first.dayOfWeek();
    int toWeekday = ((rule.dayOfWeek - firstWeekday) % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek;
    int day = 1 + kDaysPerWeek * (rule.week - 1) + toWeekday;
    if (day > daysInMonthOfRule(rule.month)) day -= kDaysPerWeek;
    return SDateTime(static_cast<int16_t>(year), rule.month, static_cast<uint8_t>(day), rule.hour,
                     rule.minute, 0, 0, getUtcTimeZone());
}

// A transition date of the system record: a yearly rule when it has no year, else that date's
// week of the month and weekday.
STimeZoneRule ruleOfTransition(const platform::SystemTime& date) {
    STimeZoneRule rule;
    rule.month = static_cast<uint8_t>(date.month);
    rule.hour = static_cast<uint8_t>(date.hour);
    rule.minute = static_cast<uint8_t>(date.minute);
    if (date.year == 0) {
        rule.week = static_cast<uint8_t>(date.day);
        rule.dayOfWeek = static_cast<uint8_t>(date.dayOfWeek);
        return rule;
    }
    rule.week = static_cast<uint8_t>((date.day - 1) / kDaysPerWeek + 1);
    SDate exact(static_cast<int16_t>(date.year), rule.month, static_cast<uint8_t>(date.day));
    rule.dayOfWeek = static_cast<uint8_t>(exact.dayOfWeek());
    return rule;
}

// A name of the record in the current code page; one that fills its field is taken whole.
SAnsiString nameOfRecord(const char16_t (&name)[platform::kZoneNameCapacity]) {
    std::u16string terminated(name, std::find(std::begin(name), std::end(name), u'\0'));
    SAnsiString narrow;
    narrow.fromWide(terminated.c_str());
    return narrow;
}

}  // namespace

STimeZone::STimeZone(const SAnsiString& description) {
    if (!description.isEmpty()) {
        parseDescription(description.c_str());
        return;
    }
    platform::TimeZoneInformation record;
    if (platform::currentTimeZoneInformation(&record)) *this = fromSystemRecord(record);
}

STimeZone STimeZone::fromSystemRecord(const platform::TimeZoneInformation& record) {
    STimeZone zone;
    zone.m_standardName = nameOfRecord(record.standardName);
    zone.m_daylightName = nameOfRecord(record.daylightName);
    zone.m_bias = static_cast<int16_t>(record.bias + record.standardBias);
    zone.m_daylightBias = static_cast<int16_t>(record.bias + record.daylightBias);
    zone.m_hasDaylight = record.daylightDate.month != 0;
    if (zone.m_hasDaylight) {
        zone.m_startRule = ruleOfTransition(record.daylightDate);
        zone.m_endRule = ruleOfTransition(record.standardDate);
    }
    return zone;
}

STimeInterval STimeZone::getOffset(const SDateTime& dateTime, bool isUtc) const {
    if (hasNoOffset()) return STimeInterval();
    int32_t bias = isDaylightTime(dateTime, isUtc) ? m_daylightBias : m_bias;
    return STimeInterval::fromMinutes(bias);
}

STimeInterval STimeZone::getCurrentOffset() const {
    if (hasNoOffset()) return STimeInterval();
    return getOffset(SDateTime::now(), true);
}

bool STimeZone::isDaylightTime(const SDateTime& dateTime, bool isUtc) const {
    if (!m_hasDaylight) return false;
    int year = dateTime.getDate().year();
    // The start is a local standard time and the end a local daylight time; both are brought to
    // the time scale of `dateTime`.
    SDateTime start = transitionInYear(year, m_startRule);
    start += STimeInterval::fromMinutes(isUtc ? m_bias : m_bias - m_daylightBias);
    SDateTime end = transitionInYear(year, m_endRule);
    if (isUtc) end += STimeInterval::fromMinutes(m_daylightBias);
    if (start <= end) return start <= dateTime && dateTime < end;
    // Southern hemisphere: daylight time runs over the turn of the year.
    return !(end <= dateTime && dateTime < start);
}

}  // namespace MorlibKQ500
