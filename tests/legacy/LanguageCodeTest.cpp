// LanguageCodeTest.cpp - language codes: the code page of a code (whole code, first row of the
// locale rows), the cache key of a code, and case changes that leave double-byte characters whole.
#include <gtest/gtest.h>

#include <string>

#include "AnsiCodePageScope.h"
#include "n3v/LanguageCode.h"
#include "n3v/LocaleCodePage.h"

namespace {

struct CodePageCase {
    const char* code;
    uint32_t expected;
};

const CodePageCase kCodePages[] = {
    {"ja", 932},    {"JA", 932},    {"pt_br", 0},  // no row reads PT_BR: the code is compared whole
    {"EN_US", 0},   {"NL", 1252},                  // the first of its two rows
    {"nl", 1252},   {"es", 1252},                  // row 10; the lower-case row can never be equal
    {"ZH_CN", 936}, {"zh_tw", 950}, {"Mo", 950},
    {"SP", 28595},  {"AF", 28591},  {"UA", 65001},  // the last row
    {"ZH_CNX", 0},                                  // over five bytes
    {"", 0},        {"XX", 0},      {nullptr, 0},
};

TEST(LocaleCodePage, TheFirstRowEqualToTheUpperCasedCodeGivesTheCodePage) {
    for (const auto& c : kCodePages)
        EXPECT_EQ(GetCodePageForLocaleCode(c.code), c.expected) << (c.code ? c.code : "(null)");
}

struct KeyCase {
    const char* code;
    const char* expected;
};

TEST(LanguageCode, KeyIsSevenBytesLowerCasedWithoutTrailingBlanks) {
    const KeyCase cases[] = {
        {"ZH_CN", "zh_cn"}, {"ZH_CN ", "zh_cn"},
        {" En  ", " en"},   {"ABCDEFGHIJ", "abcdefg"},
        {"   ", ""},        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        char key[kLanguageKeySize];
        MakeLanguageKey(c.code, key);
        EXPECT_STREQ(key, c.expected) << (c.code ? c.code : "(null)");
    }
}

TEST(LanguageCode, CaseChangesLeaveDoubleByteCharactersWhole) {
    AnsiCodePageScope japanese(932);
    // "ア" in code page 932 has the code of 'A' as its trail byte.
    std::string text = "a\x83\x41z";
    UpperCaseAscii(text.data());
    EXPECT_EQ(text, "A\x83\x41Z");
    text = "B\x83\x41Q";
    LowerCaseAscii(text.data());
    EXPECT_EQ(text, "b\x83\x41q");
    UpperCaseAscii(nullptr);
    LowerCaseAscii(nullptr);
}

TEST(LanguageCode, OnlyPlainCodesMayNameALibraryFile) {
    for (const char* code : {"de", "zh_cn", "EN-US", "x1"})
        EXPECT_TRUE(IsFileNameLanguage(code)) << code;
    for (const char* code : {"", "../de", "de/x", "a\\b", "d:e", "d e", "d.e", "\xE4"})
        EXPECT_FALSE(IsFileNameLanguage(code)) << code;
    EXPECT_FALSE(IsFileNameLanguage(nullptr));
}

}  // namespace
