// WideCRuntimeTest.cpp - search and in-place upper-casing of UTF-16 text.
#include "platform/WideCRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace crt = platform::crt;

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
        {u"stra\u00DFe", u"STRA\u00DFE"},    // sharp s would need two units: kept
        {u"\u03C3\u03C2", u"\u03A3\u03A3"},  // both Greek sigmas
        {u"\U00010428x", u"\U00010400X"},    // a supplementary letter, as a pair
        {std::u16string(u"a\xD800"
                        u"b"),
         std::u16string(u"A\xD800"
                        u"B")},  // lone surrogate kept
        {u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(crt::wcsupr(text.data()), text.data());
        EXPECT_EQ(text, c.upper);
    }
    EXPECT_EQ(crt::wcsupr(nullptr), nullptr);
}
