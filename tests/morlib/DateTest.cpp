// DateTest.cpp - the day-number calendar, dates, times of day, intervals and date-times: parts,
// validation, days of the week, arithmetic across day, month and year ends, the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DateTimeScopes.h"
#include "DateTimeText.h"
#include "TestHives.h"
#include "morlib/DayNumber.h"
#include "morlib/SDate.h"
#include "morlib/SDateTime.h"
#include "morlib/STime.h"
#include "morlib/STimeInterval.h"
#include "morlib/STimeZone.h"

using namespace MorlibKQ500;

namespace {

// The two instants lie on either side of New York's clock change, so the same wall time gives
// different UTC hours: noon is 16:00 UTC in July and 17:00 in January.
constexpr int64_t kJuly2024Noon = 1719835200000;     // 2024-07-01 12:00:00 UTC, daylight time
constexpr int64_t kJanuary2024Noon = 1705320000000;  // 2024-01-15 12:00:00 UTC, standard time

// The 300 is the standard offset in minutes west of UTC, so UTC is local time plus five hours, or
// plus four in daylight time. The zone is built on the first call and shared by the tests after
// that.
const STimeZone& newYork() {
    static const STimeZone zone(SAnsiString("Eastern Standard Time,300,Eastern Daylight Time"));
    return zone;
}

}  // namespace

TEST(DayNumber, MatchesTheCalendar) {
    struct DayCase {
        int year, month, day;
        int32_t expected;
    };
    // The numbers are one below the usual Julian Day Number, which is 2440588 for 1970-01-01. They
    // run on without a gap where the calendar jumps: 1582-10-04 is 2299159 and 1582-10-15 is
    // 2299160. Year -1 comes directly before year 1, as there is no year 0.
    const DayCase days[] = {
        {2000, 1, 1, 2451544},   {1582, 10, 15, 2299160}, {1582, 10, 4, 2299159},
        {2024, 2, 29, 2460369},  {1970, 1, 1, 2440587},   {1, 1, 1, 1721423},
        {9999, 12, 31, 5373483}, {1900, 3, 1, 2415079},   {-1, 12, 31, 1721422},
    };
    for (const auto& c : days) {
        EXPECT_EQ(julianDayFromYMD(c.year, c.month, c.day), c.expected)
            << c.year << '-' << c.month << '-' << c.day;
        int year, month, day;
        // The same row is checked backwards, from the number to its parts.
        ymdFromJulianDay(c.expected, year, month, day);
        EXPECT_EQ(year, c.year) << c.expected;
        EXPECT_EQ(month, c.month) << c.expected;
        EXPECT_EQ(day, c.day) << c.expected;
    }
}

TEST(DayNumber, EveryDayFromYearOneToYear9999ComesBackAndFollowsTheDayBefore) {
    int year, month, day;
    ymdFromJulianDay(julianDayFromYMD(1, 1, 1), year, month, day);
    // At the top of each pass year, month and day hold the date of number. The pass converts
    // number + 1 and hands that date on, so the last one also converts the first day of year
    // 10000.
    for (int32_t number = julianDayFromYMD(1, 1, 1); number <= julianDayFromYMD(9999, 12, 31);
         ++number) {
        int nextYear, nextMonth, nextDay;
        ymdFromJulianDay(number + 1, nextYear, nextMonth, nextDay);
        bool followsInMonth = nextYear == year && nextMonth == month && nextDay == day + 1;
        // The test for January admits the step from December 31, where month + 1 would be 13.
        bool followsMonthEnd = nextDay == 1 && (nextMonth == month + 1 || nextMonth == 1);
        // October 15 after October 4 fits neither rule above, being neither day 5 nor day 1, so
        // the one jump in the calendar is allowed by name.
        bool gregorianStart = year == 1582 && month == 10 && day == 4 && nextDay == 15;
        // ASSERT stops at the first bad day; the loop covers more than three million of them.
        ASSERT_TRUE(followsInMonth || followsMonthEnd || gregorianStart)
            << year << '-' << month << '-' << day << " then " << nextYear << '-' << nextMonth << '-'
            << nextDay;
        ASSERT_EQ(julianDayFromYMD(year, month, day), number) << year << '-' << month << '-' << day;
        year = nextYear, month = nextMonth, day = nextDay;
    }
}

TEST(SDate, ValidatesItsPartsByTheJulianAndGregorianLeapRules) {
    struct Case {
        int year, month, day;
        int32_t expected;  // SDate::kInvalidValue when invalid
    };
    // 1900 has no February 29 because a Gregorian century year must divide by 400, as 1600 and
    // 2000 do. 1500 has one because it lies before the change of 1582. kLastDayOfMonth stands for
    // the month's own length, so it gives 28 in February 2001 and 29 in February 2000, while an
    // ordinary day that is too large, such as 99, makes the date invalid.
    const Case cases[] = {
        {2000, 2, 29, julianDayFromYMD(2000, 2, 29)},
        {1900, 2, 29, SDate::kInvalidValue},
        {1500, 2, 29, julianDayFromYMD(1500, 2, 29)},  // Julian: every fourth year
        {1600, 2, 29, julianDayFromYMD(1600, 2, 29)},
        {2001, 2, SDate::kLastDayOfMonth, julianDayFromYMD(2001, 2, 28)},
        {2000, 2, SDate::kLastDayOfMonth, julianDayFromYMD(2000, 2, 29)},
        {2001, 12, SDate::kLastDayOfMonth, julianDayFromYMD(2001, 12, 31)},
        {2001, 13, 1, SDate::kInvalidValue},
        {2001, 4, 31, SDate::kInvalidValue},
        {2001, 0, 1, SDate::kInvalidValue},
        {2001, 1, 0, SDate::kInvalidValue},
        {2001, 1, 99, SDate::kInvalidValue},
    };
    for (const auto& c : cases) {
        SDate date(static_cast<int16_t>(c.year), static_cast<uint8_t>(c.month),
                   static_cast<uint8_t>(c.day));
        EXPECT_EQ(date.getDayNumber(), c.expected) << c.year << '-' << c.month << '-' << c.day;
        EXPECT_EQ(date.isValid(), c.expected != SDate::kInvalidValue);
    }
    EXPECT_FALSE(SDate().isValid());
    EXPECT_FALSE(g_invalidDate.isValid());
}

TEST(SDate, GivesItsPartsAndDayOfWeek) {
    struct Case {
        int year, month, day, weekday;
    };
    // Sunday is 0 and Saturday 6. The week is not broken by the calendar change: Thursday
    // 1582-10-04 is followed by Friday 1582-10-15. The values agree with (day number + 2) % 7; for
    // 1970-01-01, 2440589 leaves 4.
    const Case cases[] = {
        {1970, 1, 1, 4},  {2000, 1, 1, 6}, {2024, 3, 10, 0}, {1582, 10, 15, 5},
        {1582, 10, 4, 4}, {2009, 7, 4, 6}, {1, 1, 1, 6},     {-1, 12, 31, 5},
    };
    for (const auto& c : cases) {
        SDate date(static_cast<int16_t>(c.year), static_cast<uint8_t>(c.month),
                   static_cast<uint8_t>(c.day));
        EXPECT_EQ(date.dayOfWeek(), c.weekday) << c.year << '-' << c.month << '-' << c.day;
        EXPECT_EQ(date.year(), c.year);
        EXPECT_EQ(date.month(), c.month);
        EXPECT_EQ(date.day(), c.day);
    }
}

TEST(SDate, MovesByWholeDaysOfAnInterval) {
    SDate date(2000, 2, 28);
    date += STimeInterval(1, 23, 0, 0, 0);  // the 23 hours do not count
    EXPECT_EQ(date, SDate(2000, 2, 29));
    date += STimeInterval(1, 0, 0, 0, 0);
    EXPECT_EQ(date, SDate(2000, 3, 1));
    // 366 days and not 365, because February 29, 2000 lies in between.
    date -= STimeInterval(366, 0, 0, 0, 0);
    EXPECT_EQ(date, SDate(1999, 3, 1));
    // The interval is one day and one millisecond backwards. Whole days are cut toward zero, so
    // the date moves by one day and not by two.
    date += STimeInterval(-1, 0, 0, 0, -1);
    EXPECT_EQ(date, SDate(1999, 2, 28));

    SDate invalid;
    // An invalid date must stay invalid: adding five to its stored number could turn it into
    // something that passes for a date.
    invalid += STimeInterval(5, 0, 0, 0, 0);
    EXPECT_FALSE(invalid.isValid());
}

TEST(STimeInterval, SumsItsPartsInSixtyFourBits) {
    EXPECT_EQ(STimeInterval(1, 2, 3, 4, 5).getMilliseconds(), 93784005);
    EXPECT_EQ(STimeInterval(-1, -2, -3, -4, -5).getMilliseconds(), -93784005);
    // The largest day count is far beyond 32 bits in milliseconds, so the parts must be widened
    // before they are multiplied.
    EXPECT_EQ(STimeInterval(INT32_MAX, 0, 0, 0, 0).getMilliseconds(), 185542587100800000);
    EXPECT_EQ(STimeInterval(1, -1, 0, 0, 0).getMilliseconds(), 82800000);  // mixed: summed anyway
    // Minus 25 hours splits into -1 day and -3600000 ms. Both parts carry the sign of the whole,
    // so days times 86400000 plus the rest gives the interval back.
    STimeInterval span(-90000000);
    EXPECT_EQ(span.wholeDays(), -1);
    EXPECT_EQ(span.restOfDay(), -3600000);
}

// An STime holds milliseconds since midnight UTC and has no date. The zone's offset is therefore
// taken for the current moment, which is why the New York checks fix the clock first.
TEST(STime, MadeFromAZonesLocalTimeAtTheCurrentMoment) {
    EXPECT_EQ(STime(23, 59, 59, 999, getUtcTimeZone()).getMilliseconds(), 86399999);
    EXPECT_EQ(STime(0, 0, 0, 0, getUtcTimeZone()).getMilliseconds(), 0);
    // Each row is one past the limit of a single part, so each limit is tested alone.
    const uint32_t invalid[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
    for (const auto& parts : invalid) {
        EXPECT_FALSE(STime(parts[0], parts[1], parts[2], parts[3], getUtcTimeZone()).isValid())
            << parts[0] << ':' << parts[1] << ':' << parts[2] << '.' << parts[3];
    }
    {
        ClockScope summer(kJuly2024Noon);
        STime noon(12, 0, 0, 0, newYork());
        EXPECT_EQ(noon.getMilliseconds(), 16 * 3600000);
        EXPECT_EQ(noon.hour(newYork()), 12);
        // 22:30:15.250 plus four hours is 26:30:15.250, which wraps to 02:30:15.250; the day it
        // crossed into is not kept.
        STime lateEvening(22, 30, 15, 250, newYork());  // 02:30 UTC on the next day
        EXPECT_EQ(lateEvening.getMilliseconds(), 2 * 3600000 + 30 * 60000 + 15250);
        int hour, minute, second;
        lateEvening.getHMS(newYork(), hour, minute, second);
        EXPECT_EQ(hour, 22);
        EXPECT_EQ(minute, 30);
        EXPECT_EQ(second, 15);
        EXPECT_EQ(lateEvening.second(), 15);
        EXPECT_EQ(lateEvening.milliseconds(), 250);
    }
    // The summer scope ended with its block, so the two clock settings do not overlap. This one
    // lasts to the end of the test.
    ClockScope winter(kJanuary2024Noon);
    EXPECT_EQ(STime(12, 0, 0, 0, newYork()).getMilliseconds(), 17 * 3600000);
    EXPECT_EQ(STime(17 * 3600000).hour(newYork()), 12);
    EXPECT_EQ(STime(2 * 3600000).minute(newYork()), 0);
    // 02:01 UTC less five hours falls below midnight and must wrap to 21:01 instead of giving a
    // negative hour.
    EXPECT_EQ(STime(2 * 3600000 + 60000).hour(newYork()), 21);  // the evening before
}

TEST(STime, MovesWithinTheDayAndWraps) {
    struct Case {
        int32_t start;
        int64_t interval;
        int32_t expected;
    };
    // The result stays within 0 to 86399999. In the fourth row two whole days drop out, 3600000 -
    // 7200000 gives -3600000, and one day added makes 82800000.
    const Case cases[] = {
        {0, -1, 86399999},
        {86399999, 1, 0},
        {3600000, 86400000 + 60000, 3660000},  // whole days are dropped
        {3600000, -2 * 86400000LL - 7200000, 82800000},
        {43200000, 0, 43200000},
    };
    for (const auto& c : cases) {
        STime time(c.start);
        time += STimeInterval(c.interval);
        EXPECT_EQ(time.getMilliseconds(), c.expected) << c.start << " + " << c.interval;
        // Taking the same interval away must restore the start even after a wrap, since both moves
        // work modulo one day.
        time -= STimeInterval(c.interval);
        EXPECT_EQ(time.getMilliseconds(), c.start) << c.start << " + " << c.interval << " - ";
    }
    EXPECT_EQ((STime(0) - STimeInterval(1)).getMilliseconds(), 86399999);
    STime invalid;
    invalid += STimeInterval(1000);
    EXPECT_FALSE(invalid.isValid());
}

TEST(SDateTime, MovesAcrossDayMonthAndYearEnds) {
    struct Case {
        SDateTime start;
        int64_t interval;
        const char* expected;
    };
    // The time of day wraps and carries into the date: 23:00 plus 25 hours is one whole day and a
    // carry, which gives January 3. With an invalid time there is no carry, so the date moves by
    // the interval's whole days alone: a full day moves it, and -1 ms does not.
    const Case cases[] = {
        {utc(2000, 1, 1, 0, 0), -1, "1999-12-31 23:59:59.999"},
        {utc(2000, 1, 1, 23, 0), 25 * 3600000LL, "2000-01-03 00:00:00.000"},
        {utc(1999, 12, 31, 23, 59, 59, 999), 1, "2000-01-01 00:00:00.000"},
        {utc(2000, 2, 28, 12, 0), 86400000, "2000-02-29 12:00:00.000"},
        {utc(2001, 2, 28, 12, 0), 86400000, "2001-03-01 12:00:00.000"},
        {utc(2024, 3, 31, 22, 0), 3 * 3600000, "2024-04-01 01:00:00.000"},
        {utc(2024, 3, 1, 1, 0), -2 * 3600000, "2024-02-29 23:00:00.000"},
        {utc(2000, 1, 1, 0, 0), -365LL * 86400000 - 1, "1998-12-31 23:59:59.999"},
        {utc(1582, 10, 4, 23, 0), 3600000, "1582-10-15 00:00:00.000"},
        {SDateTime(SDate(), STime(0)), -1, "invalid 23:59:59.999"},  // the date stays invalid
        {SDateTime(SDate(2000, 1, 1), STime()), 86400000, "2000-01-02 invalid"},
        {SDateTime(SDate(2000, 1, 1), STime()), -1, "2000-01-01 invalid"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utcText(c.start + STimeInterval(c.interval)), c.expected)
            << utcText(c.start) << " + " << c.interval;
        // The table line above goes through operator+; this goes through += and -=.
        SDateTime moved = c.start;
        moved += STimeInterval(c.interval);
        moved -= STimeInterval(c.interval);
        if (c.start.getDate().isValid() && c.start.getTime().isValid()) {
            EXPECT_EQ(moved, c.start) << utcText(c.start) << " and back";
        }
    }
}

TEST(SDateTime, ComparesByDateThenTime) {
    SDateTime early = utc(2024, 3, 10, 23, 0);
    // Its time of day is smaller than that of early, so the date has to decide first; the time
    // counts only between equal dates.
    SDateTime late = utc(2024, 3, 11, 1, 0);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(late > early);
    EXPECT_TRUE(late >= early);
    EXPECT_TRUE(early >= early);
    EXPECT_FALSE(early < early);
    EXPECT_TRUE(utc(2024, 3, 10, 1, 0) < early);
    EXPECT_TRUE(SDateTime() < early);  // invalid parts are the lowest numbers
}

TEST(SDateTime, MadeFromALocalWallTimeOrARecord) {
    // No clock is fixed here: the offset comes from the date being built, so July gets four hours
    // and January five whatever the current moment is. A bare STime cannot do this.
    EXPECT_EQ(utcText(SDateTime(2024, 7, 1, 12, 0, 0, 0, newYork())), "2024-07-01 16:00:00.000");
    EXPECT_EQ(utcText(SDateTime(2024, 1, 15, 12, 0, 0, 0, newYork())), "2024-01-15 17:00:00.000");
    EXPECT_EQ(utcText(SDateTime(2024, 1, 15, 21, 30, 5, 7, newYork())), "2024-01-16 02:30:05.007");
    // Each part is judged on its own. Hour 24 spoils only the time, and February 30 in the next
    // check spoils only the date.
    EXPECT_EQ(utcText(SDateTime(2024, 1, 15, 24, 0, 0, 0, newYork())), "2024-01-15 invalid");
    EXPECT_EQ(utcText(SDateTime(2024, 2, 30, 12, 0, 0, 0, getUtcTimeZone())),
              "invalid 12:00:00.000");
    // With four arguments the last is the stored millisecond count, taken as it is. 90061001 is 25
    // h 1 min 1 s 1 ms, and it is neither refused nor carried into the date.
    EXPECT_EQ(utcText(SDateTime(1970, 1, 1, 90061001)), "1970-01-01 25:01:01.001");  // raw
    EXPECT_EQ(g_epoch, SDateTime(1970, 1, 1, 0));

    platform::SystemTime record{2024, 7, 1, 1, 12, 30, 45, 500};
    EXPECT_EQ(utcText(SDateTime(&record, newYork())), "2024-07-01 16:30:45.500");
    // A null record gives an invalid date and an invalid time.
    EXPECT_EQ(utcText(SDateTime(nullptr, newYork())), "invalid invalid");
}

TEST(SDateTime, NowIsTheClockInUtc) {
    struct Case {
        int64_t clock;
        const char* expected;
    };
    // Instants before 1970 must round down to the day. For -1 plain division would give day 0 and
    // a time of -1 ms, where the last millisecond of the day before is wanted.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00.000"},
        {kLocalZoneInstant, "2024-06-10 06:13:20.000"},
        {4102444800123, "2100-01-01 00:00:00.123"},
        {-1, "1969-12-31 23:59:59.999"},
        {-86400000, "1969-12-31 00:00:00.000"},
    };
    for (const auto& c : cases) {
        ClockScope clock(c.clock);
        EXPECT_EQ(utcText(SDateTime::now()), c.expected) << c.clock;
    }
}

TEST(SDateTime, TestingOffsetIsNotReadWhileTheSwitchIsOff) {
    TestHives hives;
    // The offset is present and not zero, so if it were applied the result would differ from the
    // plain clock time expected below.
    hives.writeMachine(std::string("[") + kTestingKey +
                       "]\n\"CheckTestingTimeOffset\"=\"0\"\n\"TestingTimeOffset\"=\"3600\"\n");
    ClockScope clock(kLocalZoneInstant);
    EXPECT_EQ(utcText(SDateTime::now()), "2024-06-10 06:13:20.000");
}
