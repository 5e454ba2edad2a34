// WideFormatTest.cpp - the UTF-16 formatter: a table of conversions with their expected text, then
// the cut-off cases of small, exact and missing buffers.
#include "platform/WideFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <iterator>
#include <string>

#include "AnsiCodePageScope.h"

using platform::formatWide;

namespace {

// Narrow %hs arguments in these cases are in 936.
constexpr uint32_t kCaseCodePage = 936;

// Conversions are checked by formatting into a local buffer and comparing the text with a literal.
// The table goes through formatted(), which passes its variable arguments to formatWideV with a
// fixed code page and ample room. The later tests call formatWide directly, because there the
// buffer size, the code page or the return value is the point. Across all of them the answer is
// the number of UTF-16 units written without the terminator, or -1 when the text was cut or there
// was no room to write.
std::u16string formatted(const char16_t* format, ...) {
    char16_t buffer[128];
    va_list args;
    va_start(args, format);
    const int written =
        platform::formatWideV(buffer, std::size(buffer), kCaseCodePage, format, args);
    va_end(args);
    // The marker matches no expected text, so a case that outgrows the 128 units fails visibly.
    if (written < 0) return u"<cut>";
    // The length comes from the returned count, not from the terminator, so a wrong count makes
    // the comparison fail too.
    return std::u16string(buffer, static_cast<size_t>(written));
}

std::string printable(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\u" + std::to_string(static_cast<unsigned>(c));
        }
    }
    return out;
}

// The actual text is an owned string because the buffer it came from is gone when formatted()
// returns; the other two members point at literals.
struct FormatCase {
    const char16_t* format;
    std::u16string actual;
    const char16_t* expected;
};

// clang-format off
#define FORMAT_CASE(want, fmt, ...) FormatCase{fmt, formatted(fmt __VA_OPT__(,) __VA_ARGS__), want}
// clang-format on

}  // namespace

TEST(WideFormat, ConversionsGiveTheirText) {
    // Typed null pointers, so that each conversion receives the pointer type it reads from the
    // variable arguments.
    const char16_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    // Precision applies before width: %6.3d turns 42 into 042, then pads to six units. A negative
    // width from * means left alignment, so -3 and 7 give "7  ". %hd keeps the low 16 bits, so
    // 65535 becomes -1. For %hs precision counts converted text, not bytes: %.1hs takes two bytes
    // of 936 and gives one character. Precision also cuts the "(null)" substitute, but it leaves a
    // %c character whole.
    const FormatCase kCases[] = {
        FORMAT_CASE(u"plain text", u"plain text"),
        FORMAT_CASE(u"100%", u"100%%"),
        FORMAT_CASE(u"42 -7 0", u"%d %i %d", 42, -7, 0),
        FORMAT_CASE(u"-2147483648 2147483647", u"%d %d", INT_MIN, INT_MAX),
        FORMAT_CASE(u"4294967295 ff FF 0", u"%u %x %X %x", -1, 255, 255, 0),
        FORMAT_CASE(u"[  42][42  ][0042][-042]", u"[%4d][%-4d][%04d][%04d]", 42, 42, 42, -42),
        FORMAT_CASE(u"[   042][00042][42   ]", u"[%6.3d][%.5d][%-05d]", 42, 42, 42),
        FORMAT_CASE(u"[][1][0]", u"[%.0d][%.0d][%d]", 0, 1, 0),  // precision 0 prints no 0
        FORMAT_CASE(u"[  7][7  ][007]", u"[%*d][%*d][%.*d]", 3, 7, -3, 7, 3, 7),
        FORMAT_CASE(u"[7]", u"[%.*d]", -1, 7),  // a negative precision is none
        FORMAT_CASE(u"2024/01/05 09:08:07", u"%04ld/%02ld/%02ld %02d:%02d:%02d", 2024L, 1L, 5L, 9,
                    8, 7),
        FORMAT_CASE(u"-9223372036854775808 18446744073709551615", u"%I64d %llu", LLONG_MIN,
                    ULLONG_MAX),
        FORMAT_CASE(u"ABCDEF0123456789", u"%llX", 0xABCDEF0123456789ULL),
        FORMAT_CASE(u"-1 65535", u"%hd %hu", 65535, -1),
        FORMAT_CASE(u"0A", u"%.2X", 10),
        FORMAT_CASE(u"a中b", u"%s", u"a中b"),
        FORMAT_CASE(u"a中b", u"%ls", u"a中b"),
        FORMAT_CASE(u"中文", u"%hs", "\xD6\xD0\xCE\xC4"),
        FORMAT_CASE(u"[   ab][ab   ][abc][中]", u"[%5s][%-5ls][%.3s][%.1hs]", u"ab", u"ab",
                    u"abcdef", "\xD6\xD0\xCE\xC4"),
        FORMAT_CASE(u"[(null)][(null)][(nu]", u"[%s][%hs][%.3ls]", nullWide, nullNarrow, nullWide),
        FORMAT_CASE(u"[x][  中][y]", u"[%c][%3c][%.0lc]", u'x', u'中', u'y'),
        FORMAT_CASE(u"Unable To Connect to Halden Server srv.\nDetails: no route",
                    u"Unable To Connect to Halden Server %hs.\nDetails: %hs", "srv", "no route"),
        FORMAT_CASE(u"Database field 'f' cannot be found in table 't'",
                    u"Database field '%ls' cannot be found in table '%ls'", u"f", u"t"),
        FORMAT_CASE(u"%f 5 %q", u"%f %d %q", 5),  // unknown conversions stay as text, take nothing
        FORMAT_CASE(u"end %", u"end %"),
        FORMAT_CASE(u"abc", u"%.*ls", 3, u"abcdef"),
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.actual, c.expected) << printable(c.format) << " gave " << printable(c.actual);
    }
}

TEST(WideFormat, PrecisionBoundsAnUnterminatedText) {
    const char16_t unterminated[3] = {u'a', u'b', u'c'};
    // The array has no terminator, so reading must stop after the third unit; a look at a fourth
    // would run past its end.
    EXPECT_EQ(formatted(u"%.3s", unterminated), u"abc");
}

TEST(WideFormat, NarrowTextFollowsTheNamedCodePage) {
    char16_t buffer[16];
    // The count is in units of the result: two bytes here and three in the UTF-8 call below both
    // give 1.
    EXPECT_EQ(formatWide(buffer, 16, 932, u"%hs", "\x93\xFA"), 1);
    EXPECT_EQ(std::u16string(buffer), u"日");
    EXPECT_EQ(formatWide(buffer, 16, 65001, u"%hs", "\xE6\x97\xA5"), 1);
    EXPECT_EQ(std::u16string(buffer), u"日");
    AnsiCodePageScope western(1252);
    EXPECT_EQ(formatWide(buffer, 16, platform::kAnsiCodePage, u"%hs", "\x80"), 1);
    EXPECT_EQ(std::u16string(buffer), u"€");
}

TEST(WideFormat, CutsToTheBufferAndTerminates) {
    // The size includes the terminator, so 11 units of text need 12. With 11 the last digit is
    // lost and the answer is -1.
    struct CutCase {
        size_t size;
        int answer;
        const char16_t* text;
    };
    // "value 12345" is 11 units.
    const CutCase kCases[] = {
        {1, -1, u""},
        {2, -1, u"v"},
        {11, -1, u"value 1234"},
        {12, 11, u"value 12345"},
        {40, 11, u"value 12345"},
    };
    for (const auto& c : kCases) {
        // Larger than the biggest size tried, 40, so the unit just past the stated size can be
        // inspected for the fill character.
        char16_t buffer[48];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(formatWide(buffer, c.size, 0, u"value %d", 12345), c.answer) << c.size;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.size;
        EXPECT_EQ(buffer[c.size], u'#') << c.size;  // nothing past the buffer
    }
}

TEST(WideFormat, CutNeverSplitsASurrogatePair) {
    char16_t buffer[4];
    // Four units leave three for text. After "ab" only one is free and the pair needs two, so it
    // is dropped whole.
    EXPECT_EQ(formatWide(buffer, 4, 0, u"ab%s", u"\U0001F600"), -1);
    EXPECT_EQ(std::u16string(buffer), u"ab");
    EXPECT_EQ(formatWide(buffer, 4, 0, u"%10d", 1), -1);  // padding alone is cut too
    EXPECT_EQ(std::u16string(buffer), u"   ");
}

TEST(WideFormat, MissingBufferOrFormat) {
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(formatWide(nullptr, 10, 0, u"abc"), -1);
    EXPECT_EQ(formatWide(buffer, 0, 0, u"abc"), -1);
    EXPECT_EQ(buffer[0], u'#');
    // A null format counts as empty text: the answer is 0 and a terminator is written.
    EXPECT_EQ(formatWide(buffer, 4, 0, nullptr), 0);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(formatWide(buffer, 4, 0, u""), 0);
}

TEST(WideFormat, HugeWidthStaysBounded) {
    char16_t buffer[8];
    // The widths are the largest int, a number too big for int, and INT_MIN, which has no positive
    // counterpart in int. The last one aligns left: the digit and six spaces fill seven units, and
    // the terminator takes the eighth.
    EXPECT_EQ(formatWide(buffer, 8, 0, u"%2147483647d", 1), -1);
    EXPECT_EQ(formatWide(buffer, 8, 0, u"%99999999999999d", 1), -1);
    EXPECT_EQ(formatWide(buffer, 8, 0, u"%*d", INT_MIN, 1), -1);
    EXPECT_EQ(std::u16string(buffer), u"1      ");
}
