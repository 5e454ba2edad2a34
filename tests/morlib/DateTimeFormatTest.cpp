// DateTimeFormatTest.cpp - the pattern formatter: every letter and run length, quotes, other
// characters, the local wall time of a zone, invalid parts, years before 1, multibyte patterns.
#include <gtest/gtest.h>

#include "AnsiCodePageScope.h"
#include "DateTimeScopes.h"
#include "DateTimeText.h"
#include "morlib/SDateTime.h"
#include "morlib/STimeZone.h"

using namespace MorlibKQ500;

namespace {

// Compares formatted text with literals for three sources: a stored instant shown in a zone, a
// date alone and a time alone. formatUtc passes the UTC zone, so the tests that use it see the
// stored parts unshifted, while the zone tests call format directly. Names, character boundaries
// and today's date come from surrounding state, so the locale, code page and clock scopes have to
// be declared before the formatting that depends on them.
std::string formatUtc(const SDateTime& instant, const char* pattern) {
    return instant.format(SAnsiString(pattern), getUtcTimeZone()).c_str();
}

}  // namespace

TEST(DateTimeFormat, LettersAndRunLengths) {
    LocaleScope english(1033);
    struct Case {
        SDateTime instant;
        const char* pattern;
        const char* expected;
    };
    // A run longer than the longest form repeats that form: ddddd writes Saturday just as dddd
    // does. S is a number of milliseconds and not a fraction, so 7 gives 7, and SS pads to three
    // digits, 007. Hours under h count 12, 1 to 11, which turns 0:30 into 12 and 13:00 into 1.
    const Case cases[] = {
        {utc(2009, 7, 4, 0, 0), "yyyy/M/d", "2009/7/4"},
        {utc(2009, 7, 4, 9, 5, 3), "HH:mm:ss", "09:05:03"},
        {utc(2009, 7, 4, 9, 5, 3), "H:m:s", "9:5:3"},
        {utc(2009, 7, 4, 13, 0), "h t tt", "1 P PM"},
        {utc(2009, 7, 4, 0, 30), "h hh H HH t ttt", "12 12 0 00 A AM"},
        {utc(2009, 7, 4, 12, 0), "hh tt", "12 PM"},
        {utc(2009, 7, 4, 23, 59), "hh:mm tt", "11:59 PM"},
        {utc(2009, 7, 4, 0, 0), "d dd ddd dddd ddddd", "4 04 Sat Saturday Saturday"},
        {utc(2009, 12, 25, 0, 0), "M MM MMM MMMM MMMMM", "12 12 Dec December December"},
        {utc(2009, 7, 4, 0, 0), "y yy yyy yyyy yyyyy", "9 09 2009 2009 2009"},
        {utc(2010, 7, 4, 0, 0), "y yy", "10 10"},
        {utc(2009, 7, 4, 0, 0), "g gg yyyy", "AD AD 2009"},
        {utc(2009, 7, 4, 0, 0, 0, 7), "S SS SSS", "7 007 007"},
        {utc(2009, 7, 4, 0, 0, 0, 45), "S SS", "45 045"},
        {utc(2009, 7, 4, 0, 0, 0, 123), "S SS", "123 123"},
        {utc(2009, 7, 4, 0, 0, 0, 0), "s ss S", "0 00 0"},
        // Quotes, other characters and letters that are not pattern letters.
        {utc(2009, 7, 4, 0, 0), "'d'd \"yyyy\" yyyy", "d4 yyyy 2009"},
        {utc(2009, 7, 4, 0, 0), "d 'unclosed d", "4 unclosed d"},
        {utc(2009, 7, 4, 0, 0), "d \"", "4 "},
        {utc(2009, 7, 4, 0, 0), "''d", "4"},
        {utc(2009, 7, 4, 0, 0), "[D-Y-T] x", "[D-Y-T] x"},
        {utc(2009, 7, 4, 0, 0), "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formatUtc(c.instant, c.pattern), c.expected) << c.pattern;
}

TEST(DateTimeFormat, ShowsTheLocalWallTimeOfTheZoneButStoredSecondsAndEra) {
    LocaleScope english(1033);
    // The offset counts minutes west of UTC, so 300 is five hours behind; the third part names
    // daylight time, which makes it four hours in July.
    STimeZone newYork(SAnsiString("EST,300,EDT"));
    SDateTime summer = utc(2024, 7, 1, 3, 30, 15, 250);  // 23:30 the evening before, EDT
    EXPECT_STREQ(summer.format(SAnsiString("yyyy-MM-dd HH:mm:ss.SS ddd tt"), newYork).c_str(),
                 "2024-06-30 23:30:15.250 Sun PM");
    SDateTime winter = utc(2024, 1, 1, 4, 59, 59);  // 23:59:59 on New Year's Eve, EST
    EXPECT_STREQ(winter.format(SAnsiString("yyyy-MM-dd HH:mm:ss"), newYork).c_str(),
                 "2023-12-31 23:59:59");
    // The era is that of the stored date: 21:00 on the evening before 1 AD, in its era.
    SDateTime firstDay = utc(1, 1, 1, 2, 0);
    // There is no year 0: five hours before 02:00 on the first day of year 1 is 21:00 on December
    // 31 of year -1. yyyy writes that year without padding.
    EXPECT_STREQ(firstDay.format(SAnsiString("yyyy-MM-dd HH gg"), newYork).c_str(),
                 "-1-12-31 21 AD");
    // A negative offset lies east of UTC: 15:00 plus nine hours is midnight, which carries day,
    // month and year over to 2025-01-01.
    STimeZone tokyo(SAnsiString("JST,-540"));
    EXPECT_STREQ(utc(2024, 12, 31, 15, 0).format(SAnsiString("yyyy-MM-dd HH"), tokyo).c_str(),
                 "2025-01-01 00");
}

TEST(DateTimeFormat, InvalidPartsWriteNothingForTheirLetters) {
    LocaleScope english(1033);
    SDateTime noDate(SDate(), STime(13 * 3600000 + 5 * 60000 + 9000));
    // Only the letters of the missing date vanish; the brackets, dashes and spaces between them
    // are still copied, and the time is written in full.
    EXPECT_EQ(formatUtc(noDate, "[yyyy-M-d ddd MMM gg] HH:mm:ss tt"), "[--   ] 13:05:09 PM");
    SDateTime noTime(SDate(2009, 7, 4), STime());
    EXPECT_EQ(formatUtc(noTime, "yyyy-MM-dd [H:m:s.S t h]"), "2009-07-04 [::.  ]");
    EXPECT_EQ(formatUtc(SDateTime(), "d M y g H h m s S t"), "         ");
}

TEST(DateTimeFormat, YearsBeforeOneKeepTheirTwoDigitFormsInRange) {
    LocaleScope english(1033);
    struct Case {
        int year;
        const char* expected;
    };
    // The short forms use the year without its sign, modulo 100: -4713 gives 13 and -100 gives 0,
    // or 00 for yy. Only yyyy keeps the minus sign.
    const Case cases[] = {
        {-45, "45 45 -45 BC"}, {-1, "1 01 -1 BC"},   {-100, "0 00 -100 BC"},
        {5, "5 05 5 AD"},      {100, "0 00 100 AD"}, {-4713, "13 13 -4713 BC"},
    };
    for (const auto& c : cases) {
        SDate date(static_cast<int16_t>(c.year), 3, 15);
        ASSERT_TRUE(date.isValid()) << c.year;
        EXPECT_EQ(std::string(date.format(SAnsiString("y yy yyyy gg")).c_str()), c.expected)
            << c.year;
    }
}

TEST(DateTimeFormat, WalksMultibytePatternsByCharacter) {
    AnsiCodePageScope japanese(932);
    // U+30C7 is 0x83 0x64 in code page 932: its second byte is the letter d.
    SDate date(2009, 7, 4);
    // A walk by bytes would take the second byte 0x64 for the pattern letter d and write the day
    // into the middle of the character. Only the separate d may become 4.
    EXPECT_STREQ(date.format(SAnsiString("\x83\x64 d")).c_str(), "\x83\x64 4");
    // The literals are split because a hex escape takes in every hex digit that follows: \x8e
    // directly before d, or \x4e directly before 7, would be read as one longer escape.
    EXPECT_STREQ(date.format(SAnsiString("yyyy\x94\x4e"
                                         "M\x8c\x8e"
                                         "d\x93\xfa"))
                     .c_str(),
                 "2009\x94\x4e"
                 "7\x8c\x8e"
                 "4\x93\xfa");
}

TEST(DateTimeFormat, DateAndTimeFormatThemselves) {
    // A date alone has no time of its own, and its hours and minutes are written as midnight.
    EXPECT_STREQ(SDate(2009, 7, 4).format(SAnsiString("yyyy/M/d HH:mm")).c_str(), "2009/7/4 00:00");
    STime time(9 * 3600000 + 5 * 60000 + 3000);
    ClockScope clock(1719835200000);  // 2024-07-01 12:00 UTC: daylight time in New York
    EXPECT_STREQ(time.format(SAnsiString("HH:mm:ss"), getUtcTimeZone()).c_str(), "09:05:03");
    STimeZone newYork(SAnsiString("EST,300,EDT"));
    // A time carries no date, so the clock decides whether daylight time applies: in July 09:05:03
    // moves back four hours to 05:05:03, not five.
    EXPECT_STREQ(time.format(SAnsiString("HH:mm:ss"), newYork).c_str(), "05:05:03");
    // Today's date is the local zone's (fixed for the tests: New York).
    EXPECT_STREQ(time.format(SAnsiString("yyyy-MM-dd"), getUtcTimeZone()).c_str(), "2024-07-01");
    ClockScope earlyMorning(1719806400000);  // 2024-07-01 04:00 UTC, 00:00 in New York
    EXPECT_STREQ(time.format(SAnsiString("yyyy-MM-dd"), getUtcTimeZone()).c_str(), "2024-07-01");
    ClockScope lateEvening(1719802800000);  // 2024-07-01 03:00 UTC, June 30 in New York
    // The zone passed in is UTC, where the day is already July 1. The expected June 30 shows that
    // the date comes from the local zone and not from the argument.
    EXPECT_STREQ(time.format(SAnsiString("yyyy-MM-dd"), getUtcTimeZone()).c_str(), "2024-06-30");
}
