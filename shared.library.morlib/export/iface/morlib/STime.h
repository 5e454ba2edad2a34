// STime.h - a time of day in UTC as milliseconds since midnight, with the invalid time, the
// local hour and minute in a zone, and arithmetic that wraps within the day.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"
#include "morlib/STimeInterval.h"

namespace MorlibKQ500 {

class STimeZone;

class STime {
  public:
    static constexpr int32_t kInvalidValue = INT32_MIN;  // 0x80000000

    constexpr STime() noexcept = default;
    // The raw value, no zone.
    constexpr explicit STime(int32_t milliseconds) noexcept : m_milliseconds(milliseconds) {}
    // A local time of `zone` at the current moment, made UTC; the invalid time (reported
    // "false") unless hour < 24, minute < 60, second < 60 and milliseconds < 1000.
    STime(uint32_t hour, uint32_t minute, uint32_t second, uint32_t milliseconds,
          const STimeZone& zone);

    constexpr bool isValid() const { return m_milliseconds != kInvalidValue; }
    constexpr void makeInvalid() { m_milliseconds = kInvalidValue; }
    constexpr int32_t getMilliseconds() const { return m_milliseconds; }

    // The local time in `zone` at the current moment. The second and the milliseconds are
    // the stored value's (zones differ by whole minutes). Invalid times are reported.
    int hour(const STimeZone& zone) const;
    int minute(const STimeZone& zone) const;
    void getHMS(const STimeZone& zone, int& hour, int& minute, int& second) const;
    int second() const;
    int milliseconds() const;

    // Moves by the interval's rest of a day (its whole days are dropped), wrapping within the
    // day; the invalid time stays invalid.
    STime& operator+=(const STimeInterval& interval);
    STime& operator-=(const STimeInterval& interval);
    STime operator-(const STimeInterval& interval) const {
        STime moved = *this;
        return moved -= interval;
    }

    constexpr bool operator==(const STime&) const = default;

    // This time on today's local date through the pattern formatter (SDateTime::format).
    SAnsiString format(const SAnsiString& pattern, const STimeZone& zone) const;

  private:
    // Milliseconds since local midnight in `zone` at the current moment.
    int32_t localMilliseconds(const STimeZone& zone) const;

    int32_t m_milliseconds = kInvalidValue;
};

inline constexpr STime g_invalidTime{};

}  // namespace MorlibKQ500
