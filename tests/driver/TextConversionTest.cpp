// TextConversionTest.cpp - the host's text converted to narrow text in the current code page and
// back: real text in 936, 65001 and the ANSI code page, what does not convert, and no text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AnsiCodePageScope.h"
#include "CurrentCodePage.h"
#include "LocaleStateScope.h"
#include "TextConversion.h"

namespace {

std::string hexOf(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

class TextConversion : public ::testing::Test {
  protected:
    LocaleStateScope clean_;
};

struct TextCase {
    const char16_t* localeCode;  // null: none stored
    uint32_t codePage;
    std::u16string wide;
    const char* narrowHex;
};

// Real text in the code page the stored code selects, and in the ANSI code page without one.
const TextCase kTexts[] = {
    {u"ZH_CN", 936, u"数据库 ABC", "cafdbeddbfe220414243"},
    {u"zh_sg", 936, u"Ω é", "a6b820a8a6"},
    {u"ZH", 65001, u"Grüße, 世界 😀", "4772c3bcc39f652c20e4b896e7958c20f09f9880"},
    {u"VI", 65001, u"", ""},
    {nullptr, 0, u"Привет", "cff0e8e2e5f2"},  // the ANSI code page, set to 1251 below
};

TEST_F(TextConversion, TextRoundTripsInTheCurrentCodePage) {
    AnsiCodePageScope cyrillic(1251);
    for (const auto& c : kTexts) {
        StoreLocaleCode(c.localeCode);
        const uint32_t codePage = GetCurrentCodePage();
        ASSERT_EQ(codePage, c.codePage) << c.narrowHex;
        const std::optional<std::string> narrow = NarrowText(c.wide.c_str(), codePage);
        ASSERT_TRUE(narrow.has_value()) << c.narrowHex;
        EXPECT_EQ(hexOf(*narrow), c.narrowHex);
        EXPECT_EQ(WideText(narrow->c_str(), codePage), c.wide) << c.narrowHex;
    }
}

TEST_F(TextConversion, WhatDoesNotConvertBecomesAQuestionMark) {
    struct LossyCase {
        uint32_t codePage;
        std::u16string wide;
        std::string narrow;
    };
    const LossyCase kLossy[] = {
        {936, u"a\u0E01b", "a?b"},        // no Thai in 936
        {28595, u"да 中", "\xD4\xD0 ?"},  // Cyrillic, but no Han, in 28595
    };
    for (const auto& c : kLossy) EXPECT_EQ(NarrowText(c.wide.c_str(), c.codePage), c.narrow);
    // A lead byte cut off by the terminator forms no character.
    EXPECT_EQ(WideText("a\xCA", 936), u"a?");
}

TEST_F(TextConversion, NoTextOrNoConverterGivesNone) {
    EXPECT_FALSE(NarrowText(nullptr, 936).has_value());
    EXPECT_FALSE(WideText(nullptr, 65001).has_value());
    EXPECT_FALSE(NarrowText(u"abc", 12345).has_value());
    EXPECT_FALSE(WideText("abc", 12345).has_value());
}

}  // namespace
