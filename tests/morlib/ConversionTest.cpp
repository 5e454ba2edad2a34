// ConversionTest.cpp - the strings between the ANSI code page and UTF-16 in 1252, 932 and 65001:
// '?' for what does not convert, caller buffers that are too small, errno, failed allocations.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "AllocationFaultScope.h"
#include "AnsiCodePageScope.h"
#include "StringText.h"
#include "morlib/SAnsiString.h"
#include "morlib/SWCharString.h"

using namespace MorlibKQ500;

namespace {

struct TextCase {
    uint32_t codePage;
    const char* narrow;
    const char16_t* wide;
};

// Texts that convert both ways.
// clang-format off
const TextCase kRoundTrips[] = {
    {1252, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
    {932, "\x93\xFA\x96\x7B" "a\xB1", u"\u65E5\u672Ca\uFF71"},
    {65001, "caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC"},
    {65001, "\xF0\x9F\x98\x80", u"\U0001F600"},
};
// clang-format on

// Narrow texts with bytes that do not convert: each such byte becomes '?', the rest converts.
// clang-format off
const TextCase kBadNarrow[] = {
    {932, "a\x85\x40" "b", u"a?@b"},  // a lead byte whose pair has no character
    {932, "a\x93", u"a?"},            // a lead byte before the terminator
    {65001, "a\xFF" "b\xC3\xA9", u"a?b\u00E9"},
    // Bad bytes before, between and after characters of two, three and four bytes: only they
    // become '?'.
    {65001, "a\xFF\xF0\x9F\x98\x80", u"a?\U0001F600"},
    {65001, "\xFF\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"?\u00E9\u20AC\U0001F600"},
    {65001, "\xC3\xA9\xFE\xE2\x82\xAC\x80\xF0\x9F\x98\x80\xFF",
     u"\u00E9?\u20AC?\U0001F600?"},
    {65001, "\xF0\x9F\x98\x80\xC0\xF0\x9F\x98\x81\xF8", u"\U0001F600?\U0001F601?"},
};
// clang-format on

// UTF-16 texts with characters the code page cannot hold.
// clang-format off
const TextCase kBadWide[] = {
    {1252, "?x\xE9", u"\u65E5x\u00E9"},
    {932, "\x93\xFA?", u"\u65E5\uD55C"},
    {65001, "a?b", u"a\xD800" u"b"},
    // A lone half before and after a whole pair: the pair converts.
    {65001, "?\xF0\x9F\x98\x80?", u"\xDC00\U0001F600\xD800"},
    // A pair without a form is one character, and one '?'.
    {1252, "?x\xE9?", u"\U0001F600x\u00E9\u65E5"},
};
// clang-format on

}  // namespace

TEST(Conversion, TextRoundTripsInEachCodePage) {
    for (const auto& c : kRoundTrips) {
        AnsiCodePageScope codePage(c.codePage);
        SWCharString wide;
        EXPECT_TRUE(wide.fromMBCS(c.narrow));
        EXPECT_EQ(text(wide), c.wide) << c.codePage << " " << c.narrow;
        EXPECT_EQ(wide.getNBytesForMBCS(), std::strlen(c.narrow) + 1) << c.codePage;

        SAnsiString narrow;
        EXPECT_TRUE(narrow.fromWide(c.wide));
        EXPECT_EQ(text(narrow), c.narrow) << c.codePage;

        char bytes[32];
        EXPECT_EQ(wide.toMBCS(bytes, sizeof bytes), std::strlen(c.narrow) + 1);
        EXPECT_STREQ(bytes, c.narrow);
        char16_t units[32];
        EXPECT_EQ(narrow.toWide(units, sizeof units), wide.getLength() + 1);
        EXPECT_EQ(std::u16string(units), c.wide);
    }
}

TEST(Conversion, BytesThatDoNotConvertBecomeQuestionMarks) {
    for (const auto& c : kBadNarrow) {
        AnsiCodePageScope codePage(c.codePage);
        SWCharString wide(u"old");
        EXPECT_TRUE(wide.fromMBCS(c.narrow));
        EXPECT_EQ(text(wide), c.wide) << c.codePage << " " << c.narrow;

        char16_t units[16];
        SAnsiString narrow(c.narrow);
        EXPECT_EQ(narrow.toWide(units, sizeof units),
                  std::char_traits<char16_t>::length(c.wide) + 1);
        EXPECT_EQ(std::u16string(units), c.wide) << c.codePage << " " << c.narrow;
    }
}

TEST(Conversion, CharactersThatDoNotConvertBecomeQuestionMarks) {
    for (const auto& c : kBadWide) {
        AnsiCodePageScope codePage(c.codePage);
        SAnsiString narrow("old");
        EXPECT_TRUE(narrow.fromWide(c.wide));
        EXPECT_EQ(text(narrow), c.narrow) << c.codePage;

        SWCharString wide(c.wide);
        EXPECT_EQ(wide.getNBytesForMBCS(), std::strlen(c.narrow) + 1) << c.codePage;
        char bytes[16];
        EXPECT_EQ(wide.toMBCS(bytes, sizeof bytes), std::strlen(c.narrow) + 1) << c.codePage;
        EXPECT_STREQ(bytes, c.narrow);
    }
}

TEST(Conversion, EmptyAndNullTextsGiveTheEmptyString) {
    SWCharString wide(u"x");
    EXPECT_TRUE(wide.fromMBCS(nullptr));
    EXPECT_EQ(wide.getStringBuffer(), GetStaticEmptyWideBuffer());
    wide = u"x";
    EXPECT_TRUE(wide.fromMBCS(""));
    EXPECT_TRUE(wide.isEmpty());

    SAnsiString narrow("x");
    EXPECT_TRUE(narrow.fromWide(nullptr));
    EXPECT_EQ(narrow.getStringBuffer(), GetStaticEmptyAnsiBuffer());
    narrow = "x";
    EXPECT_TRUE(narrow.fromWide(u""));
    EXPECT_TRUE(narrow.isEmpty());
    EXPECT_EQ(SWCharString().getNBytesForMBCS(), 1u);
}

TEST(Conversion, ABufferTooSmallIsCutTerminatedAndCounted) {
    AnsiCodePageScope japanese(932);
    struct Case {
        uint32_t size;
        const char* expected;  // what the buffer holds
        uint32_t result;       // bytes written, terminator included
    };
    // "日本a": a character that does not fit whole leaves '?' up to the terminator's place.
    // clang-format off
    const Case narrowCases[] = {
        {6, "\x93\xFA\x96\x7B" "a", 6}, {5, "\x93\xFA\x96\x7B", 5}, {4, "\x93\xFA?", 4},
        {3, "\x93\xFA", 3},             {2, "?", 2},                 {1, "", 1},
    };
    // clang-format on
    SWCharString wide(u"\u65E5\u672Ca");
    for (const auto& c : narrowCases) {
        char bytes[8];
        std::memset(bytes, 'Z', sizeof bytes);
        EXPECT_EQ(wide.toMBCS(bytes, c.size), c.result) << c.size;
        EXPECT_STREQ(bytes, c.expected) << c.size;
        EXPECT_EQ(bytes[c.size], 'Z') << c.size;  // nothing past the buffer
    }
    char untouched = 'Z';
    EXPECT_EQ(wide.toMBCS(&untouched, 0), 0u);
    EXPECT_EQ(untouched, 'Z');
    EXPECT_EQ(wide.toMBCS(nullptr, 8), 0u);

    SAnsiString narrow("abcdef");
    char16_t units[8];
    std::fill(std::begin(units), std::end(units), u'Z');
    EXPECT_EQ(narrow.toWide(units, 4 * sizeof(char16_t)), 4u);
    EXPECT_EQ(std::u16string(units), u"abc");
    EXPECT_EQ(units[4], u'Z');
    EXPECT_EQ(narrow.toWide(units, 7 * sizeof(char16_t)), 7u);  // exactly the text and terminator
    EXPECT_EQ(std::u16string(units), u"abcdef");
    EXPECT_EQ(narrow.toWide(units, 1), 0u);
    EXPECT_EQ(narrow.toWide(nullptr, 16), 0u);
}

TEST(Conversion, ABufferTooSmallNeverTakesHalfAPair) {
    AnsiCodePageScope utf8(65001);
    SAnsiString narrow("a\xFF\xF0\x9F\x98\x80");  // "a?" and a pair
    struct Case {
        uint32_t units;  // the buffer's room, terminator included
        const char16_t* expected;
    };
    const Case cases[] = {{5, u"a?\U0001F600"}, {4, u"a?"}, {3, u"a?"}, {2, u"a"}};
    for (const auto& c : cases) {
        char16_t units[8];
        std::fill(std::begin(units), std::end(units), u'Z');
        const uint32_t written = narrow.toWide(units, c.units * sizeof(char16_t));
        EXPECT_EQ(std::u16string(units), c.expected) << c.units;
        EXPECT_EQ(written, std::char_traits<char16_t>::length(c.expected) + 1) << c.units;
        EXPECT_EQ(units[c.units], u'Z') << c.units;
    }
}

TEST(Conversion, ErrnoIsKept) {
    AnsiCodePageScope utf8(65001);
    errno = 1234;
    SWCharString wide;
    wide.fromMBCS("a\xFF");
    SAnsiString narrow;
    narrow.fromWide(u"a\xD800");
    char bytes[4];
    SWCharString(u"a\xD800").toMBCS(bytes, sizeof bytes);
    char16_t units[4];
    SAnsiString("a\xFF").toWide(units, sizeof units);
    SWCharString(u"a\xD800").getNBytesForMBCS();
    EXPECT_EQ(errno, 1234);
}

TEST(Conversion, AFailedAllocationKeepsTheOldText) {
    SWCharString wide(u"old");
    SAnsiString narrow("old");
    {
        AllocationFaultScope refuse(0);
        EXPECT_THROW(wide.fromMBCS("new text"), std::bad_alloc);
        EXPECT_THROW(narrow.fromWide(u"new text"), std::bad_alloc);
    }
    EXPECT_EQ(text(wide), u"old");
    EXPECT_EQ(text(narrow), "old");
}

TEST(Conversion, AsciiAndByteBuffers) {
    SAnsiString s("old");
    EXPECT_TRUE(s.fromASCII("plain"));
    EXPECT_EQ(text(s), "plain");
    EXPECT_FALSE(s.fromASCII("caf\xE9"));
    EXPECT_EQ(text(s), "plain");
    EXPECT_TRUE(s.fromASCII(nullptr));
    EXPECT_EQ(s.getStringBuffer(), GetStaticEmptyBuffer());

    // Units at an odd address, without a terminator, with an odd byte left over.
    const char16_t units[] = {u'h', u'\u00E9', u'!'};
    char bytes[1 + sizeof units + 1] = {};
    std::memcpy(bytes + 1, units, sizeof units);
    EXPECT_TRUE(s.fromUnicodeBuffer(bytes + 1, sizeof units + 1));
    EXPECT_EQ(text(s), "h\xE9!");
    EXPECT_TRUE(s.fromUnicodeBuffer(bytes + 1, 1));
    EXPECT_TRUE(s.isEmpty());

    EXPECT_TRUE(s.fromMBCS("mbcs"));
    EXPECT_EQ(text(s), "mbcs");
    EXPECT_TRUE(s.fromMBCS(nullptr));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(s.fromNative("native"));
    EXPECT_EQ(text(s), "native");

    SWCharString wide;
    EXPECT_TRUE(wide.fromNative(u"native"));
    EXPECT_EQ(text(wide), u"native");
}
