// DayNumberTest.cpp - day numbers of dates across the calendar switch, the checks of a date, the
// inverse, and the seconds of a day.
#include "n3v/DayNumber.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Months count from 1 here, unlike the HalDateRecord of the column readers, where January is 0.
struct DayCase {
    int16_t year;
    uint16_t month, day;
    uint32_t expected;
};

// The numbers are one below the usual Julian day number, which is 2451545 for 2000-01-01. 4 and 15
// October 1582 are neighbours, and so are -1-12-31 and 1-01-01, as there is no year 0. Leap years
// before the switch follow the Julian rule, so 1500-02-29 exists and 1900-02-29 does not.
const DayCase kDays[] = {
    {2000, 1, 1, 2451544},
    {1582, 10, 15, 2299160},
    {1582, 10, 4, 2299159},
    {2024, 2, 29, 2460369},
    {1500, 2, 29, 2268991},
    {1899, 12, 31, 2415019},
    {1900, 1, 1, 2415020},
    {1, 1, 1, 1721423},
    {-1, 12, 31, 1721422},
    {-4, 2, 29, 1720021},
    {2023, 12, 31, 2460309},
    {9999, 12, 31, 5373483},
    {1900, 2, 29, kInvalidDayNumber},
    {2023, 13, 1, kInvalidDayNumber},
    {2023, 0, 1, kInvalidDayNumber},
    {2023, 4, 31, kInvalidDayNumber},
    {2023, 4, 0, kInvalidDayNumber},
    {2023, 2, 29, kInvalidDayNumber},
    {-1, 2, 29, kInvalidDayNumber},
    {-4714, 12, 31, kInvalidDayNumber},
};

}  // namespace

TEST(DayNumber, MatchesTheCalendarAndRefusesDatesThatDoNotExist) {
    for (const auto& c : kDays)
        EXPECT_EQ(JulianDayFromDate(c.year, c.month, c.day), c.expected)
            << c.year << '-' << c.month << '-' << c.day;
}

TEST(DayNumber, DateOfADayNumberIsTheInverse) {
    for (const auto& c : kDays) {
        // Refused dates have no number to turn back, and the inverse is checked from year 1 on
        // only.
        if (c.expected == kInvalidDayNumber || c.year < 1) continue;
        const CalendarDate date = DateFromJulianDay(c.expected);
        EXPECT_EQ(date.year, c.year) << c.expected;
        EXPECT_EQ(date.month, c.month) << c.expected;
        EXPECT_EQ(date.day, c.day) << c.expected;
    }
}

TEST(DayNumber, NoneAndZeroReadAsTheFirstDayOf1900) {
    for (uint32_t none : {0u, kInvalidDayNumber}) {
        const CalendarDate date = DateFromJulianDay(none);
        EXPECT_EQ(date.year, 1900);
        EXPECT_EQ(date.month, 1);
        EXPECT_EQ(date.day, 1);
    }
}

// Every day from 0001-01-01 to 9999-12-31 has its own number, one after the other, and reads back.
TEST(DayNumber, ConsecutiveDaysHaveConsecutiveNumbers) {
    // Counts up only for dates that are accepted and compared, so a date wrongly refused shows up
    // as a mismatch at the next one.
    uint32_t expected = JulianDayFromDate(1, 1, 1);
    for (int16_t year = 1; year <= 9999; ++year) {
        for (uint16_t month = 1; month <= 12; ++month) {
            for (uint16_t day = 1; day <= 31; ++day) {
                const uint32_t number = JulianDayFromDate(year, month, day);
                // Every month is tried with 31 days, and the refusal of those that do not exist,
                // such as 30 February, sets its real length.
                if (number == kInvalidDayNumber) continue;
                // The ten days the switch took out run on in the Julian calendar.
                if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
                // Asserts rather than expects, since one slip would shift every later date and
                // report millions of failures.
                ASSERT_EQ(number, expected) << year << '-' << month << '-' << day;
                const CalendarDate date = DateFromJulianDay(number);
                ASSERT_TRUE(date.year == year && date.month == month && date.day == day)
                    << number << " reads back as " << date.year << '-' << date.month << '-'
                    << date.day;
                ++expected;
            }
        }
    }
}

// Whole days are dropped: 25:00:01 is 90001 seconds, less 86400 gives 3601.
TEST(DayNumber, SecondsOfTheDayWrapAtMidnight) {
    EXPECT_EQ(SecondsOfDay(0, 0, 0), 0u);
    EXPECT_EQ(SecondsOfDay(23, 59, 59), 86399u);
    EXPECT_EQ(SecondsOfDay(24, 0, 0), 0u);
    EXPECT_EQ(SecondsOfDay(12, 30, 15), 45015u);
    EXPECT_EQ(SecondsOfDay(25, 0, 1), 3601u);
}
