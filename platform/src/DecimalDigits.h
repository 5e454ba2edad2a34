// DecimalDigits.h - a number as its sign and its decimal digits before and after the point: the
// one form in which the numeric conversions read texts, doubles, decimals and currency values,
// round them and write them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/NumericConversion.h"

namespace platform::internal {

struct DecimalDigits {
    bool negative = false;
    std::string whole;     // the integer digits without leading zeros ("" for 0)
    std::string fraction;  // the decimals, trailing zeros as given

    // The number texts of NumericConversion.h; none for any other text.
    static std::optional<DecimalDigits> fromText(const char16_t* text);
    // The 15 significant digits of a finite double, without trailing decimal zeros.
    static DecimalDigits fromDouble(double value);
    // None for a refused decimal (scale above 28, a sign other than 0 or negative).
    static std::optional<DecimalDigits> fromDecimal(const Decimal& value);
    static DecimalDigits fromCurrency(int64_t value);

    // The digits rounded half to even to `decimals` decimals, whole and fraction joined, without
    // leading zeros ("" for 0).
    std::string roundedDigits(size_t decimals) const;

    bool toCurrency(int64_t& out) const;
    // With as many of the decimals as fit 96 bits, at most 28; false when not even the rounded
    // integer part fits.
    bool toDecimal(Decimal& out) const;
    double toDouble() const;
    std::u16string text() const;
    // The greatest integer not above the number.
    DecimalDigits floor() const;
};

}  // namespace platform::internal
