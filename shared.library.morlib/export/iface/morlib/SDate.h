// SDate.h - a calendar day as its day number (DayNumber.h), with the invalid day, the parts of
// the date, the day of the week and whole-day arithmetic.
#pragma once

#include <compare>
#include <cstdint>

#include "morlib/DayNumber.h"
#include "morlib/SAnsiString.h"
#include "morlib/STimeInterval.h"

namespace MorlibKQ500 {

class SDate {
  public:
    static constexpr int32_t kInvalidValue = INT32_MIN;  // 0x80000000
    // The day value that stands for the month's last day (the character 'd').
    static constexpr uint8_t kLastDayOfMonth = 100;

    constexpr SDate() noexcept = default;
    // Valid when the month is 1-12 and the day lies in the month (or is kLastDayOfMonth);
    // anything else gives the invalid date.
    SDate(int16_t year, uint8_t month, uint8_t day);
    static constexpr SDate fromDayNumber(int32_t dayNumber) {
        SDate date;
        date.m_dayNumber = dayNumber;
        return date;
    }

    constexpr bool isValid() const { return m_dayNumber != kInvalidValue; }
    constexpr void makeInvalid() { m_dayNumber = kInvalidValue; }
    constexpr int32_t getDayNumber() const { return m_dayNumber; }

    // The parts of the date; the invalid date is reported and gives the parts of its number.
    void getYMD(int& year, int& month, int& day) const;
    int year() const;
    int month() const;
    int day() const;
    // 0 Sunday - 6 Saturday.
    int dayOfWeek() const;

    // Moves by the interval's whole days (cut toward zero); the invalid date stays invalid.
    SDate& operator+=(const STimeInterval& interval);
    SDate& operator-=(const STimeInterval& interval);

    constexpr auto operator<=>(const SDate&) const = default;

    // The date through the pattern formatter (SDateTime::format) at 00:00 in UTC.
    SAnsiString format(const SAnsiString& pattern) const;

  private:
    int32_t m_dayNumber = kInvalidValue;
};

inline constexpr SDate g_invalidDate{};

}  // namespace MorlibKQ500
