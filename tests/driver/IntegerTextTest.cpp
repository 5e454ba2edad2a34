// IntegerTextTest.cpp - integers as text by the signedness of their type, and the integer part of
// decimal records with and without the answer whether it fits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DecimalInteger.h"
#include "IntegerText.h"

namespace {

// Keeps one byte of each 16-bit unit, enough for the digits, letters and minus sign expected here.
std::string narrow(const MorlibKQ500::SWCharString& text) {
    return std::string(text.c_str(), text.c_str() + text.getNChars());
}

template <typename Integer>
std::string textOf(Integer value, int radix) {
    // Starts with old text so that a formatter that appends to it, or leaves it in place on a
    // radix it refuses, is caught.
    MorlibKQ500::SWCharString out(u"stale");
    FormatIntegerText(out, value, radix);
    return narrow(out);
}

TEST(IntegerText, SignedAndUnsignedTypesPrintTheirOwnValues) {
    EXPECT_EQ(textOf(int32_t{-255}, 10), "-255");
    // In radix 16 a negative value prints as its 32-bit pattern, 2^32 - 255, without a minus sign.
    EXPECT_EQ(textOf(int32_t{-255}, 16), "FFFFFF01");
    EXPECT_EQ(textOf(uint32_t{4294967295}, 10), "4294967295");
    EXPECT_EQ(textOf(INT64_MIN, 10), "-9223372036854775808");
    EXPECT_EQ(textOf(UINT64_MAX, 10), "18446744073709551615");
    EXPECT_EQ(textOf(uint64_t{1} << 63, 10), "9223372036854775808");
    // Radix 2 of a 64-bit value needs all 64 digits.
    EXPECT_EQ(textOf(UINT64_MAX, 2), std::string(64, '1'));
    EXPECT_EQ(textOf(int64_t{-1}, 2), std::string(64, '1'));
    EXPECT_EQ(textOf(int32_t{35}, 36), "Z");
    EXPECT_EQ(textOf(int32_t{5}, 37), "");
}

// The value is (high * 2^64 + low) / 10^scale, negated by the sign. The arguments come sign first,
// while the record stores the scale before the sign.
DecimalRecord decimalOf(uint8_t sign, uint8_t scale, uint32_t high, uint64_t low) {
    return DecimalRecord{kDecimalReserved, scale, sign, high, low};
}

// Rounding goes down, not toward zero: -2.5 gives -3, 12.9 gives 12 and -0.01 gives -1. A
// magnitude of 2^63 is out of range under either sign, and a scale of 29 or a sign byte of 0x40 is
// refused outright.
TEST(DecimalInteger, TheIntegerPartLiesAtOrBelowTheValue) {
    struct Case {
        DecimalRecord value;
        DecimalIntegerFit fit;
        int64_t integer;  // also DecimalToInt64's answer, 0 unless it fits
    };
    const Case kCases[] = {
        {decimalOf(kDecimalNegative, 1, 0, 25), DecimalIntegerFit::Fits, -3},
        {decimalOf(0, 1, 0, 129), DecimalIntegerFit::Fits, 12},
        {decimalOf(kDecimalNegative, 2, 0, 1), DecimalIntegerFit::Fits, -1},
        {decimalOf(0, 0, 0, INT64_MAX), DecimalIntegerFit::Fits, INT64_MAX},
        {decimalOf(0, 0, 0, uint64_t{1} << 63), DecimalIntegerFit::OutOfRange, 0},
        {decimalOf(kDecimalNegative, 0, 0, uint64_t{1} << 63), DecimalIntegerFit::OutOfRange, 0},
        {decimalOf(0, 0, 1, 0), DecimalIntegerFit::OutOfRange, 0},
        {decimalOf(0, 10, 1, 0), DecimalIntegerFit::Fits, 1844674407},  // 2^64 / 10^10
        {decimalOf(0, 29, 0, 1), DecimalIntegerFit::Refused, 0},
        {decimalOf(0x40, 0, 0, 1), DecimalIntegerFit::Refused, 0},
    };
    for (const auto& c : kCases) {
        int64_t integer = 99;
        EXPECT_EQ(DecimalIntegerPart(c.value, integer), c.fit) << c.integer;
        if (c.fit == DecimalIntegerFit::Fits) {
            EXPECT_EQ(integer, c.integer);
        }
        EXPECT_EQ(DecimalToInt64(c.value), c.integer);
    }
}

}  // namespace
