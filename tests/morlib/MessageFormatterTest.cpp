// MessageFormatterTest.cpp - numbered markers replaced by their arguments: order, repetition,
// missing arguments, the escape character, integer and later arguments, multibyte formats; and
// the printf-style formats that FormatMessageArgs makes positional first.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "AnsiCodePageScope.h"
#include "morlib/FormatMessageArgs.h"
#include "morlib/SMessageFormatter.h"

using namespace MorlibKQ500;

namespace {

constexpr SMBChar kPercentMarker{'%'};

std::string formatWith(const char* format, const std::vector<std::string>& args) {
    SMessageFormatter formatter(SAnsiString(format), kPercentMarker);
    for (const std::string& arg : args) formatter.addArg(SAnsiString(arg.c_str()));
    SAnsiString out("stale");
    formatter.format(out);
    return out.c_str();
}

}  // namespace

TEST(SMessageFormatter, FormatsTheAssertionReport) {
    SMessageFormatter formatter(SAnsiString("assert failure: (%1:%2). (%3 : %4)."), kPercentMarker);
    formatter.addArg(SAnsiString("unitA.ext"));
    formatter.addArg(12);
    formatter.addArg(SAnsiString("x != 0"));
    formatter.addArg(SAnsiString("no message"));
    SAnsiString out;
    formatter.format(out);
    EXPECT_STREQ(out.c_str(), "assert failure: (unitA.ext:12). (x != 0 : no message).");
    EXPECT_EQ(formatter.getArgCount(), 4);
}

TEST(SMessageFormatter, ReplacesMarkersThatNameAnArgumentAndKeepsTheRest) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"%2 before %1", {"one"}, "%2 before one"},  // no second argument: stays
        {"%1, %1 and %1", {"x"}, "x, x and x"},
        {"%0 %01 %x %", {"a"}, "%0 %01 %x %"},
        {"%12", {"a"}, "%12"},  // read greedily: argument 12, which is not there
        {"%1^2", {"a"}, "a2"},  // the escape ends the number
        {"100^^%", {}, "100^%"},
        {"a^b^^c^", {}, "ab^c"},
        {"^%1", {"a"}, "a"},  // a single escape vanishes and the marker still counts
        {"%%1", {"a"}, "%a"},
        {"no markers", {"a"}, "no markers"},
        {"", {"a"}, ""},
        {"%99999999999999999999 %1", {"a"}, "%99999999999999999999 a"},  // no overflow
    };
    for (const Case& c : cases) EXPECT_EQ(formatWith(c.format, c.args), c.expected) << c.format;
}

TEST(SMessageFormatter, KeepsArgumentsBeyondFiveThroughEveryGrowth) {
    std::vector<std::string> args;
    for (int i = 1; i <= 70; ++i) args.push_back("a" + std::to_string(i));
    // Room for later arguments grows at 6, 21, 36 and 66 arguments.
    EXPECT_EQ(formatWith("%5 %6 %7 %20 %21 %22 %35 %36 %65 %66 %70 %71", args),
              "a5 a6 a7 a20 a21 a22 a35 a36 a65 a66 a70 %71");
    std::vector<std::string> seven(args.begin(), args.begin() + 7);
    EXPECT_EQ(formatWith("%7%6%8", seven), "a7a6%8");
}

TEST(SMessageFormatter, WritesIntegerArgumentsInDecimal) {
    SMessageFormatter formatter(SAnsiString("%1|%2|%3|%4|%5|%6|%7"), kPercentMarker);
    formatter.addArg(0);
    formatter.addArg(-42);
    formatter.addArg(INT_MIN);
    formatter.addArg(SAnsiString("text"));
    formatter.addArg(INT_MAX);
    formatter.addArg(INT_MIN);  // from the sixth on kept as text
    formatter.addArg(7);
    SAnsiString out;
    formatter.format(out);
    EXPECT_STREQ(out.c_str(), "0|-42|-2147483648|text|2147483647|-2147483648|7");
}

TEST(SMessageFormatter, WalksDoubleByteFormatsByCharacter) {
    AnsiCodePageScope shiftJis(932);
    // 0x81 0x5E is one character whose second byte has the value of '^'; 0x81 0x93 is the
    // full-width percent sign, which serves as a marker of its own.
    EXPECT_EQ(formatWith("\x81\x5E%1\x81\x5E", {"a"}),
              "\x81\x5E"
              "a\x81\x5E");
    SMessageFormatter formatter(SAnsiString("<\x81\x93"
                                            "1>%1"),
                                SMBChar("\x81\x93"));
    formatter.addArg(SAnsiString("\x82\xA0"));
    SAnsiString out;
    formatter.format(out);
    EXPECT_STREQ(out.c_str(), "<\x82\xA0>%1");
}

TEST(FormatMessageArgs, MakesPrintfFormatsPositionalAndKeepsPositionalOnes) {
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"Value %s of %5.2f", "Value %1 of %2"},
        {"%d%i%u%x%X%o%c%p%e%E%g%G%F%n", "%1%2%3%4%5%6%7%8%9%10%11%12%13%14"},
        {"%ld and %hs and %Lf and %.3s and %10d", "%1 and %2 and %3 and %4 and %5"},
        {"a%%b", "a%1%2b"},
        {"trailing %%", "trailing %%"},  // a '%' at the end: used unchanged
        {"Failed to get file attribute for file: %1, error: %2",
         "Failed to get file attribute for file: %1, error: %2"},
        {"%1 is", "%1 is"},          // white space after a marker's digits
        {"100% sure", "100% sure"},  // white space after a '%'
        {"Cannot open %1.", "Cannot open %1."},
        {"(%2:%1)", "(%2:%1)"},
        {"%1l then %s", "%1l then %1"},  // a size letter alone completes nothing
        {"%q and %s", "%1q and %2"},     // an unknown letter stays
        {"no markers", "no markers"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(toPositionalFormat(SAnsiString(c.format)).c_str(), c.expected) << c.format;
    }
}

TEST(FormatMessageArgs, ReadsWidthDigitsAndWhiteSpaceInTheCodePage) {
    struct Case {
        uint32_t codePage;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {1252, "%1\xA0of %s", "%1\xA0of %s"},  // a no-break space after the digits: positional
        {65001, "%1\xE3\x80\x80of %s", "%1\xE3\x80\x80of %s"},  // U+3000
        {65001, "%\xEF\xBC\x91s and %s", "%1 and %2"},  // U+FF11, a full-width digit, as width
        {932, "%\x81\x40s", "%\x81\x40s"},              // the double-byte ideographic space
        {932, "\x82\xA0%s", "\x82\xA0%1"},
    };
    for (const Case& c : cases) {
        AnsiCodePageScope codePage(c.codePage);
        EXPECT_STREQ(toPositionalFormat(SAnsiString(c.format)).c_str(), c.expected)
            << c.codePage << " " << c.format;
    }
}

TEST(FormatMessageArgs, SubstitutesArgumentsUpToTheFirstAbsentOne) {
    SAnsiString out;
    FormatMessageArgs(out, "Relative path: %1", "dir\\f.txt");
    EXPECT_STREQ(out.c_str(), "Relative path: dir\\f.txt");
    FormatMessageArgs(out, "Name %s, size %d", SAnsiString("f.txt"), "12");
    EXPECT_STREQ(out.c_str(), "Name f.txt, size 12");
    FormatMessageArgs(out, "(%2:%1) %1.", "first", "second");
    EXPECT_STREQ(out.c_str(), "(second:first) first.");
    FormatMessageArgs(out, "%1 %2 %3", "a", SFormatArg(), "c");  // stops at the absent one
    EXPECT_STREQ(out.c_str(), "a %2 %3");
    FormatMessageArgs(out, "%1|%2", "", static_cast<const char*>(nullptr));  // present, empty
    EXPECT_STREQ(out.c_str(), "|");
    FormatMessageArgs(out, "%12%1", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12");
    EXPECT_STREQ(out.c_str(), "121");
    FormatMessageArgs(out, nullptr, "a");
    EXPECT_STREQ(out.c_str(), "");
}
