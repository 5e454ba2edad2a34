// DecimalNumber.cpp - digit-string arithmetic for exact decimals: parsing, rounding, and the base
// change between decimal digits and the stored big-endian magnitude.
#include "DecimalNumber.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace halden {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Adds one to a digit string in place.
void incrementDigits(std::string& digits) {
    // Works from the last digit: each 9 becomes 0 and carries on, and the first other digit takes
    // the one and ends it, so "1299" becomes "1300".
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Reached when all digits were 9 ("999" becomes "1000") or there were none: the empty string,
    // zero, becomes "1", which rescaled() needs when it rounds 0.5 up.
    digits.insert(digits.begin(), '1');
}

// Magnitudes below are digit strings without leading zeros, most significant first; the empty
// string is zero.

int compareMagnitudes(const std::string& a, const std::string& b) {
    // Without leading zeros the longer string is the larger number, and at equal length character
    // order is numeric order. A leading zero in either would give a wrong answer.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void stripLeadingZeros(std::string& digits) {
    size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
}

std::string addMagnitudes(const std::string& a, const std::string& b) {
    std::string sum;
    sum.reserve(std::max(a.size(), b.size()) + 1);
    int carry = 0;
    // Runs from the last digits toward the first, and once more when a carry is left after both
    // strings end; the sum is built backwards and reversed below.
    for (size_t i = 0; i < a.size() || i < b.size() || carry != 0; ++i) {
        int digit = carry;
        if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
        if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
        sum.push_back(static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    stripLeadingZeros(sum);
    return sum;
}

// a - b for a >= b.
std::string subtractMagnitudes(const std::string& a, const std::string& b) {
    std::string difference;
    difference.reserve(a.size());
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // The digit lies between -10 and 9 here, so one borrowed ten is enough. Because a >= b, no
        // borrow is left after the first digit of a.
        int digit = (a[a.size() - 1 - i] - '0') - borrow;
        if (i < b.size()) digit -= b[b.size() - 1 - i] - '0';
        borrow = digit < 0 ? 1 : 0;
        difference.push_back(static_cast<char>('0' + digit + 10 * borrow));
    }
    std::reverse(difference.begin(), difference.end());
    stripLeadingZeros(difference);
    return difference;
}

std::string multiplyMagnitudes(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return {};
    // The product has at most as many digits as both factors together. Digit i times digit j lands
    // in column i + j + 1, which leaves column 0 for the last carry. For 12 * 34 the columns are
    // 0, 3, 10, 8, and after the carries 0, 4, 0, 8, giving "408".
    std::vector<int> columns(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) columns[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
    for (size_t k = columns.size(); k-- > 1;) {
        columns[k - 1] += columns[k] / 10;
        columns[k] %= 10;
    }
    std::string product;
    for (int digit : columns) product.push_back(static_cast<char>('0' + digit));
    stripLeadingZeros(product);
    return product;
}

// The quotient of long division, digit by digit; `remainder` gets what is left.
std::string divideMagnitudes(const std::string& a, const std::string& b, std::string& remainder) {
    std::string quotient;
    remainder.clear();
    for (char c : a) {
        remainder.push_back(c);
        // After a remainder of zero, an appended '0' must become the empty string again, as
        // compareMagnitudes() goes by length first.
        stripLeadingZeros(remainder);
        char digit = '0';
        // The remainder was below b before this digit came down, so at most nine subtractions
        // follow and `digit` stays within '0' to '9'. An empty b would keep this loop running for
        // ever; divide() turns a zero divisor away first.
        while (compareMagnitudes(remainder, b) >= 0) {
            remainder = subtractMagnitudes(remainder, b);
            ++digit;
        }
        quotient.push_back(digit);
    }
    stripLeadingZeros(quotient);
    return quotient;
}

}  // namespace

void DecimalNumber::normalise() {
    size_t first = digits_.find_first_not_of('0');
    digits_.erase(0, first == std::string::npos ? digits_.size() : first);
    // Zero carries no sign, so "-0.00" is kept as plain zero with scale 2.
    if (digits_.empty()) negative_ = false;
}

bool DecimalNumber::parse(std::string_view text, DecimalNumber& out) {
    text = trimBlanks(text);
    DecimalNumber number;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative_ = text[i++] == '-';
    bool sawDigit = false;
    int32_t fractionDigits = 0;
    bool inFraction = false;
    // The digits are gathered without the point, and `fractionDigits` keeps its place. A second
    // point ends the loop and then fails the test for the end of the text.
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            number.digits_.push_back(c);
            sawDigit = true;
            if (inFraction) ++fractionDigits;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (!sawDigit) return false;
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        size_t start = i;
        // At most six exponent digits are read, which keeps the exponent small; a seventh stays
        // unread and makes the text fail below.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
               i - start < 6) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i == start) return false;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != text.size()) return false;
    // "5.e-002" has no fraction digits and exponent -2, so its scale is 2 and its value 0.05.
    // "1.5e3" gives 1 - 3 = -2, and a negative scale is turned into zeros after the digits:
    // "1500".
    int64_t scale = fractionDigits - exponent;
    number.normalise();
    if (scale < 0) {
        // Tested before the zeros are added, so that "1e999999" is refused without building a
        // string of that length.
        if (static_cast<int64_t>(number.digits_.size()) - scale > kMaxDigits) return false;
        if (!number.digits_.empty()) number.digits_.append(static_cast<size_t>(-scale), '0');
        scale = 0;
    }
    number.normalise();
    // The scale has the same limit as the digits, so "1e-78" fails though it has only one digit.
    if (static_cast<int64_t>(number.digits_.size()) > kMaxDigits || scale > kMaxDigits)
        return false;
    number.scale_ = static_cast<int32_t>(scale);
    out = number;
    return true;
}

DecimalNumber DecimalNumber::fromInteger(int64_t value) {
    DecimalNumber number;
    // Negated as an unsigned number, because the magnitude of the smallest int64_t,
    // 9223372036854775808, does not fit in the signed type.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // This replaces the whole number, sign included, so the sign has to be set after it.
    number = fromUnsigned(magnitude);
    number.negative_ = value < 0;
    return number;
}

DecimalNumber DecimalNumber::fromScaled(int64_t unscaled, int32_t scale) {
    DecimalNumber number = fromInteger(unscaled);
    // The digits stay as they are and only the point moves: 123400 with scale 4 is 12.3400.
    number.scale_ = scale;
    return number;
}

DecimalNumber DecimalNumber::fromUnsigned(uint64_t value) {
    DecimalNumber number;
    number.digits_ = std::to_string(value);
    number.normalise();
    return number;
}

bool DecimalNumber::fromDouble(double value, DecimalNumber& out) {
    if (!std::isfinite(value)) return false;
    char text[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // possibly with an exponent such as "1e+30", which parse() accepts. A finite value can still
    // fail there: 1e300 needs too many digits.
    auto result = std::to_chars(text, text + sizeof text, value);
    if (result.ec != std::errc()) return false;
    return parse(std::string_view(text, static_cast<size_t>(result.ptr - text)), out);
}

DecimalNumber DecimalNumber::fromMagnitude(const uint8_t* bytes, size_t count, bool negative,
                                           int32_t scale) {
    // Repeated multiply-and-add of the bytes into a little-endian base-10 digit vector.
    std::vector<uint8_t> decimal;
    // Takes the most significant byte first; each step multiplies the digits so far by 256 and
    // adds the byte. Bytes 1 and 2 give 1, then 258, held as 8, 5, 2. The carry between digits
    // never exceeds 255.
    for (size_t i = 0; i < count; ++i) {
        unsigned carry = bytes[i];
        for (uint8_t& digit : decimal) {
            unsigned v = digit * 256u + carry;
            digit = static_cast<uint8_t>(v % 10);
            carry = v / 10;
        }
        while (carry != 0) {
            decimal.push_back(static_cast<uint8_t>(carry % 10));
            carry /= 10;
        }
    }
    DecimalNumber number;
    for (size_t i = decimal.size(); i-- > 0;)
        number.digits_.push_back(static_cast<char>('0' + decimal[i]));
    number.negative_ = negative;
    number.scale_ = scale;
    number.normalise();
    return number;
}

DecimalNumber DecimalNumber::rescaled(int32_t scale) const {
    DecimalNumber number = *this;
    if (scale >= scale_) {
        // Zero has no digits to extend; it only takes the new scale.
        if (!number.digits_.empty())
            number.digits_.append(static_cast<size_t>(scale - scale_), '0');
        number.scale_ = scale;
        return number;
    }
    size_t drop = static_cast<size_t>(scale_ - scale);
    bool roundUp = false;
    // The first dropped digit alone decides the rounding, and as the sign is kept apart, a half
    // goes away from zero: 12.345 to scale 2 drops the '5' and 1234 becomes 1235. If more digits
    // are dropped than there are, the first one dropped is an implied zero, so the result is zero.
    if (drop <= number.digits_.size()) {
        roundUp = number.digits_[number.digits_.size() - drop] >= '5';
        number.digits_.resize(number.digits_.size() - drop);
    } else {
        number.digits_.clear();
    }
    if (roundUp) incrementDigits(number.digits_);
    number.scale_ = scale;
    // Clears the sign when nothing is left, as for -0.4 at scale 0.
    number.normalise();
    return number;
}

int32_t DecimalNumber::significantDigits() const {
    // The first digit is never zero, so the position of the last nonzero digit gives the count:
    // "12300" has 3.
    size_t last = digits_.find_last_not_of('0');
    return last == std::string::npos ? 0 : static_cast<int32_t>(last + 1);
}

namespace {

// The unscaled digits of both numbers at the larger of their scales.
int32_t alignScales(const DecimalNumber& a, const DecimalNumber& b, DecimalNumber& x,
                    DecimalNumber& y) {
    // Going to the larger scale only adds zeros and never rounds, so the digits can then be
    // treated as whole numbers: 1.5 and 0.25 become 150 and 25.
    int32_t scale = std::max(a.scale(), b.scale());
    x = a.rescaled(scale);
    y = b.rescaled(scale);
    return scale;
}

}  // namespace

bool DecimalNumber::add(const DecimalNumber& a, const DecimalNumber& b, DecimalNumber& out) {
    DecimalNumber x, y;
    int32_t scale = alignScales(a, b, x, y);
    DecimalNumber sum;
    sum.scale_ = scale;
    // Equal signs add. Otherwise the smaller magnitude is taken from the larger, as
    // subtractMagnitudes() requires, and the result has the sign of the larger.
    if (x.isNegative() == y.isNegative()) {
        sum.digits_ = addMagnitudes(x.digits_, y.digits_);
        sum.negative_ = x.isNegative();
    } else if (compareMagnitudes(x.digits_, y.digits_) >= 0) {
        sum.digits_ = subtractMagnitudes(x.digits_, y.digits_);
        sum.negative_ = x.isNegative();
    } else {
        sum.digits_ = subtractMagnitudes(y.digits_, x.digits_);
        sum.negative_ = y.isNegative();
    }
    sum.normalise();
    if (static_cast<int32_t>(sum.digits_.size()) > kMaxDigits) return false;
    // Written last and from a local value, so `out` may be the same object as a or b, and it is
    // unchanged on failure.
    out = sum;
    return true;
}

bool DecimalNumber::subtract(const DecimalNumber& a, const DecimalNumber& b, DecimalNumber& out) {
    DecimalNumber negated = b;
    negated.negative_ = !b.negative_;
    // Takes the minus sign off again when b is zero.
    negated.normalise();
    return add(a, negated, out);
}

bool DecimalNumber::multiply(const DecimalNumber& a, const DecimalNumber& b, DecimalNumber& out) {
    DecimalNumber product;
    product.digits_ = multiplyMagnitudes(a.digits_, b.digits_);
    product.negative_ = a.isNegative() != b.isNegative();
    // The scales add up as the digits multiply: 1.5 * 0.25 is 15 * 25 = 375 with scale 3, or
    // 0.375.
    product.scale_ = a.scale_ + b.scale_;
    product.normalise();
    // More digits after the point than a value can keep: the product is rounded to them.
    if (product.scale_ > kMaxDigits) product = product.rescaled(kMaxDigits);
    if (static_cast<int32_t>(product.digits_.size()) > kMaxDigits) return false;
    out = product;
    return true;
}

bool DecimalNumber::divide(const DecimalNumber& a, const DecimalNumber& b, int32_t scale,
                           DecimalNumber& out) {
    if (b.isZero() || scale < 0 || scale > kMaxDigits) return false;
    // a / b at scale + 1 digits, truncated, then rounded to `scale`: the unscaled quotient is
    // a.digits * 10^(scale + 1 + b.scale - a.scale) / b.digits.
    int32_t shift = scale + 1 + b.scale_ - a.scale_;
    std::string dividend = a.digits_;
    std::string divisor = b.digits_;
    if (shift >= 0) {
        if (!dividend.empty()) dividend.append(static_cast<size_t>(shift), '0');
    } else {
        // A negative shift means a has more fraction digits than are needed. The divisor grows
        // instead of the dividend being cut: 1.2345 / 1 at scale 1 is 12345 / 100 = 123, or 1.23,
        // then 1.2.
        divisor.append(static_cast<size_t>(-shift), '0');
    }
    std::string remainder;
    DecimalNumber quotient;
    quotient.digits_ = divideMagnitudes(dividend, divisor, remainder);
    quotient.negative_ = a.isNegative() != b.isNegative();
    quotient.scale_ = scale + 1;
    quotient.normalise();
    quotient = quotient.rescaled(scale);
    if (static_cast<int32_t>(quotient.digits_.size()) > kMaxDigits) return false;
    out = quotient;
    return true;
}

int DecimalNumber::compare(const DecimalNumber& a, const DecimalNumber& b) {
    // Different signs settle the order. Zero counts as not negative, so it is above every negative
    // number.
    if (a.isNegative() != b.isNegative()) return a.isNegative() ? -1 : 1;
    DecimalNumber x, y;
    alignScales(a, b, x, y);
    int order = compareMagnitudes(x.digits_, y.digits_);
    // Between two negative numbers the larger magnitude is the lesser value.
    return a.isNegative() ? -order : order;
}

int32_t DecimalNumber::precisionNeeded() const {
    int32_t digits = static_cast<int32_t>(digits_.size());
    // 0.05 has the single digit "5" but needs 2 for its scale.
    return digits > scale_ ? digits : scale_;
}

std::string DecimalNumber::toText() const {
    std::string padded = digits_;
    // Pads with zeros until one digit stands before the point: "5" at scale 3 becomes "0005" and
    // prints as 0.005, and zero at scale 2 prints as 0.00.
    if (padded.size() <= static_cast<size_t>(scale_))
        padded.insert(0, scale_ + 1 - padded.size(), '0');
    std::string text = isNegative() ? "-" : "";
    size_t integerDigits = padded.size() - static_cast<size_t>(scale_);
    text.append(padded, 0, integerDigits);
    if (scale_ > 0) {
        text.push_back('.');
        text.append(padded, integerDigits, std::string::npos);
    }
    return text;
}

double DecimalNumber::toDouble() const {
    std::string text = toText();
    double value = 0.0;
    // from_chars ignores the locale, so the point written by toText() is always understood.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool DecimalNumber::toUnsigned(uint64_t& out) const {
    size_t integerDigits =
        digits_.size() > static_cast<size_t>(scale_) ? digits_.size() - scale_ : 0;
    // -0.7 passes, as it truncates to 0; -1 does not.
    if (isNegative() && integerDigits > 0) return false;
    uint64_t value = 0;
    for (size_t i = 0; i < integerDigits; ++i) {
        unsigned digit = static_cast<unsigned>(digits_[i] - '0');
        // Tested before the multiplication, since an unsigned overflow would wrap round unnoticed.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

bool DecimalNumber::toInteger(int64_t& out) const {
    DecimalNumber magnitude = *this;
    // The sign is removed because toUnsigned() refuses negative numbers; it comes back with the
    // limit and the result below.
    magnitude.negative_ = false;
    uint64_t value = 0;
    if (!magnitude.toUnsigned(value)) return false;
    // The negative side reaches one further: 9223372036854775808 fits only with a minus sign.
    uint64_t limit =
        static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (isNegative() ? 1 : 0);
    if (value > limit) return false;
    out = isNegative() ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
    return true;
}

bool DecimalNumber::toUnscaled(int64_t& out) const {
    DecimalNumber whole = *this;
    // With scale 0 every digit counts as an integer digit, so 12.34 gives 1234.
    whole.scale_ = 0;
    return whole.toInteger(out);
}

std::vector<uint8_t> DecimalNumber::magnitude() const {
    // Repeated division of the decimal digits by 256, collecting remainders.
    std::vector<uint8_t> bytes;
    std::string quotient = digits_;
    // Each pass yields one byte, the lowest first, so each goes in front of those before it. "258"
    // leaves remainder 2 and quotient "1", then remainder 1 and no quotient: bytes 1, 2.
    while (!quotient.empty()) {
        std::string next;
        unsigned remainder = 0;
        for (char c : quotient) {
            remainder = remainder * 10 + static_cast<unsigned>(c - '0');
            // Leading zeros of the quotient are left out, so it becomes empty at zero and ends the
            // outer loop.
            if (!next.empty() || remainder >= 256)
                next.push_back(static_cast<char>('0' + remainder / 256));
            remainder %= 256;
        }
        bytes.insert(bytes.begin(), static_cast<uint8_t>(remainder));
        quotient = next;
    }
    return bytes;
}

}  // namespace halden
