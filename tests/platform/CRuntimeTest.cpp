// CRuntimeTest.cpp - the C runtime's multibyte functions over the ANSI code page (1252 and 932),
// their comparisons, case mapping and character classes, with errno as the C runtime sets it.
#include "platform/CRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string>

#include "AnsiCodePageScope.h"

namespace crt = platform::crt;

namespace {

// The multibyte functions are run against tables of inputs under a chosen ANSI code page, which an
// AnsiCodePageScope at the top of a test puts in force. Single-character calls come first, then
// whole-text conversions, then texts long enough to be converted in runs, which must stop or fail
// exactly where a walk by characters would. Comparisons, case mapping and character classes close
// the set. Since errno keeps its value between calls, tests that check it first set it to a known
// one. Destinations are often filled with 'x', so that a write past the expected end shows.
struct LengthCase {
    const char* bytes;
    size_t limit;
    int expected;
};

}  // namespace

TEST(CRuntime, WalksWindows1252) {
    AnsiCodePageScope western(1252);
    EXPECT_EQ(crt::mbCurMax(), 1);
    // Every byte counts as one character here, even 0x81, which has no character assigned in 1252.
    // An empty text and a limit of 0 both answer 0.
    const LengthCase kLengths[] = {
        {"A", 6, 1}, {"", 6, 0}, {"\x80", 1, 1}, {"\x81", 6, 1}, {"\xFF", 6, 1}, {"A", 0, 0},
    };
    for (const auto& c : kLengths) EXPECT_EQ(crt::mblen(c.bytes, c.limit), c.expected) << c.bytes;

    char16_t unit = 0;
    EXPECT_EQ(crt::mbtowc(&unit, "\x80", 6), 1);
    EXPECT_EQ(unit, u'€');
    // Byte 0x9D has no assigned character in 1252 either; it must come through as the unit with
    // the same value, not as a failure.
    EXPECT_EQ(crt::mbtowc(&unit, "\x9D", 1), 1);
    EXPECT_EQ(unit, u'\x9D');

    char bytes[8] = {};
    EXPECT_EQ(crt::wctomb(bytes, u'€'), 1);
    EXPECT_EQ(bytes[0], '\x80');
    // The zero unit is written like any other and counts as one byte, while an empty text read by
    // mblen counts as 0.
    EXPECT_EQ(crt::wctomb(bytes, u'\0'), 1);
    EXPECT_EQ(bytes[0], '\0');
}

TEST(CRuntime, WalksWindows932) {
    AnsiCodePageScope japanese(932);
    EXPECT_EQ(crt::mbCurMax(), 2);
    const LengthCase kLengths[] = {
        {"\x93\xFA", 6, 2},   // 日
        {"\x93\xFA", 1, -1},  // the limit cuts the pair
        {"\x93", 6, -1},      // the terminator follows the lead byte
        {"\xB1", 6, 1},       // half-width katakana is one byte
        {"\x85\x40", 6, 2},   // a pair without a character still walks as two bytes
        {"a\x93", 6, 1},
    };
    for (const auto& c : kLengths) EXPECT_EQ(crt::mblen(c.bytes, c.limit), c.expected) << c.bytes;

    char16_t unit = 0;
    EXPECT_EQ(crt::mbtowc(&unit, "\x93\xFA", 6), 2);
    EXPECT_EQ(unit, u'日');
    // A null destination only drops the result; the length is still worked out.
    EXPECT_EQ(crt::mbtowc(nullptr, "\xB1", 6), 1);

    char bytes[8] = {};
    // ASSERT stops the test here on a wrong count, since the next line reads two bytes.
    ASSERT_EQ(crt::wctomb(bytes, u'語'), 2);
    EXPECT_EQ(std::string(bytes, 2), "\x8C\xEA");
}

// The C runtime reads and writes 932's control codes as they stand, one by one and whole.
TEST(CRuntime, Windows932ControlCodesStayAsTheyAre) {
    AnsiCodePageScope japanese(932);
    for (char16_t control : {u'\x1A', u'\x1C', u'\x7F'}) {
        // The byte needs a terminator after it, because the limit of 6 is larger than the text.
        const char byte[] = {static_cast<char>(control), 0};
        char16_t unit = 0;
        EXPECT_EQ(crt::mbtowc(&unit, byte, 6), 1) << static_cast<int>(control);
        EXPECT_EQ(unit, control);
        char bytes[8] = {};
        ASSERT_EQ(crt::wctomb(bytes, control), 1) << static_cast<int>(control);
        EXPECT_EQ(bytes[0], byte[0]);
    }
    char16_t units[8] = {};
    // The literal is split after \x7F because a hex escape takes every hex digit that follows, and
    // 'b' is one.
    ASSERT_EQ(crt::mbstowcs(units, "a\x7F" "b\x1A\x1C", std::size(units)), 5u);
    EXPECT_EQ(std::u16string(units), u"a\u007Fb\u001A\u001C");
    char bytes[8] = {};
    ASSERT_EQ(crt::wcstombs(bytes, u"a\u007Fb\u001A\u001C", sizeof bytes), 5u);
    EXPECT_EQ(std::string(bytes), "a\x7F" "b\x1A\x1C");
    // A character ICU's table writes and Windows' does not has no form.
    EXPECT_EQ(crt::wctomb(bytes, u'\uF86F'), -1);
    // With a null destination the call only counts and the limit of 0 is not applied, yet a
    // character without a form must still fail the whole count.
    EXPECT_EQ(crt::wcstombs(nullptr, u"a\uF86F", 0), crt::kConversionError);
}

TEST(CRuntime, CharacterThatDoesNotConvertSetsEilseq) {
    AnsiCodePageScope japanese(932);
    char16_t unit = u'x';
    char bytes[8] = {};
    struct Failure {
        const char* what;
        int answer;
    };
    // errno has to be cleared before the table, because the rows call the functions while the
    // table is being built.
    errno = 0;
    const Failure kFailures[] = {
        {"pair without a character", crt::mbtowc(&unit, "\x85\x40", 6)},
        {"lead byte cut by the limit", crt::mbtowc(&unit, "\x93\xFA", 1)},
        {"euro", crt::wctomb(bytes, u'€')},
        {"lone surrogate", crt::wctomb(bytes, u'\xD800')},
    };
    for (const auto& f : kFailures) EXPECT_EQ(f.answer, -1) << f.what;
    EXPECT_EQ(errno, EILSEQ);

    errno = 0;
    EXPECT_EQ(crt::mbstowcs(nullptr, "a\x85\x40", 0), crt::kConversionError);
    EXPECT_EQ(errno, EILSEQ);
    errno = 0;
    // The first unit starts as 'x' so that the check below can tell a cleared destination from an
    // untouched one: a failed conversion must leave an empty text.
    char16_t wide[8] = {u'x'};
    EXPECT_EQ(crt::mbstowcs(wide, "a\x85\x40", 8), crt::kConversionError);
    EXPECT_EQ(wide[0], u'\0');
    EXPECT_EQ(errno, EILSEQ);
    errno = 0;
    EXPECT_EQ(crt::wcstombs(nullptr, u"日€", 0), crt::kConversionError);
    EXPECT_EQ(errno, EILSEQ);
}

TEST(CRuntime, SuccessLeavesErrnoAlone) {
    AnsiCodePageScope chinese(936);
    // ERANGE is a marker that none of these calls would set. Finding it at the end shows that
    // success neither clears errno nor changes it.
    errno = ERANGE;
    char16_t wide[8];
    char narrow[8];
    EXPECT_EQ(crt::mbstowcs(wide, "\xD6\xD0", 8), 1u);
    EXPECT_EQ(crt::wcstombs(narrow, u"中", 8), 2u);
    EXPECT_EQ(crt::mblen("\xD6\xD0", 2), 2);
    EXPECT_EQ(errno, ERANGE);
}

TEST(CRuntime, WholeTextConversionsCountAndStopAtTheLimit) {
    AnsiCodePageScope japanese(932);
    // Three pairs and one letter: seven bytes, four units. The 'a' stands in its own literal, or
    // \xEA would take it as a further hex digit.
    const char* narrow =
        "\x93\xFA\x96\x7B\x8C\xEA"
        "a";  // 日本語a
    EXPECT_EQ(crt::mbstowcs(nullptr, narrow, 0), 4u);
    char16_t wide[8];
    // The array is filled again before each call, so every result is judged without what the
    // previous call left behind.
    std::fill(std::begin(wide), std::end(wide), u'x');
    EXPECT_EQ(crt::mbstowcs(wide, narrow, 8), 4u);
    EXPECT_EQ(std::u16string(wide), u"日本語a");
    std::fill(std::begin(wide), std::end(wide), u'x');
    EXPECT_EQ(crt::mbstowcs(wide, narrow, 4), 4u);  // exactly the text: no room for the terminator
    EXPECT_EQ(wide[4], u'x');
    std::fill(std::begin(wide), std::end(wide), u'x');
    EXPECT_EQ(crt::mbstowcs(wide, narrow, 2), 2u);
    EXPECT_EQ(wide[2], u'x');
    // One unit is asked for and the first pair supplies it, so the invalid pair after it is never
    // reached and causes no error.
    EXPECT_EQ(crt::mbstowcs(wide, "\x93\xFA\x85\x40", 1), 1u);  // stops before the bad pair

    EXPECT_EQ(crt::wcstombs(nullptr, u"日本語a", 0), 7u);
    char bytes[8];
    std::fill(std::begin(bytes), std::end(bytes), 'x');
    EXPECT_EQ(crt::wcstombs(bytes, u"日本語a", 8), 7u);
    EXPECT_EQ(std::string(bytes), narrow);
    std::fill(std::begin(bytes), std::end(bytes), 'x');
    // The first character takes two of the three bytes and the next needs two more, so the answer
    // is 2 and the third byte stays 'x'.
    EXPECT_EQ(crt::wcstombs(bytes, u"日本語a", 3), 2u);  // never half a character
    EXPECT_EQ(std::string(bytes, 3), "\x93\xFAx");
    EXPECT_EQ(crt::wcstombs(bytes, u"日", 0), 0u);
}

TEST(CRuntime, Utf8PairsConvertWhole) {
    AnsiCodePageScope utf8(65001);
    // U+1F600 takes four bytes in UTF-8 and two units in UTF-16. A call that returns a single unit
    // must therefore refuse it, while the whole-text calls accept it.
    const char* smile = "\xF0\x9F\x98\x80";
    EXPECT_EQ(crt::mblen(smile, 6), 4);
    EXPECT_EQ(crt::mbtowc(nullptr, smile, 6), -1);  // beyond one UTF-16 unit
    EXPECT_EQ(crt::mbstowcs(nullptr, smile, 0), 2u);
    char16_t wide[4];
    EXPECT_EQ(crt::mbstowcs(wide, smile, 1), 0u);  // a pair is not split
    EXPECT_EQ(crt::mbstowcs(wide, smile, 4), 2u);
    EXPECT_EQ(std::u16string(wide), u"\U0001F600");
    char bytes[8];
    EXPECT_EQ(crt::wcstombs(bytes, u"\U0001F600", 8), 4u);
    EXPECT_EQ(std::string(bytes), smile);
}

// Makes the long inputs and their expected conversions from one short piece, so both sides of a
// check have the same number of characters.
template <typename Char>
std::basic_string<Char> repeated(const std::basic_string<Char>& piece, int times) {
    std::basic_string<Char> text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A long text converts in large runs; where it is cut and where it fails must still be the
// character that a walk over it one character at a time reaches first.
template <typename Out, typename In>
struct LongTextCase {
    const char* what;
    std::basic_string<In> text;
    // The limit given to the call, counted in units of the destination and not of the source.
    size_t room;
    size_t expected;  // the answer
    // True only where the room is larger than the answer; at equal size the text fills it and no
    // terminator is written.
    bool terminated;  // the terminator follows the answer
};

template <typename Out, typename In, typename Convert>
void expectLongTextCase(const LongTextCase<Out, In>& c, Convert convert,
                        const std::basic_string<Out>& whole) {
    // One element more than the call is told about. It catches a write past the room and keeps
    // dest[c.expected] inside the string when the answer fills the room.
    std::basic_string<Out> dest(c.room + 1, Out('x'));
    errno = 0;
    EXPECT_EQ(convert(dest.data(), c.text.c_str(), c.room), c.expected) << c.what;
    // A failure must empty the destination and set EILSEQ. What lies between the first unit and
    // the guard is left unchecked, since part of the text may have been converted before the
    // failure.
    if (c.expected == crt::kConversionError) {
        EXPECT_EQ(dest[0], Out()) << c.what;
        EXPECT_EQ(errno, EILSEQ) << c.what;
        EXPECT_EQ(dest[c.room], Out('x')) << c.what;
        return;
    }
    EXPECT_EQ(dest.substr(0, c.expected), whole.substr(0, c.expected)) << c.what;
    // The element after the answer is either the terminator or the untouched filler, which shows
    // that the call stopped just there.
    EXPECT_EQ(dest[c.expected], c.terminated ? Out() : Out('x')) << c.what;
    EXPECT_EQ(errno, 0) << c.what;
}

TEST(CRuntime, LongNarrowTextsStopWhereTheWalkStops) {
    AnsiCodePageScope japanese(932);
    const std::string days = repeated<char>("\x93\xFA", 300);  // 日 300 times
    const std::string badPair = "\x85\x40";
    EXPECT_EQ(crt::mbstowcs(nullptr, (days + "a").c_str(), 0), 301u);
    EXPECT_EQ(crt::mbstowcs(nullptr, (days + badPair).c_str(), 0), crt::kConversionError);
    // The 300 characters take 600 bytes and give 300 units. With room for 300 the invalid pair is
    // not reached and the call succeeds; with room for 301 the next character is needed, so the
    // same text fails.
    const LongTextCase<char16_t, char> kCases[] = {
        {"whole, with the terminator", days + "a", 302, 301, true},
        {"whole, no room for the terminator", days + "a", 301, 301, false},
        {"cut by the room", days + "a", 150, 150, false},
        {"bad pair after a clean prefix", days + badPair + "a", 400, crt::kConversionError, false},
        {"bad pair beyond the room", days + badPair, 300, 300, false},
        {"bad pair where the room ends", days + badPair, 301, crt::kConversionError, false},
    };
    // The conversion of the valid part only. Rows that fail return before it is used, and the
    // others compare no more than their own answer.
    const std::u16string wide = repeated<char16_t>(u"日", 300) + u"a";
    for (const auto& c : kCases) expectLongTextCase(c, crt::mbstowcs, wide);

    // From here UTF-8 is in force, although the 932 scope is still open; the two end in reverse
    // order when the test does.
    AnsiCodePageScope utf8(65001);
    const std::string smiles = repeated<char>("\xF0\x9F\x98\x80", 100);
    // The 100 characters give 200 units. Room for 51 holds 25 pairs, and the one unit left cannot
    // take half a pair, so the answer is 50 and that unit stays 'x'.
    const LongTextCase<char16_t, char> kPairs[] = {
        {"pairs cut between two", smiles, 50, 50, false},
        {"a pair that does not fit whole", smiles, 51, 50, false},
        {"pairs with the terminator", smiles, 201, 200, true},
        {"a lone lead byte after the pairs", smiles + "\xF0", 300, crt::kConversionError, false},
    };
    for (const auto& c : kPairs)
        expectLongTextCase(c, crt::mbstowcs, repeated<char16_t>(u"\U0001F600", 100));
}

TEST(CRuntime, LongWideTextsStopWhereTheWalkStops) {
    AnsiCodePageScope japanese(932);
    const std::u16string mixed = repeated<char16_t>(u"日a", 200);  // three bytes a repeat
    EXPECT_EQ(crt::wcstombs(nullptr, mixed.c_str(), 0), 600u);
    EXPECT_EQ(crt::wcstombs(nullptr, (mixed + u"€").c_str(), 0), crt::kConversionError);
    // Each repeat is two bytes and one, 600 in all. Room for 598 holds 199 repeats, 597 bytes, and
    // the last byte cannot take half a character; room for 599 just fits it. The euro has no form
    // in 932, so it fails the call once there is room left after byte 600, even a single byte.
    const LongTextCase<char, char16_t> kCases[] = {
        {"whole, with the terminator", mixed, 601, 600, true},
        {"whole, no room for the terminator", mixed, 600, 600, false},
        {"room ends inside a double-byte character", mixed, 598, 597, false},
        {"room ends after a double-byte character", mixed, 599, 599, false},
        {"euro after a clean prefix", mixed + u"€" + u"a", 700, crt::kConversionError, false},
        {"euro beyond the room", mixed + u"€", 600, 600, false},
        {"euro where the room ends", mixed + u"€", 601, crt::kConversionError, false},
        {"lone surrogate after a clean prefix", mixed + u"\xD800" u"a", 700, crt::kConversionError,
         false},
    };
    const std::string narrow = repeated<char>("\x93\xFA" "a", 200);
    for (const auto& c : kCases) expectLongTextCase(c, crt::wcstombs, narrow);
}

TEST(CRuntime, NullArgumentsHaveDefinedAnswers) {
    char16_t unit = u'x';
    // errno is cleared first because a null source for one character, or a null destination for
    // wctomb, counts as a plain answer of 0 and not as an error. The whole-text calls below treat
    // a null source as an invalid argument instead.
    errno = 0;
    EXPECT_EQ(crt::mblen(nullptr, 6), 0);
    EXPECT_EQ(crt::mbtowc(&unit, nullptr, 6), 0);
    EXPECT_EQ(crt::mbtowc(&unit, "a", 0), 0);
    EXPECT_EQ(crt::wctomb(nullptr, u'a'), 0);
    EXPECT_EQ(unit, u'x');
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(crt::mbstowcs(&unit, nullptr, 1), crt::kConversionError);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(crt::wcstombs(nullptr, nullptr, 0), crt::kConversionError);
    // These functions have the same signature and the same answer for null on either side, a value
    // of its own apart from less, equal and greater.
    for (auto compare : {crt::mbscoll, crt::mbsicoll, crt::mbscmp, crt::stricmp}) {
        EXPECT_EQ(compare(nullptr, "a"), crt::kCollateError);
        EXPECT_EQ(compare("a", nullptr), crt::kCollateError);
    }
    for (auto compare : {crt::wcscoll, crt::wcsicoll, crt::wcsicmp}) {
        EXPECT_EQ(compare(nullptr, u"a"), crt::kCollateError);
    }
}

// Reduces a comparison to -1, 0 or 1, for functions whose answer is checked for its sign and not
// its size.
int sign(int value) {
    return (value > 0) - (value < 0);
}

struct CompareCase {
    const char* a;
    const char* b;
    int expected;  // sign of the answer
};

TEST(CRuntime, CollationOrdersAsTheLanguageDoes) {
    AnsiCodePageScope western(1252);
    // Letters decide before case does: "a" comes before "B" although its code is higher, and case
    // only orders texts that are otherwise equal, lower case first.
    const CompareCase kCollate[] = {
        {"a", "B", -1}, {"abc", "abc", 0}, {"abc", "ABC", -1}, {"\xE4", "b", -1},  // ä before b
        {"ab", "a", 1}, {"", "a", -1},
    };
    for (const auto& c : kCollate)
        EXPECT_EQ(crt::mbscoll(c.a, c.b), c.expected) << c.a << " " << c.b;
    // Ignoring case does not ignore accents: the two cases of a-umlaut are equal, but plain "a"
    // still comes before it.
    const CompareCase kIgnoringCase[] = {
        {"abc", "ABC", 0},
        {"abc", "ABD", -1},
        {"\xC4", "\xE4", 0},
        {"a", "\xE4", -1},
    };
    for (const auto& c : kIgnoringCase)
        EXPECT_EQ(crt::mbsicoll(c.a, c.b), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(crt::wcscoll(u"a", u"B"), -1);
    EXPECT_EQ(crt::wcsicoll(u"Äpfel", u"äPFEL"), 0);
    EXPECT_EQ(crt::wcsicoll(u"a", u"b"), -1);
}

TEST(CRuntime, ComparesByCharacterCode) {
    // Codes decide here, not the alphabet: 'a' is 0x61 and 'B' is 0x42, so "a" is greater, the
    // reverse of the collation above.
    const CompareCase kBytes[] = {
        {"a", "B", 1}, {"abc", "abd", -1}, {"abc", "abc", 0}, {"\xA1", "\x81\x40", 1}, {"", "", 0},
    };
    for (const auto& c : kBytes) EXPECT_EQ(crt::mbscmp(c.a, c.b), c.expected) << c.a << " " << c.b;

    // In 932 a two-byte character is one code above every single byte.
    AnsiCodePageScope japanese(932);
    // The pair is read as 0x8140, which is above 0xA1. Compared byte by byte, 0xA1 against 0x81
    // would give the opposite answer, as in the table above.
    EXPECT_EQ(crt::mbscmp("\xA1", "\x81\x40"), -1);
    EXPECT_EQ(crt::mbscmp("\x81\x40", "\x81\x41"), -1);
    EXPECT_EQ(crt::mbscmp("\x81", ""), 0);  // a lead byte before the terminator reads as its end
}

TEST(CRuntime, StricmpFoldsAsciiToLowerCase) {
    // The direction of folding shows in '_', 0x5F: it is below 'a', 0x61, but above 'A', 0x41.
    // Bytes outside ASCII are not folded, so the two cases of a-umlaut stay different.
    const CompareCase kCases[] = {
        {"abc", "ABC", 0},    {"ABD", "abc", 1}, {"_", "a", -1},  // '_' lies below 'a', above 'A'
        {"\xC4", "\xE4", -1}, {"a", "ab", -1},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(sign(crt::stricmp(c.a, c.b)), c.expected) << c.a << " " << c.b;
    // Unlike the byte version, the wide comparison also folds letters outside ASCII.
    EXPECT_EQ(sign(crt::wcsicmp(u"Äbc", u"äBC")), 0);
    EXPECT_EQ(sign(crt::wcsicmp(u"_", u"A")), -1);
}

TEST(CRuntime, CaseOfOneUnit) {
    struct CaseCase {
        char16_t unit, upper, lower;
    };
    // One unit maps to one unit, so a character without case keeps its value, and so does half of
    // a surrogate pair, which is no character by itself.
    const CaseCase kCases[] = {
        {u'a', u'A', u'a'}, {u'Ä', u'Ä', u'ä'},    {u'ж', u'Ж', u'ж'},
        {u'1', u'1', u'1'}, {u'中', u'中', u'中'}, {u'\xD801', u'\xD801', u'\xD801'},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(crt::towupper(c.unit), c.upper) << int(c.unit);
        EXPECT_EQ(crt::towlower(c.unit), c.lower) << int(c.unit);
    }
}

TEST(CRuntime, CharacterClassesOfTheCLocale) {
    struct ClassCase {
        int c;
        bool alpha, digit, lower, space;
    };
    // Only ASCII characters have a class in the C locale: 0xE4 and 0xA0, a letter and a space in
    // 1252, have none. The value -1, which C uses for the end of a file, must be accepted as well
    // and belong to no class.
    const ClassCase kCases[] = {
        {'a', true, false, true, false},    {'Z', true, false, false, false},
        {'5', false, true, false, false},   {' ', false, false, false, true},
        {'\t', false, false, false, true},  {'\r', false, false, false, true},
        {'_', false, false, false, false},  {0xE4, false, false, false, false},
        {0xA0, false, false, false, false}, {-1, false, false, false, false},
        {0, false, false, false, false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(crt::isAlpha(c.c), c.alpha) << c.c;
        EXPECT_EQ(crt::isDigit(c.c), c.digit) << c.c;
        EXPECT_EQ(crt::isLower(c.c), c.lower) << c.c;
        EXPECT_EQ(crt::isSpace(c.c), c.space) << c.c;
    }
}
