// Magnitude96.cpp - 96-bit multiplication and division by 32-bit numbers, word by word with a
// 64-bit carry.
#include "Magnitude96.h"

#include <algorithm>

namespace platform::internal {

// Moves a 96-bit number to and from decimal text: fromDigits folds digits in through multiplyAdd,
// which works on a copy so that overflow changes nothing, and digits() peels them off through
// divide.
bool Magnitude96::multiplyAdd(uint32_t factor, uint32_t addend) {
    uint32_t result[3];
    uint64_t carry = addend;
    for (int i = 0; i < 3; ++i) {
        uint64_t product = uint64_t{words_[i]} * factor + carry;
        result[i] = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) return false;
    std::copy(result, result + 3, words_);
    return true;
}

uint32_t Magnitude96::divide(uint32_t divisor) {
    uint64_t remainder = 0;
    for (int i = 2; i >= 0; --i) {
        // The remainder is below the divisor, so each quotient fits in 32 bits.
        uint64_t part = remainder << 32 | words_[i];
        words_[i] = static_cast<uint32_t>(part / divisor);
        remainder = part % divisor;
    }
    return static_cast<uint32_t>(remainder);
}

// Digits are not checked: the caller must pass only 0 to 9. Empty text gives zero.
bool Magnitude96::fromDigits(const std::string& digits, Magnitude96& out) {
    Magnitude96 value;
    for (char digit : digits)
        if (!value.multiplyAdd(10, static_cast<uint32_t>(digit - '0'))) return false;
    out = value;
    return true;
}

std::string Magnitude96::digits() const {
    Magnitude96 rest = *this;
    std::string text;
    // 120 is gathered as "021", then reversed; testing after the step lets zero give "0".
    do {
        text += static_cast<char>('0' + rest.divide(10));
    } while (!rest.isZero());
    std::reverse(text.begin(), text.end());
    return text;
}

}  // namespace platform::internal
