// Magnitude96.h - the unsigned 96-bit magnitude of a decimal number in three 32-bit words, with
// the few operations that move it to and from decimal digits (there is no 128-bit integer in a
// 32-bit build).
#pragma once

#include <cstdint>
#include <string>

namespace platform::internal {

class Magnitude96 {
  public:
    constexpr Magnitude96() = default;
    constexpr Magnitude96(uint32_t high, uint64_t low)
        : words_{static_cast<uint32_t>(low), static_cast<uint32_t>(low >> 32), high} {}

    constexpr uint32_t high() const { return words_[2]; }
    constexpr uint64_t low() const { return uint64_t{words_[1]} << 32 | words_[0]; }
    constexpr bool isZero() const { return (words_[0] | words_[1] | words_[2]) == 0; }

    // this = this * factor + addend; false, with this unchanged, when the result needs more than
    // 96 bits.
    bool multiplyAdd(uint32_t factor, uint32_t addend);
    // this = this / divisor (not 0); answers the remainder.
    uint32_t divide(uint32_t divisor);

    // The magnitude of a text of decimal digits; false when it needs more than 96 bits.
    static bool fromDigits(const std::string& digits, Magnitude96& out);
    // Decimal digits, most significant first; "0" for zero.
    std::string digits() const;

  private:
    uint32_t words_[3] = {0, 0, 0};  // least significant first
};

}  // namespace platform::internal
