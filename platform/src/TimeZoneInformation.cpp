// TimeZoneInformation.cpp - the record of the current zone: offsets, long names and the yearly
// daylight-saving rule in effect now, read from ICU's time-zone data.
#include <unicode/basictz.h>
#include <unicode/dtrule.h>
#include <unicode/locid.h>
#include <unicode/tzrule.h>

#include <cstring>
#include <memory>

#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "platform/WideFormat.h"

namespace platform {
namespace {

constexpr int32_t kMillisecondsPerMinute = 60000;
constexpr int32_t kMillisecondsPerHour = 3600000;
constexpr uint16_t kLastWeekOfMonth = 5;

// The minutes to add to local time to reach UTC, for an offset ICU gives as local minus UTC.
int32_t biasOf(int32_t offsetMilliseconds) {
    return -(offsetMilliseconds / kMillisecondsPerMinute);
}

void copyName(char16_t* out, const icu::UnicodeString& name) {
    std::u16string text(name.getBuffer(), static_cast<size_t>(name.length()));
    formatWide(out, kZoneNameCapacity, 0, u"%s", text.c_str());
}

// ICU gives the rules near an instant as weekday-in-month rules in local wall time (the time
// that holds just before the transition), which is the yearly form of a transition date.
SystemTime transitionDate(const icu::AnnualTimeZoneRule& rule) {
    const icu::DateTimeRule* when = rule.getRule();
    int32_t week = when->getRuleWeekInMonth();
    int32_t millisecondsInDay = when->getRuleMillisInDay();
    SystemTime date{};
    date.month = static_cast<uint16_t>(when->getRuleMonth() + 1);
    date.day = week >= 1 && week < kLastWeekOfMonth ? static_cast<uint16_t>(week)
                                                    : kLastWeekOfMonth;  // -1: the last
    date.dayOfWeek = static_cast<uint16_t>(when->getRuleDayOfWeek() - UCAL_SUNDAY);
    date.hour = static_cast<uint16_t>(millisecondsInDay / kMillisecondsPerHour % 24);
    date.minute =
        static_cast<uint16_t>(millisecondsInDay % kMillisecondsPerHour / kMillisecondsPerMinute);
    return date;
}

void fillRules(const icu::BasicTimeZone& zone, UDate now, TimeZoneInformation& info) {
    icu::InitialTimeZoneRule* initial = nullptr;
    icu::AnnualTimeZoneRule* standard = nullptr;
    icu::AnnualTimeZoneRule* daylight = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    zone.getSimpleRulesNear(now, initial, standard, daylight, status);
    std::unique_ptr<icu::InitialTimeZoneRule> ownInitial(initial);
    std::unique_ptr<icu::AnnualTimeZoneRule> ownStandard(standard);
    std::unique_ptr<icu::AnnualTimeZoneRule> ownDaylight(daylight);
    if (U_SUCCESS(status) && standard != nullptr && daylight != nullptr) {
        info.bias = biasOf(standard->getRawOffset());
        info.standardBias = biasOf(standard->getDSTSavings());
        info.daylightBias = biasOf(daylight->getDSTSavings());
        info.standardDate = transitionDate(*standard);
        info.daylightDate = transitionDate(*daylight);
        return;
    }
    // No yearly rule now: the offset that holds at this instant, all year.
    int32_t rawOffset = 0;
    int32_t daylightOffset = 0;
    status = U_ZERO_ERROR;
    zone.getOffset(now, false, rawOffset, daylightOffset, status);
    info.bias = U_SUCCESS(status) ? biasOf(rawOffset + daylightOffset) : 0;
}

}  // namespace

bool currentTimeZoneInformation(TimeZoneInformation* info) {
    if (info == nullptr) return false;
    std::memset(info, 0, sizeof *info);
    std::string id = currentTimeZoneId();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
        icu::StringPiece(id.data(), static_cast<int32_t>(id.size())))));
    if (zone == nullptr) return true;  // no memory for ICU: GMT
    icu::UnicodeString name;
    copyName(info->standardName,
             zone->getDisplayName(false, icu::TimeZone::LONG, icu::Locale::getUS(), name));
    copyName(info->daylightName,
             zone->getDisplayName(true, icu::TimeZone::LONG, icu::Locale::getUS(), name));
    auto now = static_cast<UDate>(currentUtcMilliseconds());
    if (auto* rules = dynamic_cast<const icu::BasicTimeZone*>(zone.get()))
        fillRules(*rules, now, *info);
    else
        info->bias = biasOf(zone->getRawOffset());
    return true;
}

}  // namespace platform
