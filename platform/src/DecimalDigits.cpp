// DecimalDigits.cpp - numbers read into digit texts, rounded half to even on the digits, and
// written out as currency values, 96-bit decimals, doubles and texts.
#include "DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Magnitude96.h"

namespace platform::internal {
namespace {

// The significant digits a double's text keeps, and the room of its scientific form.
constexpr int kDoubleDigits = 15;
// The longest form needs 21 characters: 15 digits, the point, the "e", the exponent's sign and up
// to three exponent digits.
constexpr size_t kDoubleTextRoom = 32;
// Digits of the largest 96-bit magnitude, 79228162514264337593543950335.
constexpr size_t kMaxMagnitudeDigits = 29;
constexpr uint64_t kMaxPositiveCurrency = static_cast<uint64_t>(INT64_MAX);
// Two's complement reaches one further below zero than above it, so the negative magnitude may be
// 9223372036854775808.
constexpr uint64_t kMaxNegativeCurrency = kMaxPositiveCurrency + 1;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

void dropLeadingZeros(std::string& digits) {
    // When all digits are zeros the search gives npos, which the minimum turns into the full
    // length, so "000" becomes "", the form used for 0.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
}

void dropTrailingZeros(std::string& digits) {
    size_t last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
}

bool allZeros(const std::string& digits) {
    // An empty text counts as all zeros; roundedDigits relies on this to recognise an exact half
    // when nothing follows the 5.
    return digits.find_first_not_of('0') == std::string::npos;
}

// Adds one to a text of decimal digits.
void incrementDigits(std::string& digits) {
    // Carries from the right: "199" becomes "200". If every digit was 9, or there were none, the
    // loop runs out and a 1 goes in front, so "99" becomes "100" and "" becomes "1".
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Splits `digits`, whose last `scale` digits are decimals, into a number.
DecimalDigits splitAtScale(bool negative, std::string digits, size_t scale) {
    // Padding keeps the subtraction below from wrapping: "5" at scale 4 becomes "0005", that is,
    // an empty whole part and the fraction "0005".
    if (digits.size() < scale) digits.insert(0, scale - digits.size(), '0');
    DecimalDigits number;
    number.negative = negative;
    number.whole = digits.substr(0, digits.size() - scale);
    number.fraction = digits.substr(digits.size() - scale);
    dropLeadingZeros(number.whole);
    return number;
}

bool isRefused(const Decimal& value) {
    return value.scale > kMaxDecimalScale ||
           (value.sign != 0 && value.sign != kDecimalSignNegative);
}

}  // namespace

std::optional<DecimalDigits> DecimalDigits::fromText(const char16_t* text) {
    if (text == nullptr) return std::nullopt;
    const char16_t* at = text;
    while (isBlank(*at)) ++at;
    DecimalDigits number;
    // The sign is compared and stepped over in one expression; a plus sign leaves the number
    // positive.
    if (*at == u'-' || *at == u'+') number.negative = *at++ == u'-';
    bool point = false;
    bool anyDigit = false;
    // A second point ends the loop and is then refused as trailing text. "5." and ".5" both pass,
    // while "." alone fails for want of a digit.
    for (; isDigit(*at) || (*at == u'.' && !point); ++at) {
        if (*at == u'.') {
            point = true;
            continue;
        }
        anyDigit = true;
        (point ? number.fraction : number.whole) += static_cast<char>(*at);
    }
    while (isBlank(*at)) ++at;
    if (*at != 0 || !anyDigit) return std::nullopt;
    dropLeadingZeros(number.whole);
    return number;
}

DecimalDigits DecimalDigits::fromDouble(double value) {
    // d.dddddddddddddde+x: the digits, then the power of ten of the first.
    char text[kDoubleTextRoom];
    // The precision counts the digits after the point, so 14 of them plus the one in front make
    // 15. The absolute value keeps a minus sign out of the mantissa.
    const char* end = std::to_chars(text, text + sizeof text, std::fabs(value),
                                    std::chars_format::scientific, kDoubleDigits - 1)
                          .ptr;
    const char* powerMark = std::find(static_cast<const char*>(text), end, 'e');
    std::string mantissa(static_cast<const char*>(text), powerMark);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    const char* powerText = powerMark + 1;
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (*powerText == '+') ++powerText;
    int exponent = 0;
    std::from_chars(powerText, end, exponent);
    // The point stands after `wholeDigits` digits of the mantissa.
    const int wholeDigits = exponent + 1;
    // 1234.5 gives the digits 123450000000000 and exponent 3, so 4 whole digits and scale 11:
    // "1234" and, once trimmed, "5". 0.00125 gives -2 whole digits and scale 17, which
    // splitAtScale pads. 1e20 needs 21 whole digits, so six zeros are appended.
    std::string digits = mantissa;
    size_t scale = 0;
    if (wholeDigits >= kDoubleDigits)
        digits.append(static_cast<size_t>(wholeDigits - kDoubleDigits), '0');
    else
        scale = static_cast<size_t>(kDoubleDigits - wholeDigits);
    DecimalDigits number = splitAtScale(std::signbit(value), digits, scale);
    dropTrailingZeros(number.fraction);
    return number;
}

std::optional<DecimalDigits> DecimalDigits::fromDecimal(const Decimal& value) {
    if (isRefused(value)) return std::nullopt;
    return splitAtScale(value.sign == kDecimalSignNegative,
                        Magnitude96(value.high, value.low).digits(), value.scale);
}

// The integer counts ten-thousandths, so 12345 reads as 1.2345. The magnitude is negated as
// unsigned because INT64_MIN has no positive int64_t counterpart.
DecimalDigits DecimalDigits::fromCurrency(int64_t value) {
    const uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return splitAtScale(value < 0, std::to_string(magnitude), 4);
}

std::string DecimalDigits::roundedDigits(size_t decimals) const {
    std::string kept = whole + fraction.substr(0, decimals);
    if (fraction.size() < decimals) kept.append(decimals - fraction.size(), '0');
    if (fraction.size() > decimals) {
        const char first = fraction[decimals];
        const bool beyondHalf = !allZeros(fraction.substr(decimals + 1));
        // At an exact half the last kept digit decides: 2.5 to no decimals stays "2", 3.5 becomes
        // "4" and 2.51 becomes "3". With no digit kept, the value before the point is 0 and counts
        // as even, so 0.5 gives "".
        const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
        if (first > '5' || (first == '5' && (beyondHalf || lastOdd))) incrementDigits(kept);
    }
    dropLeadingZeros(kept);
    return kept;
}

bool DecimalDigits::toCurrency(int64_t& out) const {
    const std::string digits = roundedDigits(4);
    const uint64_t limit = negative ? kMaxNegativeCurrency : kMaxPositiveCurrency;
    uint64_t magnitude = 0;
    for (char digit : digits) {
        const auto value = static_cast<uint64_t>(digit - '0');
        // Tests before multiplying, so the arithmetic cannot overflow. Near the positive limit,
        // 922337203685477580 may be followed by 7 but not by 8, for which the quotient drops to
        // 922337203685477579.
        if (magnitude > (limit - value) / 10) return false;
        magnitude = magnitude * 10 + value;
    }
    out = static_cast<int64_t>(negative ? uint64_t{0} - magnitude : magnitude);
    return true;
}

bool DecimalDigits::toDecimal(Decimal& out) const {
    if (whole.size() > kMaxMagnitudeDigits) return false;
    // Tries the most decimals first and drops one per failure. Each try rounds the full digits
    // afresh, since rounding an already rounded text could shift the result.
    for (size_t scale = std::min<size_t>(fraction.size(), kMaxDecimalScale);; --scale) {
        Magnitude96 magnitude;
        if (Magnitude96::fromDigits(roundedDigits(scale), magnitude)) {
            out.scale = static_cast<uint8_t>(scale);
            // A value that rounds to zero loses its minus sign.
            out.sign = negative && !magnitude.isZero() ? kDecimalSignNegative : 0;
            out.high = magnitude.high();
            out.low = magnitude.low();
            return true;
        }
        // Must come before the loop's decrement, as the unsigned scale would wrap below 0.
        if (scale == 0) return false;
    }
}

double DecimalDigits::toDouble() const {
    std::string text = negative ? "-" : "";
    text += whole.empty() ? "0" : whole;
    if (!fraction.empty()) text += "." + fraction;
    double value = 0.0;
    // from_chars always reads "." as the decimal point, whatever the locale.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::u16string DecimalDigits::text() const {
    std::string decimals = fraction;
    dropTrailingZeros(decimals);
    std::string narrow = whole.empty() ? "0" : whole;
    if (!decimals.empty()) narrow += "." + decimals;
    // The sign is left out when nothing but zeros remains, so "-0.00" is written as "0".
    if (negative && !(allZeros(whole) && decimals.empty())) narrow.insert(0, "-");
    return std::u16string(narrow.begin(), narrow.end());
}

DecimalDigits DecimalDigits::floor() const {
    DecimalDigits integer;
    integer.whole = whole;
    // Dropping the fraction moves a negative number up, so a nonzero fraction adds one to the
    // magnitude: -2.5 gives -3, and -0.5 turns "" into "1". -2.0 stays -2.
    if (negative && !allZeros(fraction)) incrementDigits(integer.whole);
    integer.negative = negative && !integer.whole.empty();
    return integer;
}

}  // namespace platform::internal
