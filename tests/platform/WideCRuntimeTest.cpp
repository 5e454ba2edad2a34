// WideCRuntimeTest.cpp - the wide C-runtime functions over UTF-16: collation with and without
// case, folding comparison, search, in-place upper-casing and one-unit case mapping.
#include "platform/WideCRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace crt = platform::crt;

namespace {

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

struct OrderCase {
    const char16_t* a;
    const char16_t* b;
    int collate;        // wcscoll
    int collateNoCase;  // wcsicoll
    int foldCompare;    // wcsicmp: units compared after lower-casing each
};

const OrderCase kOrders[] = {
    {u"abc", u"abc", 0, 0, 0},
    {u"abc", u"abd", -1, -1, -1},
    {u"abc", u"ABC", -1, 0, 0},   // lower case first at tertiary strength
    {u"ABD", u"abc", 1, 1, 1},
    {u"a", u"B", -1, -1, -1},     // dictionary order, unlike the unit values ('B' < 'a')
    {u"\u00E9", u"f", -1, -1, 1},   // an accented e collates before f, not by unit value
    {u"\u00E9", u"\u00C9", -1, 0, 0},
    {u"e", u"\u00E9", -1, -1, -1},  // the accent still counts without case
    {u"", u"a", -1, -1, -1},
    {u"stra\u00DFe", u"STRASSE", 1, 1, 1},  // unit by unit: sharp s stays above s
};

}  // namespace

TEST(WideCRuntime, CollatesAndComparesInTheRootOrder) {
    for (const auto& c : kOrders) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - kOrders));
        EXPECT_EQ(sign(crt::wcscoll(c.a, c.b)), c.collate);
        EXPECT_EQ(sign(crt::wcsicoll(c.a, c.b)), c.collateNoCase);
        EXPECT_EQ(sign(crt::wcsicmp(c.a, c.b)), c.foldCompare);
    }
}

TEST(WideCRuntime, NullArgumentsCannotBeCompared) {
    EXPECT_EQ(crt::wcscoll(nullptr, u"a"), crt::kCollateError);
    EXPECT_EQ(crt::wcscoll(u"a", nullptr), crt::kCollateError);
    EXPECT_EQ(crt::wcsicoll(nullptr, nullptr), crt::kCollateError);
    EXPECT_EQ(crt::wcsicmp(u"a", nullptr), crt::kCollateError);
}

TEST(WideCRuntime, SearchFindsTheFirstOccurrence) {
    const char16_t* text = u"Proc(abc)bc";
    EXPECT_EQ(crt::wcsstr(text, u"bc"), text + 6);
    EXPECT_EQ(crt::wcsstr(text, u""), text);
    EXPECT_EQ(crt::wcsstr(text, u"bcd"), nullptr);
    EXPECT_EQ(crt::wcsstr(u"", u"a"), nullptr);
    EXPECT_EQ(crt::wcsstr(nullptr, u"a"), nullptr);
    EXPECT_EQ(crt::wcsstr(text, nullptr), nullptr);
}

TEST(WideCRuntime, UpperCasesInPlaceKeepingTheLength) {
    struct Case {
        std::u16string text;
        std::u16string upper;
    };
    const Case cases[] = {
        {u"abc xyz 123", u"ABC XYZ 123"},
        {u"\u00E9t\u00E9", u"\u00C9T\u00C9"},
        {u"stra\u00DFe", u"STRA\u00DFE"},          // sharp s would need two units: kept
        {u"\u03C3\u03C2", u"\u03A3\u03A3"},        // both Greek sigmas
        {u"\U00010428x", u"\U00010400X"},          // a supplementary letter, as a pair
        {std::u16string(u"a\xD800" u"b"), std::u16string(u"A\xD800" u"B")},  // lone surrogate kept
        {u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(crt::wcsupr(text.data()), text.data());
        EXPECT_EQ(text, c.upper);
    }
    EXPECT_EQ(crt::wcsupr(nullptr), nullptr);
}

TEST(WideCRuntime, MapsOneUnitsCase) {
    EXPECT_EQ(crt::towupper(u'a'), u'A');
    EXPECT_EQ(crt::towupper(u'A'), u'A');
    EXPECT_EQ(crt::towupper(u'1'), u'1');
    EXPECT_EQ(crt::towupper(u'\u00FF'), u'\u0178');
    EXPECT_EQ(crt::towupper(u'\u00DF'), u'\u00DF');  // no one-unit upper case
    EXPECT_EQ(crt::towlower(u'\u0130'), u'i');       // dotted capital I, simple mapping
    EXPECT_EQ(crt::towlower(u'\u00C9'), u'\u00E9');
    EXPECT_EQ(crt::towupper(char16_t(0xD801)), char16_t(0xD801));
    EXPECT_EQ(crt::towlower(char16_t(0xDC28)), char16_t(0xDC28));
}
