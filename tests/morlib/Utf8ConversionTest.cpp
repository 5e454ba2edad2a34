// Utf8ConversionTest.cpp - UTF-8 into UTF-16 by the legality rules (surrogates lenient, F4 bounded
// both ways), the conversion step's stops, and the encoding tags into the current code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "AnsiCodePageScope.h"
#include "StringText.h"
#include "morlib/MBCSCodeSetConverter.h"
#include "morlib/UTFConverter.h"

using namespace MorlibKQ500;

namespace {

// Runs byte sequences through the UTF-8 conversions and compares the results unit by unit. The
// whole-text function is checked against tables of accepted and refused input, with an output
// string that already holds text, to show when it is replaced. The single conversion step is
// checked for where it stops and why. The code set converter is run under a chosen ANSI code page,
// since its result depends on that page as well as on the tag.
struct AcceptedCase {
    const char* utf8;
    const char16_t* utf16;
};
// clang-format off
const AcceptedCase kAccepted[] = {
    {"\xC3\xA9", u"\u00E9"},
    {"\xE2\x82\xAC", u"\u20AC"},
    {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"\xED\xA0\x80", u"\xD800"},  // a surrogate code point is one unit
    {"a\xC3\xA9" "b\xF0\x9F\x98\x80" "c", u"a\u00E9b\xD83D\xDE00" u"c"},
    {"plain", u"plain"},
    {"", u""},
};
// clang-format on

// Illegal sequences, and a text that ends inside one.
// clang-format off
const char* const kRefused[] = {
    "\xC0\x80", "\x80", "\xC2\x41", "\xE0\x80\x80", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80",
    "\xF4\x41\x80\x80",  // would swallow the "A"
    "\xF4\x3C\x80\x80",  // would hide a "<"
    "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80", "\xE2\x82", "ok\xE2\x82",
};
// clang-format on

std::string hex(const char* bytes) {
    std::string out;
    // Two digits, the blank and the terminator. The unsigned cast below keeps it enough: a
    // negative char would print as FFFFFFC3 and be cut off.
    char piece[4];
    for (const char* at = bytes; *at != 0; ++at) {
        std::snprintf(piece, sizeof piece, "%02X ", static_cast<unsigned char>(*at));
        out += piece;
    }
    return out;
}

}  // namespace

TEST(Utf8ToWide, ConvertsLegalTextIncludingSurrogateCodePoints) {
    for (const AcceptedCase& c : kAccepted) {
        // The old text has to disappear even for the empty row, so success with nothing to convert
        // still sets the output.
        SWCharString out(u"old");
        EXPECT_TRUE(UTF8ToSWCharString(c.utf8, out)) << hex(c.utf8);
        EXPECT_EQ(text(out), c.utf16) << hex(c.utf8);
    }
}

TEST(Utf8ToWide, RefusesIllegalOrUnfinishedSequencesAndKeepsTheOutput) {
    for (const char* bytes : kRefused) {
        // The output changes only on success: for "ok" followed by an unfinished sequence not even
        // the legal "ok" is delivered.
        SWCharString out(u"old");
        EXPECT_FALSE(UTF8ToSWCharString(bytes, out)) << hex(bytes);
        EXPECT_EQ(text(out), u"old") << hex(bytes);
    }
}

TEST(Utf8ToWide, NullTextIsTheEmptyString) {
    SWCharString out(u"old");
    // Null is a success with empty output, not a refusal that would keep "old".
    EXPECT_TRUE(UTF8ToSWCharString(nullptr, out));
    EXPECT_TRUE(out.isEmpty());
}

TEST(Utf8ToWide, StepStopsAtTheSequenceThatStopsIt) {
    struct Case {
        const char* utf8;
        UtfConversionMode mode;
        size_t room;  // output units
        UtfConversionResult result;
        size_t consumed;  // bytes before the stop
        const char16_t* written;
    };
    // A stop leaves the source at the start of the sequence that caused it and writes no part of
    // that sequence. With room 2, one unit is left after "a", but the pair needs two, so one byte
    // is consumed and only "a" is written. The same surrogate bytes are illegal in strict mode and
    // one unit in lenient mode.
    const Case cases[] = {
        {"a\xED\xA0\x80", UtfConversionMode::Strict, 8, UtfConversionResult::SourceIllegal, 1, u"a"},
        {"a\xED\xA0\x80", UtfConversionMode::Lenient, 8, UtfConversionResult::Complete, 4,
         u"a\xD800"},
        {"a\xF0\x9F\x98\x80", UtfConversionMode::Lenient, 2, UtfConversionResult::TargetExhausted,
         1, u"a"},
        {"ab", UtfConversionMode::Lenient, 1, UtfConversionResult::TargetExhausted, 1, u"a"},
        {"a\xE2\x82", UtfConversionMode::Lenient, 8, UtfConversionResult::SourceExhausted, 1, u"a"},
        {"a\xC2\x41", UtfConversionMode::Lenient, 8, UtfConversionResult::SourceIllegal, 1, u"a"},
    };
    for (const Case& c : cases) {
        const auto* begin = reinterpret_cast<const uint8_t*>(c.utf8);
        const uint8_t* source = begin;
        // As large as the greatest room in the table, so a new row must not ask for more than 8.
        char16_t units[8] = {};
        char16_t* target = units;
        // The call moves `source` and `target` forward, and the checks below measure how far each
        // one went.
        EXPECT_EQ(ConvertUtf8ToUtf16(source, begin + std::strlen(c.utf8), target, units + c.room,
                                     c.mode),
                  c.result)
            << hex(c.utf8);
        EXPECT_EQ(static_cast<size_t>(source - begin), c.consumed) << hex(c.utf8);
        EXPECT_EQ(std::u16string(units, target - units), c.written) << hex(c.utf8);
    }
}

TEST(CodeSetConverter, TagsConvertIntoTheCurrentCodePage) {
    struct Case {
        uint32_t ansiCodePage;
        const char* source;
        uint32_t tag;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {1252, "\xC3\x28", kEncodingNative, "\xC3\x28"},  // left as given
        {932, "\xC3\x28", kEncodingNative, "\xC3\x28"},
        {1252, "caf\xC3\xA9", kEncodingUtf8, "caf\xE9"},
        {932, "\xC3\xA9", kEncodingUtf8, "?"},
        {932, "\xE3\x81\x82", kEncodingUtf8, "\x82\xA0"},
        {1252, "\xC3\x28", kEncodingUtf8, "?"},
        {932, "\xC3\x28", kEncodingUtf8, "?"},
        {932, "\x82\xA0", kEncodingJapanese, "\x82\xA0"},
        {1252, "\x82\xA0", kEncodingJapanese, "?"},
        {1252, "\xA4", kEncodingLatin9, "\x80"},  // the euro sign
        {1252, "caf\xE9 \x80", kEncodingWestern, "caf\xE9 \x80"},
        {1252, "abc", 6, ""},
        {1252, "abc", 255, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Set before the conversion because the same input depends on it: C3 A9 tagged as UTF-8
        // becomes E9 under 1252 and "?" under 932. Malformed UTF-8 gives a single "?" under both,
        // and the tags 6 and 255 give an empty string.
        AnsiCodePageScope codePage(c.ansiCodePage);
        EXPECT_EQ(text(MBCSCodeSetConverter(c.source, c.tag)), c.expected)
            << "tag " << c.tag << " of " << hex(c.source) << " under " << c.ansiCodePage;
    }
}

TEST(CodeSetConverter, NullAndEmptyTextsAreEmptyForTheCodePageTags) {
    for (uint32_t tag : {kEncodingWestern, kEncodingJapanese, kEncodingWesternAlias, kEncodingLatin9}) {
        EXPECT_TRUE(MBCSCodeSetConverter(nullptr, tag).isEmpty()) << tag;
        EXPECT_TRUE(MBCSCodeSetConverter("", tag).isEmpty()) << tag;
    }
}

TEST(CodeSetConverter, TheTwoWesternTagsAgreeOnEveryByte) {
    for (uint32_t ansi : {1252u, 932u}) {
        AnsiCodePageScope codePage(ansi);
        // Starts at 1, since a zero byte would only end the text and test the empty string.
        for (int byte = 0x01; byte <= 0xFF; ++byte) {
            const char source[] = {static_cast<char>(byte), 0};
            SAnsiString western = MBCSCodeSetConverter(source, kEncodingWestern);
            EXPECT_EQ(text(MBCSCodeSetConverter(source, kEncodingWesternAlias)), text(western))
                << "byte " << byte << " under " << ansi;
            // Under 1252 these bytes must also come through unchanged. For 0x80 to 0x9F, and for
            // all bytes under 932, the loop asks only that the two tags agree.
            if (ansi == 1252 && (byte < 0x80 || byte >= 0xA0)) {
                EXPECT_EQ(text(western), std::string(source)) << "byte " << byte;
            }
        }
    }
}
