// NumericConversionTest.cpp - currency and decimal numbers to and from texts and doubles: the
// ends of both ranges, scale 28, rounding half to even, refused texts and refused decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/NumericConversion.h"

namespace {

using platform::Decimal;

constexpr uint8_t kNegative = platform::kDecimalSignNegative;
// Together with kAllLow this sets all 96 bits of the number, the largest magnitude a decimal
// holds: 79228162514264337593543950335.
constexpr uint32_t kAllHigh = 0xFFFFFFFF;
constexpr uint64_t kAllLow = UINT64_MAX;
// A reserved word the conversions must leave alone.
constexpr uint16_t kUntouched = 0xABCD;

// The arguments run sign, scale, high, low, while the structure's fields start with reserved,
// scale, sign. Swapping two of the small numbers compiles without complaint.
Decimal decimalOf(uint8_t sign, uint8_t scale, uint32_t high, uint64_t low) {
    return Decimal{kUntouched, scale, sign, high, low};
}

// Texts are compared so that a failure prints every field as a number. The reserved word is left
// out because expectDecimal checks it separately.
std::string describe(const Decimal& d) {
    return "{scale " + std::to_string(d.scale) + ", sign " + std::to_string(d.sign) + ", high " +
           std::to_string(d.high) + ", low " + std::to_string(d.low) + "}";
}

void expectDecimal(const Decimal& actual, const Decimal& expected, const std::string& input) {
    EXPECT_EQ(describe(actual), describe(expected)) << input;
    EXPECT_EQ(actual.reserved, kUntouched) << input;
}

// Each unit is cut to one byte, so only ASCII comes through unchanged; U+0663 turns into the
// letter "c", for example. That is enough for failure messages and for number texts.
std::string narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

TEST(NumericConversion, TextToCurrencyKeepsFourDecimalsRoundingHalfToEven) {
    struct Case {
        const char16_t* text;
        int64_t expected;
    };
    // Currency is a whole count of ten-thousandths. 0.00015 is 1.5 of them and goes to the even 2,
    // 0.00025 is 2.5 and goes down to 2, but 0.000250001 lies just past the half and becomes 3.
    // The sign does not matter to the rule: -3.5 becomes -4.
    const Case kCases[] = {
        {u"12.34", 123400},
        {u" -0.0005\t", -5},
        {u"+7", 70000},
        {u"007.", 70000},
        {u".5", 5000},
        {u"0.00005", 0},
        {u"0.00015", 2},
        {u"0.00025", 2},
        {u"0.000250001", 3},
        {u"-0.00035", -4},
        {u"922337203685477.5807", INT64_MAX},
        {u"-922337203685477.5808", INT64_MIN},
        {u"922337203685477.58069", INT64_MAX},
    };
    for (const auto& c : kCases) {
        // Starts at 1 so that an expected 0 has to be written by the conversion.
        int64_t value = 1;
        ASSERT_TRUE(platform::currencyFromText(c.text, value)) << narrow(c.text);
        EXPECT_EQ(value, c.expected) << narrow(c.text);
    }
}

TEST(NumericConversion, TextBeyondCurrencyFailsAndLeavesTheOutput) {
    // The third text shows that the range is checked after rounding: its last digits are 5807.5
    // ten-thousandths, the tie goes to the even 5808, and that is one more than fits. The last
    // text is already beyond 64 signed bits before it is scaled.
    for (const char16_t* text : {u"922337203685477.5808", u"-922337203685477.5809",
                                 u"922337203685477.58075", u"10000000000000000000"}) {
        int64_t value = 42;
        EXPECT_FALSE(platform::currencyFromText(text, value)) << narrow(text);
        EXPECT_EQ(value, 42) << narrow(text);
    }
}

TEST(NumericConversion, OnlyPlainNumberTextsAreRead) {
    // Spaces and tabs around a number are fine in the test above, but not between its sign and
    // digits or between two digits. The last two texts hold an Arabic-Indic digit three and a
    // no-break space: only ASCII digits count as digits, and a no-break space is not skipped like
    // a plain one.
    for (const char16_t* text : {u"", u"-", u" ", u".", u"1.2.3", u"1e3", u"1,5", u"1 2", u"- 1",
                                 u"+-1", u"0x10", u"12a", u"\u0663", u"1\u00A0"}) {
        int64_t currency = 42;
        // An odd value set beforehand, so that any write to the output on failure shows.
        Decimal decimal = decimalOf(0, 3, 3, 3);
        EXPECT_FALSE(platform::currencyFromText(text, currency)) << narrow(text);
        EXPECT_FALSE(platform::decimalFromText(text, decimal)) << narrow(text);
        EXPECT_EQ(currency, 42);
        expectDecimal(decimal, decimalOf(0, 3, 3, 3), narrow(text));
    }
    int64_t currency = 0;
    EXPECT_FALSE(platform::currencyFromText(nullptr, currency));
}

TEST(NumericConversion, TextToDecimalKeepsTheScaleUpTo28AndWhatFits96Bits) {
    struct Case {
        const char16_t* text;
        Decimal expected;
    };
    // Zeros written after the point are kept in the scale, so 1.50 is 150 at scale 2. A 29th
    // decimal is rounded half to even: 0.5 of the last place gives 0 and 1.5 gives 2. Decimals are
    // also given up when 96 bits cannot hold the digits, as with the fraction .4 behind the
    // largest whole number. The 29 nines round up to exactly 10^28 at scale 27, which is the last
    // row.
    const Case kCases[] = {
        {u"1.50", decimalOf(0, 2, 0, 150)},
        {u"-12.34", decimalOf(kNegative, 2, 0, 1234)},
        {u"-0.000", decimalOf(0, 3, 0, 0)},  // zero is never negative
        {u"79228162514264337593543950335", decimalOf(0, 0, kAllHigh, kAllLow)},
        {u"-79228162514264337593543950335", decimalOf(kNegative, 0, kAllHigh, kAllLow)},
        {u"79228162514264337593543950335.4", decimalOf(0, 0, kAllHigh, kAllLow)},
        {u"0.0000000000000000000000000001", decimalOf(0, 28, 0, 1)},
        {u"0.00000000000000000000000000005", decimalOf(0, 28, 0, 0)},
        {u"0.00000000000000000000000000015", decimalOf(0, 28, 0, 2)},
        {u"7.9228162514264337593543950335", decimalOf(0, 28, kAllHigh, kAllLow)},
        // 29 significant digits that do not fit at scale 28 keep 27 decimals, rounded.
        {u"9.9999999999999999999999999999", decimalOf(0, 27, 0x204FCE5E, 0x3E25026110000000)},
    };
    for (const auto& c : kCases) {
        // Every field starts at 7, so a field the conversion forgets to set is noticed.
        Decimal value = decimalOf(7, 7, 7, 7);
        ASSERT_TRUE(platform::decimalFromText(c.text, value)) << narrow(c.text);
        expectDecimal(value, c.expected, narrow(c.text));
    }
    // The .5 is a tie, and the largest whole number is odd, so it rounds up to 2^96 and no longer
    // fits. The same number with .4 is accepted above.
    for (const char16_t* text :
         {u"79228162514264337593543950336", u"79228162514264337593543950335.5",
          u"-79228162514264337593543950336"}) {
        Decimal value = decimalOf(7, 7, 7, 7);
        EXPECT_FALSE(platform::decimalFromText(text, value)) << narrow(text);
    }
}

TEST(NumericConversion, TextsDropTrailingZerosAndABarePoint) {
    struct Case {
        Decimal value;
        const char* expected;
    };
    // 10000 at scale 4 is 1.0000, which loses all four zeros and then the point. A zero that
    // carries the negative sign is still written as plain "0".
    const Case kDecimals[] = {
        {decimalOf(0, 2, 0, 1234), "12.34"},
        {decimalOf(0, 4, 0, 10000), "1"},
        {decimalOf(kNegative, 4, 0, 5), "-0.0005"},
        {decimalOf(kNegative, 2, 0, 0), "0"},
        {decimalOf(0, 0, kAllHigh, kAllLow), "79228162514264337593543950335"},
        {decimalOf(kNegative, 28, kAllHigh, kAllLow), "-7.9228162514264337593543950335"},
        {decimalOf(0, 28, 0, 1), "0.0000000000000000000000000001"},
    };
    for (const auto& c : kDecimals) {
        std::u16string text;
        ASSERT_TRUE(platform::textFromDecimal(c.value, text)) << describe(c.value);
        EXPECT_EQ(narrow(text), c.expected);
    }
    struct CurrencyCase {
        int64_t value;
        const char* expected;
    };
    // INT64_MIN has no positive counterpart in 64 signed bits, so its digits cannot be had by
    // simply negating the value.
    const CurrencyCase kCurrencies[] = {
        {123400, "12.34"},
        {-5, "-0.0005"},
        {0, "0"},
        {10000, "1"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
    };
    for (const auto& c : kCurrencies) {
        std::u16string text;
        ASSERT_TRUE(platform::textFromCurrency(c.value, text)) << c.value;
        EXPECT_EQ(narrow(text), c.expected);
    }
}

TEST(NumericConversion, RefusedDecimalsConvertToNothing) {
    // One scale past the limit of 28, then two sign bytes that are neither 0 nor kNegative. A sign
    // is not judged by a single bit or by being non-zero.
    const Decimal kRefused[] = {decimalOf(0, 29, 0, 1), decimalOf(0x01, 0, 0, 1),
                                decimalOf(0xFF, 2, 0, 1)};
    for (const auto& d : kRefused) {
        // All four outputs start with known values, and each must still hold its own after the
        // refusals.
        std::u16string text = u"kept";
        double number = 1.5;
        int64_t currency = 42;
        Decimal floor = decimalOf(7, 7, 7, 7);
        EXPECT_FALSE(platform::textFromDecimal(d, text)) << describe(d);
        EXPECT_FALSE(platform::doubleFromDecimal(d, number)) << describe(d);
        EXPECT_FALSE(platform::currencyFromDecimal(d, currency)) << describe(d);
        EXPECT_FALSE(platform::decimalFloor(d, floor)) << describe(d);
        EXPECT_EQ(text, u"kept");
        EXPECT_EQ(number, 1.5);
        EXPECT_EQ(currency, 42);
        expectDecimal(floor, decimalOf(7, 7, 7, 7), describe(d));
    }
}

TEST(NumericConversion, DoubleToDecimalGoesThroughFifteenSignificantDigits) {
    struct Case {
        double value;
        Decimal expected;
    };
    // 1.23456789012345678 is first rounded to 1.23456789012346, hence the 15 digits at scale 14.
    // 1e20 needs more than 64 bits, so its hexadecimal form 56BC75E2D63100000 is split with the
    // leading 5 in the high word. Negative zero loses its sign.
    const Case kCases[] = {
        {0.1, decimalOf(0, 1, 0, 1)},
        {-2.5, decimalOf(kNegative, 1, 0, 25)},
        {1.23456789012345678, decimalOf(0, 14, 0, 123456789012346)},
        {1e20, decimalOf(0, 0, 0x5, 0x6BC75E2D63100000)},
        {1e-28, decimalOf(0, 28, 0, 1)},
        {0.0, decimalOf(0, 0, 0, 0)},
        {-0.0, decimalOf(0, 0, 0, 0)},
        {0x1.fffffffffffffp95,
         decimalOf(0, 0, 0xFFFFFFFF, 0xFFFFDDCF122AC000)},  // 7.92281625142643e28
    };
    for (const auto& c : kCases) {
        Decimal value = decimalOf(7, 7, 7, 7);
        ASSERT_TRUE(platform::decimalFromDouble(c.value, value)) << c.value;
        expectDecimal(value, c.expected, std::to_string(c.value));
    }
    // Cut to fifteen digits, 2^96 would be 7.92281625142643e28 and would fit again. The range must
    // therefore be judged on the double itself, before the rounding.
    const double kRefused[] = {0x1p96,
                               -0x1p96,
                               1e300,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double value : kRefused) {
        Decimal out = decimalOf(7, 7, 7, 7);
        EXPECT_FALSE(platform::decimalFromDouble(value, out)) << value;
        expectDecimal(out, decimalOf(7, 7, 7, 7), std::to_string(value));
    }
}

TEST(NumericConversion, DecimalToDoubleIsTheNearestDouble) {
    struct Case {
        Decimal value;
        double expected;
    };
    // The largest decimal has 96 one bits and a double keeps 53, so both sides of that row round
    // to 2^96. The comparison is exact, with no tolerance.
    const Case kCases[] = {
        {decimalOf(0, 2, 0, 1234), 12.34},
        {decimalOf(kNegative, 1, 0, 25), -2.5},
        {decimalOf(0, 28, 0, 1), 1e-28},
        {decimalOf(0, 0, kAllHigh, kAllLow), 79228162514264337593543950335.0},
    };
    for (const auto& c : kCases) {
        double value = 0.0;
        ASSERT_TRUE(platform::doubleFromDecimal(c.value, value)) << describe(c.value);
        EXPECT_EQ(value, c.expected) << describe(c.value);
    }
}

TEST(NumericConversion, DecimalToCurrencyRoundsHalfToEvenAndFailsBeyondItsRange) {
    struct Case {
        Decimal value;
        int64_t expected;
    };
    // Going from scale 5 to the four decimals of a currency drops one digit: 15 becomes 1.5 and
    // then 2, while 25 becomes 2.5 and also 2. The last row has a magnitude of 2^63, which fits
    // only because it is negative.
    const Case kCases[] = {
        {decimalOf(0, 5, 0, 5), 0},
        {decimalOf(0, 5, 0, 15), 2},
        {decimalOf(0, 5, 0, 25), 2},
        {decimalOf(kNegative, 5, 0, 35), -4},
        {decimalOf(0, 2, 0, 1234), 123400},
        {decimalOf(kNegative, 4, 0, 0x8000000000000000), INT64_MIN},
    };
    for (const auto& c : kCases) {
        int64_t value = 42;
        ASSERT_TRUE(platform::currencyFromDecimal(c.value, value)) << describe(c.value);
        EXPECT_EQ(value, c.expected) << describe(c.value);
    }
    // The first is that same 2^63 without the sign, one too many. The last would fit as a plain
    // integer but not after being multiplied by 10000.
    for (const Decimal& d :
         {decimalOf(0, 4, 0, 0x8000000000000000), decimalOf(0, 0, kAllHigh, kAllLow),
          decimalOf(0, 0, 0, 922337203685478)}) {
        int64_t value = 42;
        EXPECT_FALSE(platform::currencyFromDecimal(d, value)) << describe(d);
        EXPECT_EQ(value, 42);
    }
}

TEST(NumericConversion, FloorIsTheIntegerAtOrBelow) {
    struct Case {
        Decimal value;
        Decimal expected;
    };
    // Negative numbers move away from zero: -2.5 gives -3 and -0.5 gives -1, where simply cutting
    // the fraction would give -2 and 0. A fraction made only of zeros must not count, so -1.000
    // stays -1. The result has scale 0 in every row.
    const Case kCases[] = {
        {decimalOf(kNegative, 1, 0, 25), decimalOf(kNegative, 0, 0, 3)},
        {decimalOf(0, 1, 0, 129), decimalOf(0, 0, 0, 12)},
        {decimalOf(kNegative, 1, 0, 5), decimalOf(kNegative, 0, 0, 1)},
        {decimalOf(0, 1, 0, 5), decimalOf(0, 0, 0, 0)},
        {decimalOf(kNegative, 3, 0, 1000), decimalOf(kNegative, 0, 0, 1)},
        {decimalOf(kNegative, 0, kAllHigh, kAllLow), decimalOf(kNegative, 0, kAllHigh, kAllLow)},
        {decimalOf(kNegative, 28, kAllHigh, kAllLow), decimalOf(kNegative, 0, 0, 8)},
    };
    for (const auto& c : kCases) {
        Decimal value = decimalOf(7, 7, 7, 7);
        ASSERT_TRUE(platform::decimalFloor(c.value, value)) << describe(c.value);
        expectDecimal(value, c.expected, describe(c.value));
    }
}

}  // namespace
