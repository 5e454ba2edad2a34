// NumericConversion.cpp - the currency and decimal conversions, each through the digit form of
// its source (DecimalDigits), so that every conversion reads, rounds and writes the same way.
#include "platform/NumericConversion.h"

#include <cmath>

#include "DecimalDigits.h"

namespace platform {

using internal::DecimalDigits;

namespace {

// 2^96: the first magnitude a decimal cannot hold.
constexpr double kDecimalMagnitudeLimit = 0x1p96;

}  // namespace

bool currencyFromText(const char16_t* text, int64_t& out) {
    std::optional<DecimalDigits> number = DecimalDigits::fromText(text);
    return number && number->toCurrency(out);
}

bool decimalFromText(const char16_t* text, Decimal& out) {
    std::optional<DecimalDigits> number = DecimalDigits::fromText(text);
    return number && number->toDecimal(out);
}

bool textFromCurrency(int64_t value, std::u16string& out) {
    out = DecimalDigits::fromCurrency(value).text();
    return true;
}

bool textFromDecimal(const Decimal& value, std::u16string& out) {
    std::optional<DecimalDigits> number = DecimalDigits::fromDecimal(value);
    if (!number) return false;
    out = number->text();
    return true;
}

bool decimalFromDouble(double value, Decimal& out) {
    if (!std::isfinite(value) || std::fabs(value) >= kDecimalMagnitudeLimit) return false;
    return DecimalDigits::fromDouble(value).toDecimal(out);
}

bool doubleFromDecimal(const Decimal& value, double& out) {
    std::optional<DecimalDigits> number = DecimalDigits::fromDecimal(value);
    if (!number) return false;
    out = number->toDouble();
    return true;
}

bool currencyFromDecimal(const Decimal& value, int64_t& out) {
    std::optional<DecimalDigits> number = DecimalDigits::fromDecimal(value);
    return number && number->toCurrency(out);
}

bool decimalFloor(const Decimal& value, Decimal& out) {
    std::optional<DecimalDigits> number = DecimalDigits::fromDecimal(value);
    return number && number->floor().toDecimal(out);
}

}  // namespace platform
