// DecimalNumber.h - exact decimal numbers for numeric, decimal and money values: a sign, the
// digits and a scale, with rounding, text and the stored magnitude bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halden {

class DecimalNumber {
  public:
    DecimalNumber() = default;

    // Text such as "-12.345", "100.", ".5", "5.e-002", with blanks around it; false when the text
    // is not a number or has more than kMaxDigits digits.
    static bool parse(std::string_view text, DecimalNumber& out);
    static DecimalNumber fromInteger(int64_t value);
    static DecimalNumber fromUnsigned(uint64_t value);
    // unscaled / 10^scale, as money's ten-thousandths are kept.
    static DecimalNumber fromScaled(int64_t unscaled, int32_t scale);
    // The shortest decimal that reads back as the same double; false for infinities and NaN.
    static bool fromDouble(double value, DecimalNumber& out);
    // An unscaled integer in big-endian bytes divided by ten to the scale.
    static DecimalNumber fromMagnitude(const uint8_t* bytes, size_t count, bool negative,
                                       int32_t scale);

    // The same value with `scale` digits after the point, rounded half away from zero.
    DecimalNumber rescaled(int32_t scale) const;

    // Exact arithmetic; false when the result needs more than kMaxDigits digits (and, for the
    // quotient, for a divisor of zero). The quotient has `scale` digits after the point,
    // rounded half away from zero.
    static bool add(const DecimalNumber& a, const DecimalNumber& b, DecimalNumber& out);
    static bool subtract(const DecimalNumber& a, const DecimalNumber& b, DecimalNumber& out);
    static bool multiply(const DecimalNumber& a, const DecimalNumber& b, DecimalNumber& out);
    static bool divide(const DecimalNumber& a, const DecimalNumber& b, int32_t scale,
                       DecimalNumber& out);
    // Below 0, 0 or above 0 as a is less than, equal to or greater than b.
    static int compare(const DecimalNumber& a, const DecimalNumber& b);

    bool isNegative() const { return negative_ && !digits_.empty(); }
    bool isZero() const { return digits_.empty(); }
    int32_t scale() const { return scale_; }
    // Digits of the unscaled integer, leading zeros not counted, at least the scale.
    int32_t precisionNeeded() const;
    // Digits from the first to the last that is not zero (0 for zero): at most 15 make a value
    // that a double holds and gives back as the same decimal.
    int32_t significantDigits() const;

    std::string toText() const;
    double toDouble() const;
    // Truncated toward zero; false when it does not fit.
    bool toInteger(int64_t& out) const;
    bool toUnsigned(uint64_t& out) const;
    // The digits without the point (the value times ten to the scale); false when it does not fit.
    bool toUnscaled(int64_t& out) const;
    // The unscaled integer as big-endian bytes, as few as it needs (none for zero).
    std::vector<uint8_t> magnitude() const;

    static constexpr int32_t kMaxDigits = 77;

  private:
    bool negative_ = false;
    std::string digits_;  // the unscaled integer, no leading zeros; empty for zero
    int32_t scale_ = 0;

    void normalise();
};

}  // namespace halden
