// ParseNumber.cpp - the text-to-integer parser. The magnitude is gathered unsigned and checked
// against the maximum before each digit, with the quotient sparing the multiplication's overflow.
#include "morlib/ParseNumber.h"

namespace MorlibKQ500 {

namespace {

constexpr int kNotADigit = -1;
constexpr int kSkipped = -2;
constexpr int kLetterRadix = 11;  // the first radix with letter digits
constexpr int kHexRadix = 16;

// The digit value of `byte` in `radix`, kSkipped for a hex 'x', kNotADigit for anything else.
int digitValue(unsigned char byte, int radix) {
    if (byte >= '0' && byte <= '9') return byte - '0' < radix ? byte - '0' : kNotADigit;
    if (radix < kLetterRadix) return kNotADigit;
    if (radix == kHexRadix && (byte == 'x' || byte == 'X')) return kSkipped;
    int value = kNotADigit;
    if (byte >= 'A' && byte <= 'Z') value = byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'z') value = byte - 'a' + 10;
    return value < radix ? value : kNotADigit;
}

// Whether magnitude * radix + digit stays within `limit` (the maximum, or the maximum + 1 for a
// negative number). A magnitude above the quotient leaves room only where magnitude * radix is
// exactly the maximum + 1, which a negative number may reach with a last digit 0.
bool roomForDigit(uint64_t magnitude, int digit, uint64_t maximum, uint64_t quotient, int radix,
                  bool negative) {
    const auto base = static_cast<uint64_t>(radix);
    if (magnitude <= quotient)
        return magnitude * base + static_cast<uint64_t>(digit) <= maximum + (negative ? 1 : 0);
    return negative && digit == 0 && magnitude == quotient + 1 &&
           (quotient + 1) * base == maximum + 1;
}

}  // namespace

bool ParseNumber(const SAnsiString& text, int64_t& value, int64_t maximum, int64_t maximumDivRadix,
                 int radix, bool negativesAllowed) {
    value = 0;
    if (maximum < 0 || maximumDivRadix < 0) return false;
    auto at = reinterpret_cast<const unsigned char*>(text.begin());
    auto end = reinterpret_cast<const unsigned char*>(text.end());
    bool negative = at != end && *at == '-';
    if (negative) {
        if (!negativesAllowed) return false;
        ++at;
    }

    uint64_t magnitude = 0;
    for (; at != end; ++at) {
        if (*at == '.' || *at == ' ') break;
        int digit = digitValue(*at, radix);
        if (digit == kSkipped) continue;
        if (digit == kNotADigit) return false;
        if (!roomForDigit(magnitude, digit, static_cast<uint64_t>(maximum),
                          static_cast<uint64_t>(maximumDivRadix), radix, negative))
            return false;
        magnitude = magnitude * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    }
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

}  // namespace MorlibKQ500
