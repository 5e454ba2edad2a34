// NumberTextTest.cpp - integers as digit text: signed and unsigned, radix 10 and others, both
// character widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "morlib/NumberDigits.h"
#include "morlib/NumberText.h"

using namespace MorlibKQ500;

TEST(NumberText, WritesSignedAndUnsignedText) {
    struct Case {
        int value;
        int radix;
        const char* expected;
    };
    // clang-format off
    const Case signedCases[] = {
        {0, 10, "0"},       {7, 10, "7"},          {-255, 10, "-255"},
        {-255, 16, "FFFFFF01"}, {255, 16, "FF"},   {INT32_MIN, 10, "-2147483648"},
        {INT32_MAX, 10, "2147483647"}, {5, 2, "101"}, {35, 36, "Z"},
        {10, 1, ""},        {10, 37, ""},          // radixes without digits
    };
    // clang-format on
    for (const auto& c : signedCases) {
        EXPECT_STREQ(IntToSAnsiString(c.value, c.radix).c_str(), c.expected)
            << c.value << " radix " << c.radix;
    }
    EXPECT_STREQ(UIntToSAnsiString(4294967295u, 10).c_str(), "4294967295");
    EXPECT_STREQ(UIntToSAnsiString(0, 16).c_str(), "0");
    EXPECT_STREQ(UIntToSAnsiString(0xDEADBEEF, 16).c_str(), "DEADBEEF");
}

TEST(NumberText, WritesWideDigitsOfEveryWidth) {
    char16_t out[kMaxDigitText];
    EXPECT_EQ(WriteSignedDigits(out, INT64_MIN, 10), 20u);
    EXPECT_EQ(std::u16string(out), u"-9223372036854775808");
    EXPECT_EQ(WriteUnsignedDigits(out, uint64_t{0}, 10), 1u);
    EXPECT_EQ(std::u16string(out), u"0");
    EXPECT_EQ(WriteUnsignedDigits(out, UINT64_MAX, 2), 64u);
    EXPECT_EQ(std::u16string(out), std::u16string(64, u'1'));
    EXPECT_EQ(WriteSignedDigits(out, -1, 16), 8u);
    EXPECT_EQ(std::u16string(out), u"FFFFFFFF");
}
