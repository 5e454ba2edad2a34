// SDateTime.h - one instant in UTC as a date and a time of day: made from a zone's local wall
// time or from the clock, moved by intervals, compared, and written through a pattern.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"
#include "morlib/SDate.h"
#include "morlib/STime.h"
#include "morlib/STimeInterval.h"
#include "platform/Clock.h"

namespace MorlibKQ500 {

class STimeZone;

class SDateTime {
  public:
    // Both parts invalid.
    constexpr SDateTime() noexcept = default;
    constexpr SDateTime(const SDate& date, const STime& time) noexcept
        : m_date(date), m_time(time) {}
    // The date from its parts, the time as raw milliseconds (no zone).
    SDateTime(int16_t year, uint8_t month, uint8_t day, int32_t milliseconds);
    // A local wall time of `zone` made UTC with the zone's offset at that wall time. Each part
    // that does not validate is invalid (a bad time is reported "false").
    SDateTime(int16_t year, uint8_t month, uint8_t day, uint32_t hour, uint32_t minute,
              uint32_t second, uint32_t milliseconds, const STimeZone& zone);
    // The same from a record; null gives both parts invalid.
    SDateTime(const platform::SystemTime* time, const STimeZone& zone);

    // The current time in UTC: the clock, shifted by the registry's testing offset when the
    // testing clock is switched on.
    static SDateTime now();

    constexpr const SDate& getDate() const { return m_date; }
    constexpr const STime& getTime() const { return m_time; }

    // The date moves by the whole days; a valid time moves by the rest and wraps, and a wrap
    // moves a valid date one day further the same way.
    SDateTime& operator+=(const STimeInterval& interval);
    SDateTime& operator-=(const STimeInterval& interval);
    SDateTime operator+(const STimeInterval& interval) const {
        SDateTime moved = *this;
        return moved += interval;
    }
    SDateTime operator-(const STimeInterval& interval) const {
        SDateTime moved = *this;
        return moved -= interval;
    }

    // By date, then by time, as signed numbers (an invalid part is the lowest).
    bool operator<(const SDateTime& other) const;
    bool operator>(const SDateTime& other) const { return other < *this; }
    bool operator>=(const SDateTime& other) const { return !(*this < other); }
    bool operator<=(const SDateTime& other) const { return !(other < *this); }
    constexpr bool operator==(const SDateTime&) const = default;

    // The text of `pattern` (letters d M y g H h m s S t; quoted runs copied as they stand) for
    // this instant's local wall time in `zone`.
    SAnsiString format(const SAnsiString& pattern, const STimeZone& zone) const;

  private:
    // Moves by `days` and `rest` (less than a day, either sign).
    void move(int64_t days, int32_t rest);

    SDate m_date;
    STime m_time;
};

// 1970-01-01 00:00:00.000 UTC.
inline constexpr SDateTime g_epoch{SDate::fromDayNumber(kEpochDayNumber), STime(0)};

}  // namespace MorlibKQ500
