// MultibyteTest.cpp - the narrow string walked in double-byte (932) and UTF-8 (65001) text:
// characters, indexes, search at character starts, replacement, splitting and upper-casing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AnsiCodePageScope.h"
#include "StringText.h"
#include "morlib/BoundedCopy.h"
#include "morlib/SAnsiString.h"
#include "morlib/SIArray.h"
#include "morlib/SMBChar.h"
#include "morlib/SplitString.h"
#include "morlib/StringCase.h"

using namespace MorlibKQ500;

namespace {

// 932: 日 and 本 take two bytes; 表 ends in the byte of '\'.
const char kSun[] = "\x93\xFA";
const char kBook[] = "\x96\x7B";
const char kTable[] = "\x95\x5C";

}  // namespace

TEST(Multibyte, CharactersKnowTheirBytes) {
    AnsiCodePageScope japanese(932);
    EXPECT_EQ(SMBChar(kSun).getLength(), 2);
    EXPECT_EQ(SMBChar("\x93").getLength(), -1);  // a lead byte alone
    EXPECT_EQ(SMBChar("\x93").getByteCount(), 1u);
    EXPECT_EQ(SMBChar("").getLength(), 0);
    EXPECT_EQ(SMBChar(static_cast<const char*>(nullptr)).getLength(), 0);
    EXPECT_TRUE(SMBChar(kSun) == SMBChar((std::string(kSun) + "a").c_str()));
    EXPECT_FALSE(SMBChar(kSun) == SMBChar(kBook));
    EXPECT_FALSE(SMBChar() == SMBChar('a'));
    EXPECT_TRUE(SMBChar() == SMBChar(""));

    SAnsiString one{SMBChar(kSun)};
    EXPECT_EQ(text(one), kSun);
    SAnsiString lead{SMBChar("\x93")};
    EXPECT_EQ(text(lead), "\x93");
    EXPECT_TRUE(SAnsiString{SMBChar()}.isEmpty());
}

TEST(Multibyte, IndexesCountCharactersAndLengthsCountBytes) {
    AnsiCodePageScope japanese(932);
    SAnsiString s((std::string(kSun) + "a" + kBook).c_str());
    EXPECT_EQ(s.getLength(), 5u);
    EXPECT_EQ(s.indexOf(s.end()), 3u);
    EXPECT_EQ(s.indexOf(s.begin() + 2), 1u);
    EXPECT_EQ(s.indexOf(s.begin() + 1), 3u);  // inside a character: the whole count
    EXPECT_EQ(s.nextChar(s.begin()), s.begin() + 2);
    EXPECT_TRUE(s.getAt(1) == SMBChar('a'));
    EXPECT_TRUE(s.getAt(2) == SMBChar(kBook));
    EXPECT_EQ(text(s.left(1)), kSun);
    EXPECT_EQ(text(s.mid(2)), kBook);

    s.deleteAt(0);
    EXPECT_EQ(text(s), std::string("a") + kBook);
}

TEST(Multibyte, SearchStartsOnlyAtCharacters) {
    AnsiCodePageScope japanese(932);
    SAnsiString path((std::string("a") + kTable + "b\\c").c_str());
    EXPECT_EQ(path.find(SAnsiString("\\")), path.begin() + 4);  // not the trail byte of 表
    EXPECT_EQ(path.findChar(SMBChar('\\')), path.begin() + 4);
    EXPECT_EQ(path.find(SAnsiString(kTable)), path.begin() + 1);
    EXPECT_EQ(path.find(SAnsiString("\x93")), path.end());  // a text that is no character

    SIArray<SAnsiString> pieces;
    ASSERT_EQ(SplitString(path, pieces, SMBChar('\\')), 2);
    EXPECT_EQ(text(pieces.getAt(0)), std::string("a") + kTable + "b");
    EXPECT_EQ(text(pieces.getAt(1)), "c");

    SAnsiString words((std::string(kSun) + kBook + kSun).c_str());
    ASSERT_EQ(SplitString(words, pieces, SMBChar(kBook)), 2);
    EXPECT_EQ(text(pieces.getAt(0)), kSun);
    EXPECT_EQ(text(pieces.getAt(1)), kSun);

    // A lone lead byte at the end matches the separator's first byte; the walk goes on past that
    // one byte, to the terminator and no further.
    SAnsiString cut("a\x93");
    ASSERT_EQ(SplitString(cut, pieces, SMBChar(kSun)), 2);
    EXPECT_EQ(text(pieces.getAt(0)), "a");
    EXPECT_EQ(text(pieces.getAt(1)), "");
}

TEST(Multibyte, SetAtShiftsTheRestForALongerCharacter) {
    AnsiCodePageScope japanese(932);
    SAnsiString s("abc");
    SAnsiString::Iterator at = s.begin() + 1;
    EXPECT_TRUE(s.setAt(at, SMBChar(kSun)));
    EXPECT_EQ(text(s), std::string("a") + kSun + "c");
    at = s.begin() + 1;
    EXPECT_TRUE(s.setAt(at, SMBChar('b')));
    EXPECT_EQ(text(s), "abc");
    at = s.begin();
    EXPECT_FALSE(s.setAt(at, SMBChar("\x93")));  // not a character of the code page
    EXPECT_EQ(text(s), "abc");

    SAnsiString lone("a\x93");
    SAnsiString::Iterator bad = lone.begin() + 1;
    EXPECT_FALSE(lone.setAt(bad, SMBChar('b')));
}

TEST(Multibyte, UpperCasingKeepsTheTextWithinItsBytes) {
    struct Case {
        uint32_t codePage;
        const char* text;
        const char* upper;
    };
    // clang-format off
    const Case cases[] = {
        {1252, "abc\xE9\xFF", "ABC\xC9\x9F"},  // ÿ becomes Ÿ at 0x9F
        {1252, "\xB5x", "\xB5X"},              // µ has no upper case in 1252
        {932, "a\x82\x81", "A\x82\x60"},       // full-width a
        {932, "a\x85\x40", "A\x85\x40"},       // a pair without a character stays
        {65001, "\xC9\x90", "\xC9\x90"},       // ɐ would grow to three bytes: kept
        {65001, "\xC4\xB1\xC9\x90", "I\xE2\xB1\xAF"},  // ı shrinks, so Ɐ fits
        {65001, "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},
    };
    // clang-format on
    for (const auto& c : cases) {
        AnsiCodePageScope codePage(c.codePage);
        char buffer[16] = {};
        copyBounded(buffer, sizeof buffer, c.text, sizeof buffer);
        std::memset(buffer + std::strlen(c.text) + 1, 'Z', sizeof buffer - std::strlen(c.text) - 1);
        MakeUpperCase(buffer, kTextLengthSize);
        EXPECT_STREQ(buffer, c.upper) << c.codePage << " " << c.text;
        EXPECT_EQ(buffer[std::strlen(c.text) + 1], 'Z');
    }

    char limited[] = "abcd";
    MakeUpperCase(limited, 2);
    EXPECT_STREQ(limited, "AB");
    MakeUpperCase(static_cast<char*>(nullptr), kTextLengthSize);

    char16_t wide[] = u"abc\u00E9";
    MakeUpperCase(wide, 0);
    EXPECT_EQ(std::u16string(wide), u"ABC\u00C9");
}

TEST(Multibyte, OneCharacterChangesCaseOnlyWhereItFits) {
    AnsiCodePageScope utf8(65001);
    uint32_t bytes = 0;
    char turned[8] = "\xC9\x90";
    EXPECT_FALSE(MakeUpperCaseChar(turned, 2, bytes));
    EXPECT_STREQ(turned, "\xC9\x90");
    EXPECT_TRUE(MakeUpperCaseChar(turned, 3, bytes));
    EXPECT_EQ(bytes, 3u);
    EXPECT_EQ(std::string(turned, 3), "\xE2\xB1\xAF");

    char e[8] = "\xC3\x89";
    EXPECT_TRUE(MakeLowerCaseChar(e, 2, bytes));
    EXPECT_EQ(bytes, 2u);
    EXPECT_STREQ(e, "\xC3\xA9");
    char invalid[8] = "\xFF";
    EXPECT_FALSE(MakeLowerCaseChar(invalid, 1, bytes));
    EXPECT_STREQ(invalid, "\xFF");

    AnsiCodePageScope western(1252);
    char micro[8] = "\xB5";
    EXPECT_FALSE(MakeUpperCaseChar(micro, 1, bytes));  // no way back into 1252
    EXPECT_STREQ(micro, "\xB5");
}
