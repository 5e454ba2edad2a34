// STimeZone.h - a time zone: a standard offset and an optional yearly daylight-saving period,
// made from a description text or from the system's zone; and the process's local and UTC zones.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"
#include "morlib/SDateTime.h"
#include "morlib/STimeInterval.h"
#include "platform/TimeZone.h"

namespace MorlibKQ500 {

// A yearly transition: the weekday `dayOfWeek` (0 Sunday) of week `week` (1-4, 5 the last such
// weekday) of `month`, at `hour`:`minute` local wall time.
struct STimeZoneRule {
    uint8_t month = 0;
    uint8_t week = 0;
    uint8_t dayOfWeek = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    constexpr bool operator==(const STimeZoneRule&) const = default;
};

// Second Sunday of March and first Sunday of November, at 02:00: the rule of a description
// that names a daylight period without giving its rule.
inline constexpr STimeZoneRule kDefaultDaylightStart{3, 2, 0, 2, 0};
inline constexpr STimeZoneRule kDefaultDaylightEnd{11, 1, 0, 2, 0};

class STimeZone {
  public:
    // The empty text is the system's zone. Any other text describes a zone:
    //   name,bias[,daylight name[,daylight bias difference][;rules]]
    // with biases in minutes (UTC = local + bias); the daylight bias is the bias plus the
    // difference (-60 when it is left out); the rules are "month week weekday[/hour minute]"
    // twice (start, then end), each number after one separator character of any kind, 02:00 when
    // the time is left out; without rules the default rule above. A text without ',' is a name
    // alone: bias 0, no daylight period.
    explicit STimeZone(const SAnsiString& description);

    // The zone of a system record: biases of the two periods, names in the current code page,
    // and the rule from the two transition dates (see platform/TimeZone.h).
    static STimeZone fromSystemRecord(const platform::TimeZoneInformation& record);

    const SAnsiString& getStandardName() const { return m_standardName; }
    const SAnsiString& getDaylightName() const { return m_daylightName; }
    int16_t getBias() const { return m_bias; }
    int16_t getDaylightBias() const { return m_daylightBias; }
    bool hasDaylight() const { return m_hasDaylight; }
    const STimeZoneRule& getStartRule() const { return m_startRule; }
    const STimeZoneRule& getEndRule() const { return m_endRule; }

    // What to add to a local time to reach UTC: the daylight bias in daylight time, else the
    // bias. `isUtc` says whether `dateTime` is a UTC instant or a local wall time.
    STimeInterval getOffset(const SDateTime& dateTime, bool isUtc) const;
    // The offset at the current moment.
    STimeInterval getCurrentOffset() const;
    bool isDaylightTime(const SDateTime& dateTime, bool isUtc) const;

  private:
    STimeZone() = default;
    bool hasNoOffset() const { return m_bias == 0 && !m_hasDaylight; }
    void parseDescription(const char* text);

    SAnsiString m_standardName;
    int16_t m_bias = 0;
    SAnsiString m_daylightName;
    int16_t m_daylightBias = 0;
    bool m_hasDaylight = false;
    STimeZoneRule m_startRule;
    STimeZoneRule m_endRule;
};

// The process's zones, each made on first use and kept to the end of the process: the system's
// zone as it stood then, and "UTC,0".
const STimeZone& getLocalTimeZone();
const STimeZone& getUtcTimeZone();

}  // namespace MorlibKQ500
