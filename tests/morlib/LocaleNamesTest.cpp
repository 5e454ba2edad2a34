// LocaleNamesTest.cpp - locale names to identifiers and back, language codes of identifiers, and
// the structure of the tables behind them.
#include <gtest/gtest.h>

#include <string>

#include "DateTimeScopes.h"
#include "LocaleTable.h"
#include "morlib/LocaleNames.h"

using namespace MorlibKQ500;

// An identifier holds the primary language in its low 10 bits and the sublanguage above them:
// de_AT is 0xC07, sublanguage 3 of language 7. Letter case does not matter, an unknown or empty
// country leaves the bare language (en_XX is 9), and a name without a known language gives 1024.
// Surplus letters are dropped, so english reads as en, yet chs and cht are names of their own.
TEST(LocaleNames, NameToIdentifier) {
    struct Case {
        const char* name;
        uint32_t expected;
    };
    const Case cases[] = {
        {"en", 9},        {"EN", 9},        {"en_US", 1033},  {"EN-US", 1033},
        {"en-us", 1033},  {"EN US", 1033},  {"en.US", 1033},  {"en_XX", 9},
        {"e", 1024},      {"english", 9},   {"ch", 1024},     {"chs", 2052},
        {"CHS", 2052},    {"cht", 1028},    {"ZH_CN", 2052},  {"ZH_TW", 1028},
        {"ZH_HK", 3076},  {"de", 7},        {"nb", 1044},     {"xx", 1024},
        {"", 1024},       {"de_AT", 0xC07}, {"es_es", 0x40A}, {"ko_KP", 0x12},
        {"sr_SP", 0xC1A}, {"fr-CA", 0xC0C}, {"jp", 0x11},     {"en_US_POSIX", 1033},
        {"en,US", 9},     {"en;US", 9},     {"en=US", 9},     {"en[US]", 9},
        {"e_US", 1024},   {"en__US", 9},    {"_en", 1024},    {"eng_US", 1033},
        {"en_USA", 1033}, {"en_U", 9},      {"12", 1024},     {"hr_HR", 0x41A},
        {"en\xE9US", 9},  // a letter of the code page is part of the code, not a separator
    };
    for (const auto& c : cases)
        EXPECT_EQ(localeNameToLcid(SAnsiString(c.name)), c.expected) << '"' << c.name << '"';
}

// The primary language decides for most identifiers, so 0x1036 still gives af. Norwegian (0x14)
// and Chinese (0x04) also depend on the sublanguage: 2068 is 0x814, sublanguage 2, and gives nn
// where 1044 gives nb. 1050 comes back as sr although hr_HR maps to it, because both languages
// share 0x1A.
TEST(LocaleNames, IdentifierToLanguageCode) {
    struct Case {
        uint32_t lcid;
        const char* expected;
    };
    const Case cases[] = {
        {2068, "nn"},          {1044, "nb"},      {0x14, "nb"},      {1031, "de"},
        {0x0401, "ar"},        {3076, "zh_TW"},   {4100, "zh_CN"},   {2052, "zh_CN"},
        {1028, "zh_TW"},       {0x1404, "zh_TW"}, {0x0004, "zh_CN"}, {1033, "en"},
        {3082, "es"},          {1050, "sr"},      {0x3C, "ga"},      {0x83C, "ga"},
        {0x1000 | 0x36, "af"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(lcidToLanguage(c.lcid).c_str(), c.expected) << std::hex << c.lcid;
}

// Letter case tells the two paths apart: an identifier with no known language takes letters of the
// user's abbreviated language name, while kUserDefaultLcid first becomes the user's locale and
// gets its lower-case code.
TEST(LocaleNames, IdentifierWithoutALanguageGivesTheUsersAbbreviatedLanguage) {
    EXPECT_STREQ(lcidToLanguage(0).c_str(), "EN");  // ENU, cut to two letters
    EXPECT_STREQ(lcidToLanguage(51).c_str(), "EN");
    EXPECT_STREQ(lcidToLanguage(0x3FF).c_str(), "EN");
    EXPECT_STREQ(lcidToLanguage(kUserDefaultLcid).c_str(), "en");
    LocaleScope german(1031);
    EXPECT_STREQ(lcidToLanguage(0).c_str(), "DE");
    EXPECT_STREQ(lcidToLanguage(kUserDefaultLcid).c_str(), "de");
    LocaleScope unknown(0x1234);  // no locale has it: no abbreviated name either
    EXPECT_STREQ(lcidToLanguage(0).c_str(), "en");
}

// Style 1 doubles a bare language code into a country, so 9 gives en_EN where style 0 gives en.
// Some answers ignore the style: 1044 keeps its underscore and an unknown language keeps the
// hyphen of en-US. Bits above the low 16 do not count, so 0x10407 reads as 0x407, de-DE.
TEST(LocaleNames, IdentifierToLocaleName) {
    struct Case {
        uint32_t lcid;
        const char* hyphen;
        const char* underscore;
    };
    const Case cases[] = {
        {1033, "en-US", "en_US"},  {9, "en", "en_EN"},         {3082, "es", "es_ES"},
        {1034, "es-ES", "es_ES"},  {1050, "hr", "hr_HR"},      {2052, "zh-CN", "zh_CN"},
        {1028, "zh-TW", "zh_TW"},  {1044, "nb_NO", "nb_NO"},   {2068, "nn_NO", "nn_NO"},
        {0x14, "nn_NO", "nn_NO"},  {0, "en-US", "en-US"},      {51, "en-US", "en-US"},
        {0x401, "ar-SA", "ar_SA"}, {1, "ar", "ar_AR"},         {0x3801, "ar-AE", "ar_AE"},
        {0x81A, "sr-CS", "sr_CS"}, {0x181A, "sr-BA", "sr_BA"}, {0x101A, "sr", "sr_SR"},
        {0x7C09, "en", "en_EN"},   {0x12, "ko", "ko_KO"},      {0x412, "ko-KR", "ko_KR"},
        {0x43C, "ga", "ga_GA"},    {0x1807, "de", "de_DE"},    {0x10407, "de-DE", "de_DE"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(lcidToLocaleName(c.lcid, 0).c_str(), c.hyphen) << std::hex << c.lcid;
        EXPECT_STREQ(lcidToLocaleName(c.lcid, 1).c_str(), c.underscore) << std::hex << c.lcid;
    }
    LocaleScope chinese(2052);
    EXPECT_STREQ(lcidToLocaleName(kUserDefaultLcid, 0).c_str(), "zh-CN");
}

// Language rows fill the start of the table and point to their country rows in the same table by
// an inclusive index range. Codes must rise strictly, which also rules out duplicates.
TEST(LocaleTable, RowsAreOrderedAndEveryNameComesBackToItsIdentifier) {
    using internal::g_localeNameTable;
    for (int row = 0; row < internal::kLanguageRowCount; ++row) {
        const auto& language = g_localeNameTable[row];
        if (row > 0) {
            // One side is a std::string so that the text is compared; two bare codes would compare
            // addresses.
            EXPECT_LT(std::string(g_localeNameTable[row - 1].code), language.code) << row;
        }
        EXPECT_EQ(localeNameToLcid(SAnsiString(language.code)), language.langId) << language.code;
        for (int country = language.firstCountryRow; country <= language.lastCountryRow;
             ++country) {
            const auto& entry = g_localeNameTable[country];
            if (country > language.firstCountryRow) {
                EXPECT_LT(std::string(g_localeNameTable[country - 1].code), entry.code);
            }
            EXPECT_EQ(entry.firstCountryRow, 1);
            EXPECT_EQ(entry.lastCountryRow, 0);
            std::string name = std::string(language.code) + "_" + entry.code;
            EXPECT_EQ(localeNameToLcid(SAnsiString(name.c_str())), entry.langId) << name;
            // Identifiers of their own language and sublanguage come back to the same name.
            bool ownBlock = (entry.langId & 0x3FF) == (language.langId & 0x3FF) &&
                            (entry.langId >> 10) != 0 && (language.langId & 0x3FF) != 20;
            // ko_KP maps to 0x12, which has no sublanguage and comes back as ko, so such rows are
            // left out. Language 20 is too, because its names keep an underscore even in style 0.
            if (ownBlock && language.indexEntryCount != 0) {
                EXPECT_EQ(std::string(lcidToLocaleName(entry.langId, 0).c_str()),
                          std::string(language.code) + "-" + entry.code)
                    << name;
            }
        }
    }
}
