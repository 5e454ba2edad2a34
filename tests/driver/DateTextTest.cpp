// DateTextTest.cpp - the texts of date records: the user's locale's date and time of the same
// fields as the support library formats them, widened in the ANSI code page; the markers for no
// date and no time; the days and times the support library cannot hold, refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "AnsiCodePageScope.h"
#include "DateTimeScopes.h"
#include "ValueConversion.h"
#include "ValueTestSupport.h"
#include "morlib/DayNumber.h"
#include "morlib/LocaleDateText.h"
#include "platform/CodePage.h"

namespace {

using namespace valuetest;

// The locales the tests switch between. Each is handed both to LocaleScope, which governs the
// conversion, and to the library helpers, which take it as an argument.
constexpr uint32_t kEnglishUs = 0x409;
constexpr uint32_t kGerman = 0x407;
constexpr uint32_t kKorean = 0x412;

const int32_t kJune10 = MorlibKQ500::julianDayFromYMD(2024, 6, 10);
// The upper bound of the accepted days: this day converts, and kLastDay + 1 is refused in the
// tests below.
const int32_t kLastDay = MorlibKQ500::julianDayFromYMD(32767, 12, 31);
constexpr int32_t kOneTwoThree = 3723;  // 01:02:03
// 23 * 3600 + 59 * 60 + 59, the largest time that converts; 86400 is refused.
constexpr int32_t kLastSecond = 86399;

// The support library's own text of the fields, in the ANSI code page, widened.
std::u16string libraryText(uint32_t lcid, int year, int month, int day, int hour, int minute,
                           int second, int style) {
    MorlibKQ500::SAnsiString text;
    // An EXPECT and not an ASSERT, because the fatal form needs a function that returns void.
    // After a failure the helper goes on with whatever text holds.
    EXPECT_TRUE(
        MorlibKQ500::formatWithIcu(lcid, year, month, day, hour, minute, second, style, text));
    return platform::narrowToWide(platform::kAnsiCodePage, std::string(text.c_str()));
}

// The short date style leaves the time out, so zeros fill those fields.
std::u16string dateText(uint32_t lcid, int year, int month, int day) {
    return libraryText(lcid, year, month, day, 0, 0, 0, MorlibKQ500::kShortDateStyle);
}

// The date is only a filler here, since the medium time style leaves it out.
std::u16string timeText(uint32_t lcid, int hour, int minute, int second) {
    return libraryText(lcid, 1900, 1, 1, hour, minute, second, MorlibKQ500::kMediumTimeStyle);
}

// ConvertValue's text of a record, or the code when it answers one.
struct TextResult {
    // When code is not kDbOk the text is empty, so callers check the code before they compare
    // texts.
    DbError code;
    std::u16string text;
};

TextResult textOf(DbValueType type, const Bytes& record, uint32_t targetBytes = 160) {
    // The buffer has one unit more than the target size, 81 units for 160 bytes, and is filled
    // with U+00A5. If the conversion wrote no terminator, c_str() would run on into the filler and
    // the comparison would fail.
    std::u16string target(targetBytes / 2 + 1, u'\xA5');
    DbError code = ConvertValue(record.data(), type, 0, target.data(), kDbTypeString, targetBytes);
    return {code, code == kDbOk ? std::u16string(target.c_str()) : u""};
}

class DateText : public ::testing::Test {
  protected:
    ClockScope clock_{kLocalZoneInstant};
};

TEST_F(DateText, RecordsReadAsTheLocaleFormatsTheirFields) {
    // Set before the expected texts are built, because they are widened through the ANSI code page
    // in effect at that moment.
    AnsiCodePageScope westernEuropean(1252);
    LocaleScope englishUs(kEnglishUs);
    const std::u16string june10 = dateText(kEnglishUs, 2024, 6, 10);
    const std::u16string oneTwoThree = timeText(kEnglishUs, 1, 2, 3);
    const std::u16string midnight = timeText(kEnglishUs, 0, 0, 0);
    // An empty expectation would also match a conversion that wrote nothing, so the test stops
    // here if the library gave no text.
    ASSERT_FALSE(june10.empty());
    ASSERT_FALSE(oneTwoThree.empty());
    struct Case {
        const char* what;
        DbValueType type;
        Bytes record;
        std::u16string expected;
    };
    // A missing date drops out together with its space, while a missing time reads as midnight.
    // The fraction 999999999 stays below a whole second and does not round 01:02:03 up.
    const Case kCases[] = {
        {"date", kDbTypeDate, record(kJune10, kNoTime), june10},
        {"date keeps no time", kDbTypeDate, record(kJune10, kOneTwoThree), june10},
        {"no date", kDbTypeDate, record(kNoDay, kOneTwoThree), u""},
        {"time", kDbTypeTime, record(kNoDay, kOneTwoThree, 999999999), oneTwoThree},
        {"time ignores the day", kDbTypeTime, record(kJune10, kOneTwoThree), oneTwoThree},
        {"no time is midnight", kDbTypeTime, record(kNoDay, kNoTime), midnight},
        {"last second", kDbTypeTime, record(kNoDay, kLastSecond), timeText(kEnglishUs, 23, 59, 59)},
        {"date-time", kDbTypeDateTime, record(kJune10, kOneTwoThree), june10 + u" " + oneTwoThree},
        {"date-time without date", kDbTypeDateTime, record(kNoDay, kOneTwoThree), oneTwoThree},
        {"date-time without time", kDbTypeDateTime, record(kJune10, kNoTime),
         june10 + u" " + midnight},
        {"date-time without either", kDbTypeDateTime, record(kNoDay, kNoTime), midnight},
        {"last day", kDbTypeDate, record(kLastDay, kNoTime), dateText(kEnglishUs, 32767, 12, 31)},
        {"date-time of the last second of the last day", kDbTypeDateTime,
         record(kLastDay, kLastSecond),
         dateText(kEnglishUs, 32767, 12, 31) + u" " + timeText(kEnglishUs, 23, 59, 59)},
    };
    for (const auto& c : kCases) {
        TextResult result = textOf(c.type, c.record);
        ASSERT_EQ(result.code, 0u) << c.what;
        EXPECT_EQ(result.text, c.expected) << c.what;
    }
}

TEST_F(DateText, DaysAndTimesBeyondTheSupportLibraryAreNotConverted) {
    LocaleScope englishUs(kEnglishUs);
    struct Case {
        const char* what;
        DbValueType type;
        Bytes record;
    };
    // Each refused value lies outside a limit: 86400 is one past the last second, and 1000000000
    // billionths make a whole second where 999999999 still converts. A date-time is refused for a
    // bad time even when it has no date.
    const Case kCases[] = {
        {"time of 86400 seconds", kDbTypeTime, record(kNoDay, 86400)},
        {"time of 2147483647 seconds", kDbTypeTime, record(kNoDay, INT32_MAX)},
        {"time of -5 seconds", kDbTypeTime, record(kNoDay, -5)},
        {"time with a whole second of fraction", kDbTypeTime, record(kNoDay, 0, 1000000000)},
        {"date-time of 86400 seconds", kDbTypeDateTime, record(kJune10, 86400)},
        {"date-time of 2147483647 seconds", kDbTypeDateTime, record(kNoDay, INT32_MAX)},
        {"the day after 32767-12-31", kDbTypeDate, record(kLastDay + 1, kNoTime)},
        {"day 2147483647", kDbTypeDate, record(INT32_MAX, kNoTime)},
        {"day -2147483647", kDbTypeDate, record(-INT32_MAX, kNoTime)},
        {"date-time the day after 32767-12-31", kDbTypeDateTime, record(kLastDay + 1, 0)},
    };
    // A non-fatal check, so one wrong case does not hide the ones after it.
    for (const auto& c : kCases) EXPECT_EQ(textOf(c.type, c.record).code, 600u) << c.what;
}

TEST_F(DateText, TheUserLocaleAndTheAnsiCodePageChooseTheText) {
    std::u16string english;
    {
        LocaleScope englishUs(kEnglishUs);
        english = textOf(kDbTypeDate, record(kJune10, kNoTime)).text;
    }
    LocaleScope german(kGerman);
    const std::u16string germanDate = textOf(kDbTypeDate, record(kJune10, kNoTime)).text;
    EXPECT_EQ(germanDate, dateText(kGerman, 2024, 6, 10));
    // Shows that the locale really changed the text; otherwise a date that reads alike in both
    // locales would prove nothing.
    EXPECT_NE(germanDate, english);

    AnsiCodePageScope korean(949);
    LocaleScope korea(kKorean);
    // Both sides pass through the code page, so they would still be equal if the Hangul had been
    // lost. An hour after noon brings in the Korean word for it, which the last check looks for.
    const std::u16string koreanTime = timeText(kKorean, 13, 2, 3);
    EXPECT_EQ(textOf(kDbTypeTime, record(kNoDay, 13 * 3600 + 2 * 60 + 3)).text, koreanTime);
    // Hangul made it through the code page, not '?'.
    EXPECT_NE(koreanTime.find_first_of(u"\uC624\uD6C4"), std::u16string::npos);
}

TEST_F(DateText, TextsAreCutToTheTarget) {
    LocaleScope englishUs(kEnglishUs);
    const std::u16string whole = textOf(kDbTypeDateTime, record(kJune10, kOneTwoThree)).text;
    ASSERT_GT(whole.size(), 5u);
    // Twelve bytes hold six UTF-16 units: five characters and the terminator. The size check above
    // makes sure that there is something to cut.
    EXPECT_EQ(textOf(kDbTypeDateTime, record(kJune10, kOneTwoThree), 12).text, whole.substr(0, 5));
}

}  // namespace
