// CodePageTest.cpp - narrow text in Windows code pages to UTF-16 and back: real text, '?' for what
// does not convert (never ICU's own marks), the buffer forms, lead bytes and concurrent use.
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AnsiCodePageScope.h"
#include "ScratchFolder.h"

using platform::narrowToWide;
using platform::wideToNarrow;

namespace {

// Runs fixed tables of bytes and UTF-16 text through the conversions and compares exact results.
// The string forms return a whole converted string, while the buffer forms take a length, with -1
// for terminated text, then a destination and its size, and answer a count, with 0 for failure.
// One table of real text serves both the round trip and the threaded test. The ANSI code page is a
// setting shared by the whole process, so tests change it inside an AnsiCodePageScope, and the
// test of the default relies on it being 1252 again.
constexpr uint32_t kEveryCodePage[] = {
    874,  932,   936,   949,   950,   1250,  1251,  1252,  1253,  1254,  1255,  1256,  1257,
    1258, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28605, 65001, 0};

// Text that each code page holds, with its bytes there.
struct TextCase {
    uint32_t codePage;
    const char* bytes;
    const char16_t* text;
};

// The rows mix character widths on purpose. In the 936 row three two-byte characters and the
// single byte 0x80 make 4 units from 7 bytes, and in the UTF-8 row the last character takes 4
// bytes and 2 units. The 1252 literal is split because an 'e' straight after \xDF would be read as
// part of the hex escape.
const TextCase kRealText[] = {
    {936, "\xD6\xD0\xCE\xC4\xD7\xD6\x80", u"中文字€"},
    {932, "\x93\xFA\x96\x7B\x8C\xEA\xB1", u"日本語ｱ"},
    {949, "\xC7\xD1\xB1\xB9", u"한국"},
    {950, "\xA4\xA4\xA4\xE5", u"中文"},
    {65001, "\xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC \xF0\x9F\x98\x80", u"中文 € \U0001F600"},
    {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"},
    {28597, "\xC5\xEB\xEB\xDC\xE4\xE1", u"Ελλάδα"},
    {1252,
     "Gr\xFC\xDF"
     "e\x80",
     u"Grüße€"},
};

// ICU's own substitution marks, which must never reach a caller.
bool hasIcuMark(const std::u16string& text) {
    // Usable only where neither mark is expected: 932 and other pages have a real U+001A, which
    // BytesReadAsWindowsReadsThem converts, so that test does not call this.
    return text.find(u'\uFFFD') != std::u16string::npos ||
           text.find(u'\x1A') != std::u16string::npos;
}

bool hasIcuMark(const std::string& text) {
    return text.find('\x1A') != std::string::npos || text.find("\xFC\xFC") != std::string::npos;
}

}  // namespace

TEST(CodePage, RealTextRoundTrips) {
    for (const auto& c : kRealText) {
        // Each direction is compared with the literals and not with the other direction's output,
        // so two errors that mirror each other cannot cancel out.
        EXPECT_EQ(narrowToWide(c.codePage, c.bytes), c.text) << c.codePage;
        EXPECT_EQ(wideToNarrow(c.codePage, c.text), c.bytes) << c.codePage;
    }
}

TEST(CodePage, EveryCodePageOpensAndConvertsAscii) {
    // The text includes a tab, quotes and a tilde because letters alone would prove little: some
    // Shift_JIS tables read 0x7E as an overline.
    const std::string ascii = "Select * from [T1] where a <> 'x';\t~";
    const std::u16string wide = u"Select * from [T1] where a <> 'x';\t~";
    for (uint32_t codePage : kEveryCodePage) {
        EXPECT_TRUE(platform::isCodePageSupported(codePage)) << codePage;
        EXPECT_EQ(narrowToWide(codePage, ascii), wide) << codePage;
        EXPECT_EQ(wideToNarrow(codePage, wide), ascii) << codePage;
        EXPECT_GE(platform::maxCharSize(codePage), 1) << codePage;
    }
}

TEST(CodePage, EveryCodePageKeepsAsciiAndUnknownOnesDoNot) {
    for (uint32_t codePage : kEveryCodePage)
        EXPECT_TRUE(platform::keepsAscii(codePage)) << codePage;
    // 1200 is UTF-16, where an ASCII character takes two bytes, and 37 is EBCDIC, where letters
    // have other values.
    for (uint32_t codePage : {1200u, 37u, 12345u})
        EXPECT_FALSE(platform::keepsAscii(codePage)) << codePage;
}

TEST(CodePage, UnknownCodePagesConvertNothing) {
    // Several of these are real Windows code pages, 437 and 54936 among them. What counts is the
    // set this layer supports, not whether Windows knows the number.
    for (uint32_t codePage : {1u, 437u, 1200u, 20127u, 54936u, 65000u}) {
        EXPECT_FALSE(platform::isCodePageSupported(codePage)) << codePage;
        char16_t wide[8] = {u'x'};
        char narrow[8] = {'x'};
        // Eight units would hold "abc" and its terminator, so the 0 comes from the code page and
        // not from lack of room.
        EXPECT_EQ(narrowToWide(codePage, "abc", -1, wide, 8), 0u) << codePage;
        EXPECT_EQ(wideToNarrow(codePage, u"abc", -1, narrow, 8), 0u) << codePage;
        EXPECT_EQ(narrowToWide(codePage, std::string("abc")), u"") << codePage;
        EXPECT_EQ(platform::maxCharSize(codePage), 0) << codePage;
        // 0x81 is a lead byte in 932, 936 and 949, so a false here shows that an unknown page does
        // not borrow another page's table.
        EXPECT_FALSE(platform::isLeadByte(codePage, 0x81)) << codePage;
    }
}

// Windows maps every byte of 1252; the five it leaves undefined are the C1 controls of the same
// value, both ways.
TEST(CodePage, Windows1252UndefinedBytesAreControls) {
    // The first and last bytes are defined ones, the euro sign and U+0178. They show that the rule
    // for the five bytes between them does not spread to their neighbours.
    const std::string bytes = "\x80\x81\x8D\x8F\x90\x9D\x9F";
    const std::u16string units = u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178";
    EXPECT_EQ(narrowToWide(1252, bytes), units);
    EXPECT_EQ(wideToNarrow(1252, units), bytes);
}

TEST(CodePage, Windows932SingleBytesOutsideTheTables) {
    // None of these five bytes starts a pair, so five bytes give five units. Taking 0xFD for a
    // lead byte would swallow the 0xFE after it.
    const std::string bytes = "\x80\xA0\xFD\xFE\xFF";
    const std::u16string units = u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3";
    EXPECT_EQ(narrowToWide(932, bytes), units);
    EXPECT_EQ(wideToNarrow(932, units), bytes);
}

// Bytes whose character Windows' tables give otherwise than ICU's tables of the same code page:
// 932's three control codes (which ICU rotates), and the points and private-use characters of
// 1253, 1255 and 1257. Each byte reads as the character Windows gives and writes back as itself.
TEST(CodePage, BytesReadAsWindowsReadsThem) {
    struct Case {
        uint32_t codePage;
        std::string bytes;
        std::u16string units;
    };
    // In the second row 0x93 0xFA follows the three control codes, so remapping the controls must
    // leave a double-byte character beside them intact. "a\x7F" and "b\x1A" are separate literals
    // because 'b' is a hex digit.
    const Case cases[] = {
        {932, "a\x7F" "b\x1A", u"a\u007Fb\u001A"},
        {932, "\x1A\x1C\x7F\x93\xFA", u"\u001A\u001C\u007F\u65E5"},
        {1253, "\xAA\xD2\xFF", u"\uF8F9\uF8FA\uF8FB"},
        {1255, "\xCA\xD9\xDA\xDB\xDC\xDD\xDE\xDF\xFB\xFC\xFF",
         u"\u05BA\uF88D\uF88E\uF88F\uF890\uF891\uF892\uF893\uF894\uF895\uF896"},
        {1257, "\xA1\xA5", u"\uF8FC\uF8FD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(narrowToWide(c.codePage, c.bytes), c.units) << c.codePage;
        EXPECT_EQ(wideToNarrow(c.codePage, c.units), c.bytes) << c.codePage;
    }
    // Characters ICU's tables write and Windows' do not: no best fit, a '?' as for any other.
    EXPECT_EQ(wideToNarrow(932, u"a\uF86Fb"), "a?b");
    // 932 holds this sign at more than one code, so writing has to choose one: 0x87 0x82.
    EXPECT_EQ(wideToNarrow(932, u"\u2116"), "\x87\x82");
    // Byte 0xAA of 1253 reads as U+F8F9 above, which leaves U+00AA without a byte of its own.
    EXPECT_EQ(wideToNarrow(1253, u"a\u00AAb"), "a?b");
}

TEST(CodePage, WhatDoesNotConvertBecomesAQuestionMark) {
    struct ToNarrow {
        uint32_t codePage;
        std::u16string text;
        std::string expected;
    };
    const ToNarrow toNarrow[] = {
        {1252, u"a中b", "a?b"},
        {28591, u"€中", "??"},
        {932, u"x\u20ACy", "x?y"},  // no euro in 932
        {936, u"\U0001F600", "?"},  // outside the page: one mark for the pair
        {65001,
         u"a\xD800"
         "b",
         "a?b"},  // a lone surrogate has no UTF-8 form
        {1253, u"\u0416", "?"},
    };
    for (const auto& c : toNarrow) {
        const std::string narrow = wideToNarrow(c.codePage, c.text);
        EXPECT_EQ(narrow, c.expected) << c.codePage;
        EXPECT_FALSE(hasIcuMark(narrow)) << c.codePage;
    }

    struct ToWide {
        uint32_t codePage;
        std::string bytes;
        std::u16string expected;
    };
    // The second byte decides how much a mark replaces. 0x40 is a possible trail byte, so 0x85
    // 0x40 vanishes into one mark, but 0x20 is not, so only 0x81 is replaced and the space
    // survives. In the UTF-8 row 0xFF gets one mark and the cut sequence 0xE4 0xB8 gets one for
    // both its bytes.
    const ToWide toWide[] = {
        {932, "\x85\x40z", u"?z"},   // a pair without a character
        {932, "\x81\x20z", u"? z"},  // a lead byte without its trail byte
        {932, "a\x93", u"a?"},       // cut after the lead byte
        {65001, "\xC3\x28", u"?("},
        {65001, "\xFF\xE4\xB8", u"??"},  // an invalid byte; a sequence cut short
        {936, "\xA1", u"?"},
    };
    for (const auto& c : toWide) {
        const std::u16string wide = narrowToWide(c.codePage, c.bytes);
        EXPECT_EQ(wide, c.expected) << c.codePage << " " << c.bytes;
        EXPECT_FALSE(hasIcuMark(wide)) << c.codePage;
    }
}

TEST(CodePage, TerminatedTextConvertsItsTerminator) {
    char16_t wide[8];
    std::fill(std::begin(wide), std::end(wide), u'x');
    // Two characters and the terminator make 3 units from 4 bytes.
    ASSERT_EQ(narrowToWide(932,
                           "\x93\xFA"
                           "a",
                           -1, wide, 8),
              3u);
    // The explicit length 3 is needed on both sides, since a string built from a plain pointer
    // would end before the zero under test.
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"日a\0", 3));
    // The unit after the counted ones keeps its fill, so the rest of the buffer is not padded or
    // cleared.
    EXPECT_EQ(wide[3], u'x');

    char narrow[8];
    std::fill(std::begin(narrow), std::end(narrow), 'x');
    ASSERT_EQ(wideToNarrow(65001, u"中", -1, narrow, 8), 4u);
    EXPECT_EQ(std::string(narrow, 4), std::string("\xE4\xB8\xAD\0", 4));
    EXPECT_EQ(narrow[4], 'x');
}

TEST(CodePage, LengthOnlyAnswersTheUnitsNeeded) {
    // With -1 the terminator is counted, 2 + 1 = 3; with the explicit length 4 on the next line it
    // is not.
    EXPECT_EQ(narrowToWide(936, "\xD6\xD0\xCE\xC4", -1, nullptr, 0), 3u);
    EXPECT_EQ(narrowToWide(936, "\xD6\xD0\xCE\xC4", 4, nullptr, 0), 2u);
    // A null destination means measuring even when the size given is not 0.
    EXPECT_EQ(narrowToWide(65001, "\xF0\x9F\x98\x80", 4, nullptr, 99), 2u);
    char16_t untouched[2] = {u'x', u'x'};
    // Size 0 also means measuring, even with a real buffer, which must stay untouched.
    EXPECT_EQ(narrowToWide(936, "abc", 3, untouched, 0), 3u);
    EXPECT_EQ(untouched[0], u'x');

    EXPECT_EQ(wideToNarrow(65001, u"中文", -1, nullptr, 0), 7u);
    EXPECT_EQ(wideToNarrow(936, u"中文", 2, nullptr, 0), 4u);
    // The '?' for the character that 1252 lacks is part of the count, so a buffer of the measured
    // size holds the real result.
    EXPECT_EQ(wideToNarrow(1252, u"a中", 2, nullptr, 0), 2u);

    // A text longer than any scratch buffer is counted whole.
    const std::string longText(10000, 'a');
    EXPECT_EQ(narrowToWide(1252, longText.c_str(), -1, nullptr, 0), 10001u);
}

TEST(CodePage, TooSmallBufferFailsWithoutWritingPastIt) {
    char16_t wide[4] = {u'x', u'x', u'x', u'x'};
    // Three characters and the terminator need 4 units and only 3 are offered. wide[3] lies
    // outside the offered size and acts as a guard; what the first three units hold after a
    // failure is not promised.
    EXPECT_EQ(narrowToWide(936, "\xD6\xD0\xCE\xC4\xD7\xD6", -1, wide, 3), 0u);
    EXPECT_EQ(wide[3], u'x');
    EXPECT_EQ(narrowToWide(936, "\xD6\xD0\xCE\xC4\xD7\xD6", 6, wide, 3), 3u);  // exactly enough

    char narrow[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(wideToNarrow(65001, u"中文", 2, narrow, 4), 0u);  // 6 bytes needed
    EXPECT_EQ(narrow[4], 'x');
    EXPECT_EQ(wideToNarrow(65001, u"中", 1, narrow, 3), 3u);
}

TEST(CodePage, BadInputAnswersZero) {
    char16_t wide[4];
    char narrow[4];
    EXPECT_EQ(narrowToWide(1252, nullptr, -1, wide, 4), 0u);
    EXPECT_EQ(narrowToWide(1252, "abc", 0, wide, 4), 0u);
    // Only -1 marks terminated text; another negative length is refused.
    EXPECT_EQ(narrowToWide(1252, "abc", -2, wide, 4), 0u);
    EXPECT_EQ(wideToNarrow(1252, nullptr, -1, narrow, 4), 0u);
    EXPECT_EQ(wideToNarrow(1252, u"abc", 0, narrow, 4), 0u);
    EXPECT_EQ(wideToNarrow(1252, u"abc", -7, nullptr, 0), 0u);
    // An empty string converts to an empty string, whereas the buffer form answers 0 for length 0,
    // the same as for an error.
    EXPECT_EQ(narrowToWide(1252, std::string()), u"");
    EXPECT_EQ(wideToNarrow(1252, std::u16string()), "");
}

TEST(CodePage, EmbeddedTerminatorsAreText) {
    const std::string bytes("a\0b", 3);
    EXPECT_EQ(narrowToWide(932, bytes), std::u16string(u"a\0b", 3));
    EXPECT_EQ(wideToNarrow(932, std::u16string(u"a\0b", 3)), bytes);
}

TEST(CodePage, LeadBytesOfTheDoubleBytePages) {
    struct LeadCase {
        uint32_t codePage;
        uint8_t byte;
        bool lead;
    };
    // The cases sit on the edges of the ranges: 0x81 to 0x9F and 0xE0 to 0xFC in 932, 0x81 to 0xFE
    // in 936. 0xE4 starts a three-byte sequence in UTF-8 and still answers false, so this call
    // cannot be used to step through UTF-8.
    const LeadCase kCases[] = {
        {932, 0x81, true},  {932, 0x9F, true},   {932, 0xA0, false},   {932, 0xB1, false},
        {932, 0xE0, true},  {932, 0xFC, true},   {932, 0xFD, false},   {932, 0x41, false},
        {936, 0x80, false}, {936, 0x81, true},   {936, 0xFE, true},    {936, 0xFF, false},
        {949, 0x81, true},  {949, 0xC7, true},   {949, 0x7F, false},   {950, 0xA4, true},
        {950, 0x80, false}, {1252, 0x81, false}, {65001, 0xE4, false}, {28591, 0xE0, false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(platform::isLeadByte(c.codePage, c.byte), c.lead)
            << c.codePage << " " << int(c.byte);
    }
}

TEST(CodePage, CharacterLengthsStepOverWholeCharacters) {
    struct LengthCase {
        uint32_t codePage;
        const char* text;
        size_t length;
    };
    // A cut character never counts bytes past the end: a lone 0x93 gives 1 and 0xE4 0xB8 gives 2.
    // A stray trail byte gives 1, so a loop still moves on, and the empty text gives 0, which has
    // to end such a loop.
    const LengthCase kCases[] = {
        {1252, "\xE9t\xE9", 1},  {932, "\x93\xFA", 2},
        {932, "\x93", 1},        {936, "\xD6\xD0", 2},
        {936, "a\xD6", 1},       {65001, "\xE4\xB8\xAD", 3},
        {65001, "\xC3\xA9x", 2}, {65001, "\xF0\x9F\x98\x80", 4},
        {65001, "\xE4\xB8", 2},  {65001, "\x80\xE4\xB8\xAD", 1},
        {65001, "a", 1},         {65001, "", 0},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(platform::characterLength(c.codePage, c.text), c.length)
            << c.codePage << " " << c.text;
    }
    EXPECT_EQ(platform::characterLength(65001, nullptr), 0u);
    AnsiCodePageScope utf8(65001);
    // Under the default 1252 the answer would be 1; 3 shows that the current setting is looked up.
    EXPECT_EQ(platform::characterLength(platform::kAnsiCodePage, "\xE4\xB8\xAD"), 3u);
}

TEST(CodePage, BoundedRunsEndBeforeACharacterThatDoesNotFit) {
    struct RunCase {
        uint32_t codePage;
        const char* text;
        size_t room;
        size_t length;
    };
    // In 932 the trail byte 0x5C ('\\') belongs to its lead byte and never counts on its own.
    const RunCase kCases[] = {
        {1252, "abc", 2, 2},          {1252, "abc", 9, 3},          {1252, "abc", 0, 0},
        {936, "a\xD6\xD0z", 2, 1},     {936, "a\xD6\xD0z", 3, 3},     {936, "\xD6", 1, 1},
        {65001, "\xE4\xB8\xADx", 2, 0}, {65001, "\xE4\xB8\xADx", 3, 3}, {65001, "", 4, 0},
        {932, "\x81\x5Cz", 1, 0},     {932, "\x81\x5Cz", 2, 2},     {932, "z\x81\x5C", 2, 1},
    };
    for (const auto& c : kCases) {
        // For "a\xD6\xD0z" with room 2, 'a' takes one byte and the pair does not fit in the one
        // left, so the run is 1; with room 3 it is 3. A run of 0 can therefore mean that the first
        // character is too long, not that the text has ended. A lone lead byte at the end counts
        // as one byte.
        EXPECT_EQ(platform::wholeCharactersWithin(c.codePage, c.text, c.room), c.length)
            << c.codePage << " " << c.text << " in " << c.room;
    }
    EXPECT_EQ(platform::wholeCharactersWithin(65001, nullptr, 4), 0u);
}

TEST(CodePage, LongestCharacters) {
    EXPECT_EQ(platform::maxCharSize(1252), 1);
    EXPECT_EQ(platform::maxCharSize(28595), 1);
    EXPECT_EQ(platform::maxCharSize(932), 2);
    EXPECT_EQ(platform::maxCharSize(950), 2);
    // This is a bound for each UTF-16 unit. A four-byte UTF-8 character comes from two units, so
    // units times 3 is still enough room.
    EXPECT_EQ(platform::maxCharSize(65001), 3);
}

TEST(CodePage, AnsiCodePageDefaultsTo1252AndFollowsTheOverride) {
    EXPECT_EQ(platform::ansiCodePage(), 1252u);
    EXPECT_EQ(narrowToWide(platform::kAnsiCodePage, "\x80"), u"€");
    {
        AnsiCodePageScope japanese(932);
        EXPECT_EQ(platform::ansiCodePage(), 932u);
        EXPECT_EQ(narrowToWide(platform::kAnsiCodePage, "\x93\xFA"), u"日");
        EXPECT_EQ(wideToNarrow(platform::kAnsiCodePage, u"日"), "\x93\xFA");
        EXPECT_TRUE(platform::isLeadByte(platform::kAnsiCodePage, 0x93));
        EXPECT_EQ(platform::maxCharSize(platform::kAnsiCodePage), 2);

        // The scope is still active, so a refused value has to leave 932 in force and not fall
        // back to 1252.
        platform::setAnsiCodePage(12345);  // no converter: the setting stays
        EXPECT_EQ(platform::ansiCodePage(), 932u);
    }
    EXPECT_EQ(platform::ansiCodePage(), 1252u);
}

// The system's code page is the environment's setting, read once when a process first asks, as a
// system's locale chooses it: each child process is started with one.
TEST(CodePage, TheEnvironmentChoosesTheSystemsCodePage) {
    // The threadsafe style starts the test program anew for each child. A plain fork would inherit
    // a code page that this process has already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct SettingCase {
        const char* setting;
        uint32_t expected;
    };
    // A number without a converter and a text that is not a number both fall back to 1252.
    const SettingCase kCases[] = {{"936", 936}, {"65001", 65001}, {"12345", 1252}, {"x", 1252}};
    for (const SettingCase& c : kCases) {
        // Set before the child starts and alive until it ends, because the child inherits its
        // environment from here.
        n3vtest::ScopedVariable setting(platform::kAnsiCodePageVariable, c.setting);
        EXPECT_EXIT(std::exit(platform::ansiCodePage() == c.expected ? 0 : 1),
                    ::testing::ExitedWithCode(0), "")
            << c.setting;
    }
}

// Converters are shared out one per thread at a time; many threads converting at once in
// several code pages each get exact results.
TEST(CodePage, ConcurrentConversionsStayExact) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    // Each thread writes only its own element and the elements are read after the joins, so no
    // lock is needed.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it; failures is shared by reference and
        // outlives the threads.
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < kRounds; ++round) {
                // The start row is shifted by the thread number, so with eight rows thread 3
                // begins at row 3 and reaches row 0 in round 5. This keeps different code pages in
                // use at the same time.
                const auto& c = kRealText[(t + round) % std::size(kRealText)];
                if (narrowToWide(c.codePage, c.bytes) != c.text) ++failures[t];
                if (wideToNarrow(c.codePage, c.text) != c.bytes) ++failures[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}
