// STimeInterval.h - a signed span of time in milliseconds, and the split into whole days and the
// rest of a day that the date and time arithmetic uses.
#pragma once

#include <cstdint>

namespace MorlibKQ500 {

inline constexpr int64_t kMillisecondsPerSecond = 1000;
inline constexpr int64_t kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
inline constexpr int64_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
inline constexpr int64_t kMillisecondsPerDay = 24 * kMillisecondsPerHour;

class STimeInterval {
  public:
    constexpr STimeInterval() noexcept = default;
    constexpr explicit STimeInterval(int64_t milliseconds) noexcept
        : m_milliseconds(milliseconds) {}
    // The sum of the parts; they should all be >= 0 or all <= 0 (a mix is reported and summed
    // all the same).
    STimeInterval(int32_t days, int32_t hours, int32_t minutes, int32_t seconds,
                  int32_t milliseconds);

    static STimeInterval fromMinutes(int32_t minutes) { return STimeInterval(0, 0, minutes, 0, 0); }

    constexpr int64_t getMilliseconds() const { return m_milliseconds; }
    // Whole days, cut toward zero, and the rest (with the sign of the interval).
    constexpr int64_t wholeDays() const { return m_milliseconds / kMillisecondsPerDay; }
    constexpr int32_t restOfDay() const {
        return static_cast<int32_t>(m_milliseconds % kMillisecondsPerDay);
    }

    constexpr bool operator==(const STimeInterval&) const = default;

  private:
    int64_t m_milliseconds = 0;
};

}  // namespace MorlibKQ500
