// CurrentCodePageTest.cpp - the locale-code table, and the code page of a stored locale code with
// its cache under the driver's lock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CurrentCodePage.h"
#include "DriverState.h"
#include "LocaleCodePages.h"
#include "LocaleStateScope.h"
#include "morlib/SWCharString.h"

namespace {

using MorlibKQ500::SWCharString;

std::string narrowOf(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

class CurrentCodePage : public ::testing::Test {
  protected:
    static std::u16string cachedLocale() {
        return std::u16string(g_cachedLocale.c_str(), g_cachedLocale.getLength());
    }

    LocaleStateScope clean_;
};

TEST(LocaleCodePageTable, HoldsTheSharedRowsInTheirOrder) {
    ASSERT_EQ(LocaleCodePages.size(), 154u);
    for (size_t row = 0; row < LocaleCodePages.size(); ++row) {
        EXPECT_EQ(narrowOf(std::u16string(LocaleCodePages[row].code.c_str())),
                  kLocaleCodePageRows[row].code)
            << "row " << row + 1;
        EXPECT_EQ(LocaleCodePages[row].codePage, kLocaleCodePageRows[row].codePage)
            << "row " << row + 1;
    }
    EXPECT_EQ(std::u16string(LocaleCodePages[16].code.c_str()), u"NL");
    EXPECT_EQ(std::u16string(LocaleCodePages[132].code.c_str()), u"es");
}

// Rows of the table as the system has them, written here rather than taken from the list the
// table is built from: the first and the last, codes that come twice, and the lower-case one.
TEST(LocaleCodePageTable, RowsHoldTheSystemsCodePages) {
    struct RowCase {
        size_t row;  // counted from 1
        const char16_t* code;
        uint32_t codePage;
    };
    const RowCase rows[] = {
        {1, u"ZH_CN", 936},  {4, u"ZH_TW", 950},   {13, u"JA", 932},    {17, u"NL", 1252},
        {24, u"CA", 28605},  {53, u"NL", 28605},   {75, u"ZH", 65001},  {100, u"LI", 28605},
        {105, u"CA", 28591}, {133, u"es", 28605},  {151, u"SP", 65001}, {154, u"UA", 65001},
    };
    ASSERT_EQ(LocaleCodePages.size(), 154u);
    for (const auto& c : rows) {
        EXPECT_EQ(std::u16string(LocaleCodePages[c.row - 1].code.c_str()), c.code) << c.row;
        EXPECT_EQ(LocaleCodePages[c.row - 1].codePage, c.codePage) << c.row;
    }
}

struct CodePageCase {
    const char16_t* code;
    uint32_t codePage;
};

// The first row in table order whose code occurs in the upper-cased code decides.
const CodePageCase kCodePages[] = {
    {u"EN_US", 1252},     // row 9 "EN"
    {u"FR_CA", 1252},     // row 11 "FR", before "CA" (row 24)
    {u"RU", 28595},       // row 59
    {u"PT_BR", 1252},     // row 18 "PT", before "BR" (row 145)
    {u"ZH_TW", 950},      // row 4, the whole code
    {u"de_ch", 1252},     // upper-cased: row 8 "DE" before "CH" (row 99)
    {u"XX", 0},           // no row
    {u"SPANISH", 28605},  // row 43 "IS", before "NI" (row 125), "PA" and "SP"
    {u"ZH_HK", 950},      // row 5 "HK"
    {u"ZH_SG", 936},      // row 3 "SG"
    {u"EN", 1252},        // row 9
    {u"en", 1252},        // the same row, found again after upper-casing
    {u"ZH_CN", 936},      // row 1
    {u"ZH", 65001},       // row 75: a code is not a prefix of a longer row
    {u"zh-tw", 950},      // not row 4 ('-' is no '_'): row 7 "TW"
    {u"es", 1252},        // row 10 "ES": row 133 "es" can never match
    {u"NL", 1252},        // row 17, not row 53
    {u"JA", 932},         // row 13
    {u"KO_KR", 949},      // row 15
    {u"HE", 28598},       // row 38
    {u"SP", 28595},       // row 150, the first of two
    {u"\u0131t", 0},  // only a to z are upper-cased: the dotless i stays and "T" alone is no row
    {u"", 0},         // an empty code finds nothing
};

TEST_F(CurrentCodePage, IsThatOfTheFirstRowOccurringInTheStoredCode) {
    for (const auto& c : kCodePages) {
        StoreLocaleCode(c.code);
        EXPECT_EQ(GetCurrentCodePage(), c.codePage) << narrowOf(c.code);
        EXPECT_EQ(GetCodePagesForLocale(c.code).value_or(0), c.codePage) << narrowOf(c.code);
    }
}

TEST_F(CurrentCodePage, WithoutAStoredCodeIsTheAnsiCodePage) {
    EXPECT_EQ(g_localeName, nullptr);
    EXPECT_EQ(GetCurrentCodePage(), 0u);
    StoreLocaleCode(u"RU");
    EXPECT_EQ(GetCurrentCodePage(), 28595u);
    StoreLocaleCode(nullptr);
    EXPECT_EQ(g_localeName, nullptr);
    EXPECT_EQ(GetCurrentCodePage(), 0u);
    // The cache is not consulted without a code.
    EXPECT_EQ(cachedLocale(), u"RU");
}

struct CacheStep {
    const char16_t* code;
    uint32_t codePage;
    const char16_t* cachedLocale;
    uint32_t cachedCodePage;
};

// One code after another, each with the answer and the cache's entry after it.
const CacheStep kCacheSteps[] = {
    {u"XX", 0, u"", 0},              // nothing found: the entry stays as at load
    {u"EN", 1252, u"EN", 1252},      // found: the entry is filled
    {u"en", 1252, u"EN", 1252},      // answered from the entry, not rewritten with this spelling
    {u"XX", 0, u"EN", 1252},         // nothing found: the entry stays
    {u"zh_sg", 936, u"zh_sg", 936},  // another code found: the entry follows
};

TEST_F(CurrentCodePage, TheCacheKeepsTheLastCodeFoundAndAnswersItWithoutRegardToCase) {
    for (const auto& step : kCacheSteps) {
        StoreLocaleCode(step.code);
        EXPECT_EQ(GetCurrentCodePage(), step.codePage) << narrowOf(step.code);
        EXPECT_EQ(cachedLocale(), step.cachedLocale) << narrowOf(step.code);
        EXPECT_EQ(g_cachedCodePage, step.cachedCodePage) << narrowOf(step.code);
    }
}

TEST_F(CurrentCodePage, OnlyTheWholeCachedCodeIsAnsweredFromTheCache) {
    StoreLocaleCode(u"EN");
    ASSERT_EQ(GetCurrentCodePage(), 1252u);
    // A code page no row has, so that an answer from the cache shows.
    constexpr uint32_t kMarker = 1;
    g_cachedCodePage = kMarker;
    StoreLocaleCode(u"eN");
    EXPECT_EQ(GetCurrentCodePage(), kMarker);
    StoreLocaleCode(u"EN_US");
    EXPECT_EQ(GetCurrentCodePage(), 1252u);
    g_cachedCodePage = kMarker;
    StoreLocaleCode(u"EN_U");
    EXPECT_EQ(GetCurrentCodePage(), 1252u);
    StoreLocaleCode(u"E");
    EXPECT_EQ(GetCurrentCodePage(), 0u);
}

TEST_F(CurrentCodePage, AThreadHoldingTheDriversLockMayAsk) {
    StoreLocaleCode(u"ZH_TW");
    platform::CriticalSectionGuard hold(g_dbLock);
    EXPECT_EQ(GetCurrentCodePage(), 950u);
}

TEST_F(CurrentCodePage, ReadersSeeOneOfTheCodesWhileAnotherThreadReplacesThem) {
    constexpr int kReaders = 4;
    constexpr int kReplacements = 2000;
    std::atomic<bool> writing{true};
    std::atomic<int> strayAnswers{0};
    std::vector<std::thread> readers;
    StoreLocaleCode(u"ZH_CN");
    for (int reader = 0; reader < kReaders; ++reader) {
        readers.emplace_back([&] {
            while (writing.load()) {
                const uint32_t codePage = GetCurrentCodePage();
                if (codePage != 936 && codePage != 28595) ++strayAnswers;
            }
        });
    }
    for (int i = 0; i < kReplacements; ++i) StoreLocaleCode(i % 2 == 0 ? u"ru" : u"ZH_CN");
    writing = false;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(strayAnswers.load(), 0);
}

}  // namespace
