// NumericConversion.h - currency and decimal numbers to and from text and doubles, as the value
// conversions of the driver call them. Every function answers false when it cannot convert, and
// then leaves its output as it was.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Abi.h"

namespace platform {

// A decimal number: a 96-bit magnitude (the high word and the low 64 bits) divided by 10 to the
// power of the scale, with a sign. A decimal whose scale is above kMaxDecimalScale, or whose sign
// is neither 0 nor kDecimalSignNegative, is refused. The functions that make one write the scale,
// the sign and the magnitude and leave the reserved word as it was; zero is never negative.
struct Decimal {
    uint16_t reserved;
    uint8_t scale;
    uint8_t sign;
    uint32_t high;
    uint64_t low;
};
static_assert(sizeof(Decimal) == 16);

inline constexpr uint8_t kDecimalSignNegative = 0x80;
inline constexpr uint8_t kMaxDecimalScale = 28;

// A currency value is a signed 64-bit count of ten-thousandths.
inline constexpr int64_t kCurrencyUnit = 10000;

// Number texts read: optional blanks (space, tab), an optional sign, decimal digits with at most
// one '.' (at least one digit), optional blanks, and nothing else; '.' is the decimal point in
// every locale. Digits beyond what the result keeps (4 decimals for currency, at most 28 for a
// decimal, fewer when the magnitude would not fit 96 bits) round half to even; a value whose
// integer part does not fit fails.
PLATFORM_API bool currencyFromText(const char16_t* text, int64_t& out);
PLATFORM_API bool decimalFromText(const char16_t* text, Decimal& out);

// Texts written: '-' for a value below 0, the integer digits, and the decimals without trailing
// zeros, with no point when none remain ("12.34", "1", "-0.0005").
PLATFORM_API bool textFromCurrency(int64_t value, std::u16string& out);
PLATFORM_API bool textFromDecimal(const Decimal& value, std::u16string& out);

// A double through its text of 15 significant digits (0.1 gives scale 1, magnitude 1); false for
// NaN, the infinities and magnitudes of 2^96 or more.
PLATFORM_API bool decimalFromDouble(double value, Decimal& out);
// The double nearest to the decimal.
PLATFORM_API bool doubleFromDecimal(const Decimal& value, double& out);
// The decimal rounded half to even to 4 decimals; false when it does not fit a currency value.
PLATFORM_API bool currencyFromDecimal(const Decimal& value, int64_t& out);
// The greatest integer not above the decimal (-2.5 gives -3), with scale 0.
PLATFORM_API bool decimalFloor(const Decimal& value, Decimal& out);

}  // namespace platform
