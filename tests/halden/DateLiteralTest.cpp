// DateLiteralTest.cpp - the date and time texts the server reads, and its LIKE patterns, on
// their own.
#include <gtest/gtest.h>

#include "server/LikePattern.h"
#include "values/DateLiteral.h"

namespace haldentest {
namespace {

// Each text is parsed and then written back in one fixed form, so that a single comparison checks
// both date and time. A null stored text marks input that must be refused.
TEST(DateLiteral, ReadsTheServersFormsIntoTheStoredText) {
    struct DateCase {
        const char* text;
        const char* stored;  // nullptr: no date
    };
    // Some rules the table fixes: two-digit years fall in either century (20 is 2020, 99 is 1999),
    // a time alone gets the date 1900-01-01, and 12:00AM is midnight. After a point the digits are
    // a fraction, so .5 is 500 milliseconds; after a colon, 997 is a count of milliseconds.
    const DateCase kCases[] = {
        {"Jan 5, 2020", "2020-01-05 00:00:00.000"},
        {"Jan 5 2020 10:00:00", "2020-01-05 10:00:00.000"},
        {"Jan 5 2020 10:00", "2020-01-05 10:00:00.000"},
        {"january 5 2020", "2020-01-05 00:00:00.000"},
        {"5 Jan 2020", "2020-01-05 00:00:00.000"},
        {"Dec 31 1999 11:59:59:997PM", "1999-12-31 23:59:59.997"},
        {"Jan 5 2020 12:00AM", "2020-01-05 00:00:00.000"},
        {"Jan 5 2020 12:30 pm", "2020-01-05 12:30:00.000"},
        {"01/05/2020", "2020-01-05 00:00:00.000"},
        {"1-5-20", "2020-01-05 00:00:00.000"},
        {"1.5.99", "1999-01-05 00:00:00.000"},
        {"2020/01/05 10:00", "2020-01-05 10:00:00.000"},
        {"20200105", "2020-01-05 00:00:00.000"},
        {"200105", "2020-01-05 00:00:00.000"},
        {"2020-01-05 10:00:30.5", "2020-01-05 10:00:30.500"},
        {"10:20", "1900-01-01 10:20:00.000"},
        {"10AM", "1900-01-01 10:00:00.000"},
        {"Feb 29 2020", "2020-02-29 00:00:00.000"},
        {"Feb 29 2019", nullptr},
        {"Jan 32 2020", nullptr},
        {"Jun 5", nullptr},
        {"Foo 5 2020", nullptr},
        {"01/05-2020", nullptr},
        {"Jan 5 2020 25:00", nullptr},
        {"Jan 5 2020 13:00PM", nullptr},
        {"", nullptr},
        {"tomorrow", nullptr},
    };
    for (const DateCase& c : kCases) {
        halden::StoredDateTime value;
        bool parsed = halden::parseDateLiteral(c.text, value);
        EXPECT_EQ(parsed, c.stored != nullptr) << c.text;
        // EXPECT_EQ does not stop the loop, so a refused case that parses by mistake still gets
        // here; the check keeps its null text out of the comparison.
        if (parsed && c.stored != nullptr) {
            EXPECT_EQ(halden::formatDateTimeText(value), c.stored) << c.text;
        }
    }
}

TEST(LikePattern, MatchesAsTheServerDoes) {
    struct LikeCase {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // Letter case counts, and % may match nothing: in "ABCz" it is empty and _ takes the z. _
    // stands for one character, not one byte, as "üß" shows. A bracket that is never closed is an
    // ordinary character.
    const LikeCase kCases[] = {
        {"AB%C_", "ABxyCz", true}, {"AB%C_", "abxyCz", false},
        {"AB%C_", "ABCz", true},   {"AB%C_", "ABC", false},
        {"%", "", true},           {"_", "", false},
        {"a%b%c", "aXbYc", true},  {"a%b%c", "aXbY", false},
        {"[a-c]x", "bx", true},    {"[a-c]x", "dx", false},
        {"[^a-c]x", "dx", true},   {"[ab]%", "b", true},
        {"[]]x", "]x", true},      {"ü_", "üß", true},
        {"%ß", "Grüß", true},      {"[x", "[x", true},
        {"%%%a", "bba", true},
    };
    for (const LikeCase& c : kCases)
        EXPECT_EQ(halden::likeMatches(c.pattern, c.text), c.matches)
            << c.pattern << " ~ " << c.text;
    // With ! as the escape character, the % after it is a plain percent sign, so the pattern fits
    // "50%" and nothing longer or different.
    EXPECT_TRUE(halden::likeMatches("50!%", "50%", U'!'));
    EXPECT_FALSE(halden::likeMatches("50!%", "500", U'!'));
    // A long text costs its length, not its length to the power of the pattern's %s.
    std::string longText(200000, 'a');
    // The text holds no b, so the match can fail only after the whole text has been tried.
    EXPECT_FALSE(halden::likeMatches("%a%a%a%a%b", longText));
}

}  // namespace
}  // namespace haldentest
