// CodePageTextTest.cpp - the two code-page conversions: real text in single- and double-byte code
// pages, code page 0 as the ANSI code page, and the null, empty and too-small cases, which always
// leave a terminated buffer.
#include "n3v/CodePageText.h"

#include <gtest/gtest.h>

#include <string>

#include "AnsiCodePageScope.h"

namespace {

struct TextCase {
    uint32_t codePage;
    const char* narrow;
    const char16_t* wide;
};

const TextCase kTexts[] = {
    {1252,
     "Gr\xFC\xDF"
     "e",
     u"Gr\u00FC\u00DFe"},
    {936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
    {1251, "\xCF\xF0\xE8", u"\u041F\u0440\u0438"},
    {1252, "", u""},
};

}  // namespace

TEST(CodePageText, ConvertsBothWays) {
    for (const auto& c : kTexts) {
        char16_t wide[16] = u"junk";
        EXPECT_EQ(WideFromCodePage(wide, c.narrow, 16, c.codePage), wide) << c.codePage;
        EXPECT_EQ(std::u16string(wide), c.wide) << c.codePage;
        char narrow[16] = "junk";
        EXPECT_EQ(NarrowFromCodePage(narrow, c.wide, sizeof narrow, c.codePage), narrow);
        EXPECT_EQ(std::string(narrow), c.narrow) << c.codePage;
    }
}

TEST(CodePageText, CodePageZeroIsTheAnsiCodePage) {
    AnsiCodePageScope cyrillic(1251);
    char16_t wide[8];
    ASSERT_NE(WideFromCodePage(wide, "\xCF\xF0\xE8", 8, 0), nullptr);
    EXPECT_EQ(std::u16string(wide), u"\u041F\u0440\u0438");
    char narrow[8];
    ASSERT_NE(NarrowFromCodePage(narrow, u"\u041F\u0440\u0438", sizeof narrow, 0), nullptr);
    EXPECT_EQ(std::string(narrow), "\xCF\xF0\xE8");
}

TEST(CodePageText, WhatHasNoFormBecomesAQuestionMark) {
    char narrow[8];
    ASSERT_NE(NarrowFromCodePage(narrow, u"a\u4E2Db", sizeof narrow, 1252), nullptr);
    EXPECT_EQ(std::string(narrow), "a?b");
}

TEST(CodePageText, FailuresAnswerNullAndLeaveAnEmptyText) {
    char16_t wide[4] = u"abc";
    char narrow[4] = "abc";
    EXPECT_EQ(WideFromCodePage(nullptr, "a", 4, 1252), nullptr);
    EXPECT_EQ(WideFromCodePage(wide, nullptr, 4, 1252), nullptr);
    EXPECT_EQ(WideFromCodePage(wide, "a", 0, 1252), nullptr);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(NarrowFromCodePage(nullptr, u"a", 4, 1252), nullptr);
    EXPECT_EQ(NarrowFromCodePage(narrow, nullptr, 4, 1252), nullptr);
    EXPECT_EQ(NarrowFromCodePage(narrow, u"a", 0, 1252), nullptr);
    EXPECT_EQ(std::string(narrow), "abc");

    // Too small for the whole text with its terminator, or a code page without a converter.
    EXPECT_EQ(WideFromCodePage(wide, "abcd", 4, 1252), nullptr);
    EXPECT_EQ(wide[0], u'\0');
    EXPECT_EQ(NarrowFromCodePage(narrow, u"\u4E2D\u6587", 4, 936), nullptr);
    EXPECT_EQ(narrow[0], '\0');
    wide[0] = u'x';
    EXPECT_EQ(WideFromCodePage(wide, "a", 4, 12345), nullptr);
    EXPECT_EQ(wide[0], u'\0');
}
