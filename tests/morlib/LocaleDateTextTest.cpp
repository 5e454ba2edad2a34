// LocaleDateTextTest.cpp - short dates and medium times of locales through ICU, the fixed
// patterns when ICU gives no format, and the weekday, month, era and AM/PM names of the thread's
// locale in the current code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnsiCodePageScope.h"
#include "DateTimeScopes.h"
#include "morlib/LocaleDateText.h"
#include "morlib/LocaleNames.h"

using namespace MorlibKQ500;

namespace {

// Checks locale text at three levels: formatWithIcu, which may refuse; formatDate and formatTime,
// which still write a fixed pattern when ICU's formats are refused; and the functions that give
// single names. The locale comes from a different place in each case: an explicit LCID, the user's
// locale behind kUserDefaultLcid, or the thread's locale for names, and each test sets the scope
// that its calls read. Results are narrow text, so the current code page decides which characters
// survive.
constexpr uint32_t kEnglishUs = 1033;
constexpr uint32_t kGermanGermany = 1031;
constexpr uint32_t kChineseChina = 2052;

// While it lives, ICU's date formats are refused.
class RefusedFormatsScope {
  public:
    RefusedFormatsScope() { testhooks::RefuseDateFormats(true); }
    // Runs also when an assertion leaves the test early, so that later tests get ICU's formats
    // again.
    ~RefusedFormatsScope() { testhooks::RefuseDateFormats(false); }
    RefusedFormatsScope(const RefusedFormatsScope&) = delete;
    RefusedFormatsScope& operator=(const RefusedFormatsScope&) = delete;
};

// The value of a decimal digit in the scripts of the locales below: ASCII, Arabic-Indic,
// extended Arabic-Indic (Persian) and Thai; -1 for any other character.
int digitValue(char16_t c) {
    // Unicode keeps the ten digits of each of these scripts in one ascending row, so the distance
    // from the zero is the value: U+0664 minus U+0660 is 4.
    for (char16_t zero : {u'0', u'\u0660', u'\u06F0', u'\u0E50'}) {
        if (c >= zero && c <= zero + 9) return c - zero;
    }
    return -1;
}

// The numbers a text writes, in order, whatever digits write them.
std::vector<int> numbersIn(const std::u16string& text) {
    std::vector<int> numbers;
    bool inNumber = false;
    for (char16_t c : text) {
        const int digit = digitValue(c);
        // Any other character ends the number, including invisible direction marks, so separators
        // need no list of their own.
        if (digit < 0) {
            inNumber = false;
            continue;
        }
        // The first digit of a run opens a new entry at 0, which also makes back() valid on the
        // next line. Leading zeros disappear in this way: 7/4/09 gives 7, 4 and 9.
        if (!inNumber) numbers.push_back(0);
        numbers.back() = numbers.back() * 10 + digit;
        inNumber = true;
    }
    return numbers;
}

bool hasNonAsciiDigit(const std::u16string& text) {
    for (char16_t c : text) {
        // digitValue accepts ASCII digits too, so the range test is what limits this to the
        // locale's own digits.
        if (c > 0x7F && digitValue(c) >= 0) return true;
    }
    return false;
}

}  // namespace

// The date is the Gregorian day in every locale, also where the locale's own calendar is another;
// the locale's digits and marks stay.
TEST(LocaleDateText, DatesAreWrittenInTheGregorianCalendar) {
    AnsiCodePageScope utf8(65001);  // so that the narrow text keeps the locale's digits
    struct Case {
        uint32_t lcid;
        std::vector<int> numbers;  // 2009-07-04 as the locale orders it
        bool localeDigits;
    };
    const Case cases[] = {
        {0x41E, {4, 7, 9}, false},    // Thai: not the Buddhist year 2552
        {0x429, {2009, 7, 4}, true},  // Persian: not 1388/4/13
        {0x401, {4, 7, 2009}, true},  // Arabic, Saudi Arabia: not 1430/7/11 of the Hijri year
        {kEnglishUs, {7, 4, 9}, false},
    };
    for (const auto& c : cases) {
        SAnsiString out;
        formatDate(out, c.lcid, SDate(2009, 7, 4));
        // Back to UTF-16, where each of these digits is a single unit; in UTF-8 the Arabic and
        // Persian ones take two bytes and the Thai ones three.
        const std::u16string text = platform::narrowToWide(platform::kUtf8CodePage, out.c_str());
        EXPECT_EQ(numbersIn(text), c.numbers) << std::hex << c.lcid << ": " << out.c_str();
        EXPECT_EQ(hasNonAsciiDigit(text), c.localeDigits) << std::hex << c.lcid;
    }
}

TEST(LocaleDateText, ShortDateAndMediumTimeOfEachLocale) {
    struct Case {
        uint32_t lcid;
        const char* date;
        const char* time;
        const char* both;
    };
    // ICU's U+202F before "PM" arrives as a plain space.
    const Case cases[] = {
        {kEnglishUs, "7/4/09", "1:05:09 PM", "7/4/09, 1:05:09 PM"},
        {kGermanGermany, "04.07.09", "13:05:09", "04.07.09, 13:05:09"},
        {kChineseChina, "2009/7/4", "13:05:09", "2009/7/4 13:05:09"},
    };
    for (const auto& c : cases) {
        SAnsiString out;
        // An assertion and not an expectation: after a refusal out would hold old text, and the
        // comparison below would mislead.
        ASSERT_TRUE(formatWithIcu(c.lcid, 2009, 7, 4, 0, 0, 0, kShortDateStyle, out)) << c.lcid;
        EXPECT_STREQ(out.c_str(), c.date) << c.lcid;
        // The time style needs some date to go with it; 1900-01-01 is only a filler and must not
        // show in the text. The same out is used again, so each call has to replace the text and
        // not append to it.
        ASSERT_TRUE(formatWithIcu(c.lcid, 1900, 1, 1, 13, 5, 9, kMediumTimeStyle, out));
        EXPECT_STREQ(out.c_str(), c.time) << c.lcid;
        ASSERT_TRUE(formatWithIcu(c.lcid, 2009, 7, 4, 13, 5, 9, kShortDateMediumTimeStyle, out));
        EXPECT_STREQ(out.c_str(), c.both) << c.lcid;
    }
}

TEST(LocaleDateText, StylesWithoutAFormatAnswerFalseAndLeaveTheText) {
    SAnsiString out("kept");
    EXPECT_FALSE(formatWithIcu(kEnglishUs, 2009, 7, 4, 0, 0, 0, kNoFormatStyle, out));
    // 4 and -1 are not styles, and they have to be refused just like kNoFormatStyle, without
    // touching the text.
    EXPECT_FALSE(formatWithIcu(kEnglishUs, 2009, 7, 4, 0, 0, 0, 4, out));
    EXPECT_FALSE(formatWithIcu(kEnglishUs, 2009, 7, 4, 0, 0, 0, -1, out));
    EXPECT_STREQ(out.c_str(), "kept");
}

TEST(LocaleDateText, DatesAndTimesOfTheUsersLocale) {
    // A time has no date, so the offset is that of the clock's day. In January New York is five
    // hours behind and 18:05:09 becomes 13:05:09; on a summer day it would be 14:05:09.
    ClockScope winter(1705320000000);  // 2024-01-15 12:00 UTC: standard time in New York
    STimeZone newYork(SAnsiString("EST,300,EDT"));
    STime time(18 * 3600000 + 5 * 60000 + 9000);  // 13:05:09 in New York
    SDate date(2009, 7, 4);
    struct Case {
        uint32_t userLocale;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {kEnglishUs, "7/4/09", "1:05:09 PM"},
        {kGermanGermany, "04.07.09", "13:05:09"},
        {kChineseChina, "2009/7/4", "13:05:09"},
    };
    for (const auto& c : cases) {
        // kUserDefaultLcid stands for the locale set here, so the same calls give another text in
        // each round.
        LocaleScope locale(c.userLocale);
        SAnsiString out;
        formatDate(out, kUserDefaultLcid, date);
        EXPECT_STREQ(out.c_str(), c.date) << c.userLocale;
        formatTime(out, kUserDefaultLcid, time, newYork);
        EXPECT_STREQ(out.c_str(), c.time) << c.userLocale;
    }
    SAnsiString out;
    // An explicit LCID needs no scope, and in UTC the hour stays 18.
    formatTime(out, kGermanGermany, time, getUtcTimeZone());
    EXPECT_STREQ(out.c_str(), "18:05:09");
}

TEST(LocaleDateText, FixedPatternsWhenIcuGivesNoFormat) {
    ClockScope winter(1705320000000);
    RefusedFormatsScope refused;
    STimeZone newYork(SAnsiString("EST,300,EDT"));
    SAnsiString out("before");
    EXPECT_FALSE(formatWithIcu(kEnglishUs, 2009, 7, 4, 0, 0, 0, kShortDateStyle, out));
    EXPECT_STREQ(out.c_str(), "before");
    // The fixed date pattern ignores the locale: English gets 2009/7/4 here, where ICU wrote
    // 7/4/09.
    formatDate(out, kEnglishUs, SDate(2009, 7, 4));
    EXPECT_STREQ(out.c_str(), "2009/7/4");
    // The fallback still converts to the zone, 18 to 13, but writes a 24-hour clock without AM or
    // PM, even for English.
    formatTime(out, kEnglishUs, STime(18 * 3600000 + 5 * 60000 + 9000), newYork);
    EXPECT_STREQ(out.c_str(), "13:05:09");
    formatTime(out, kEnglishUs, STime(9 * 3600000 + 5 * 60000 + 3000), getUtcTimeZone());
    EXPECT_STREQ(out.c_str(), "09:05:03");
}

TEST(LocaleDateText, NamesOfTheThreadLocale) {
    struct Case {
        uint32_t threadLocale;
        const char* sunday;
        const char* sun;
        const char* saturday;
        const char* july;
        const char* jul;
        const char* ad;
        const char* bc;
        const char* am;
        const char* pm;
        const char* a;
    };
    // The German row shows that names are taken as ICU gives them: So. keeps its period, and the
    // abbreviation of Juli is no shorter than the name.
    const Case cases[] = {
        {kEnglishUs, "Sunday", "Sun", "Saturday", "July", "Jul", "AD", "BC", "AM", "PM", "A"},
        {kGermanGermany, "Sonntag", "So.", "Samstag", "Juli", "Juli", "n. Chr.", "v. Chr.", "AM",
         "PM", "A"},
    };
    for (const auto& c : cases) {
        ThreadLocaleScope locale(c.threadLocale);
        // Weekdays count from 0 for Sunday to 6 for Saturday, but months from 1 to 12, so 7 is
        // July below and no weekday at all.
        EXPECT_STREQ(weekdayName(0).c_str(), c.sunday) << c.threadLocale;
        EXPECT_STREQ(weekdayAbbreviation(0).c_str(), c.sun) << c.threadLocale;
        EXPECT_STREQ(weekdayName(6).c_str(), c.saturday) << c.threadLocale;
        EXPECT_STREQ(monthName(7).c_str(), c.july) << c.threadLocale;
        EXPECT_STREQ(monthAbbreviation(7).c_str(), c.jul) << c.threadLocale;
        EXPECT_STREQ(eraText(SDate(2009, 7, 4)).c_str(), c.ad) << c.threadLocale;
        EXPECT_STREQ(eraText(SDate(-45, 3, 15)).c_str(), c.bc) << c.threadLocale;
        EXPECT_STREQ(amPmDesignator(true).c_str(), c.am) << c.threadLocale;
        EXPECT_STREQ(amPmDesignator(false).c_str(), c.pm) << c.threadLocale;
        EXPECT_STREQ(amPmShortDesignator(true).c_str(), c.a) << c.threadLocale;
    }
    // -1 and 7 are the nearest values outside the range; the answer is an empty text and not a
    // name wrapped around from the other end.
    for (int outside : {-1, 7, 100}) {
        EXPECT_TRUE(weekdayName(outside).isEmpty()) << outside;
        EXPECT_TRUE(weekdayAbbreviation(outside).isEmpty()) << outside;
    }
    for (int outside : {0, 13, -1}) {
        EXPECT_TRUE(monthName(outside).isEmpty()) << outside;
        EXPECT_TRUE(monthAbbreviation(outside).isEmpty()) << outside;
    }
    EXPECT_TRUE(eraText(SDate()).isEmpty());
    // No scope is alive here: these names come from the thread locale that stands once the last
    // round's scope has ended, and the test relies on its being English.
    EXPECT_STREQ(monthName(1).c_str(), "January");
    EXPECT_STREQ(monthAbbreviation(12).c_str(), "Dec");
    EXPECT_STREQ(amPmShortDesignator(false).c_str(), "P");
}

TEST(LocaleDateText, ChineseNamesInTheirCodePageAndQuestionMarksWhereTheyDoNotFit) {
    ThreadLocaleScope locale(kChineseChina);
    {
        // The thread's locale picks the language and the code page picks the bytes. The block ends
        // this code page before the last check, while the Chinese locale stays.
        AnsiCodePageScope chinese(936);
        EXPECT_STREQ(weekdayName(0).c_str(), "\xD0\xC7\xC6\xDA\xC8\xD5");      // 星期日
        EXPECT_STREQ(monthName(7).c_str(), "\xC6\xDF\xD4\xC2");                // 七月
        EXPECT_STREQ(monthAbbreviation(7).c_str(), "7\xD4\xC2");               // 7月
        EXPECT_STREQ(amPmDesignator(false).c_str(), "\xCF\xC2\xCE\xE7");       // 下午
        // The short form is the first character and not the first byte: two bytes here, as A is
        // one byte of AM.
        EXPECT_STREQ(amPmShortDesignator(false).c_str(), "\xCF\xC2");          // 下
        EXPECT_STREQ(eraText(SDate(2009, 7, 4)).c_str(), "\xB9\xAB\xD4\xAA");  // 公元
    }
    // The digit exists in this code page and stays; the character after it does not and becomes
    // one question mark, not one for each of its bytes.
    EXPECT_STREQ(monthAbbreviation(7).c_str(), "7?");  // code page 1252
}

TEST(LocaleDateText, FormatterUsesTheThreadLocaleNames) {
    ThreadLocaleScope locale(kGermanGermany);
    SDateTime instant(SDate(2009, 7, 4), STime(13 * 3600000));
    // Inserted names are not read as pattern again; otherwise the s, t and m in Samstag would turn
    // into seconds, AM/PM and minutes. The periods, commas and spaces are copied as they stand.
    EXPECT_STREQ(instant.format(SAnsiString("dddd, d. MMMM yyyy, gg"), getUtcTimeZone()).c_str(),
                 "Samstag, 4. Juli 2009, n. Chr.");
}
