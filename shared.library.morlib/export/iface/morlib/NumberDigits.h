// NumberDigits.h - integers written as digit text in a radix from 2 to 36, into a caller buffer of
// either character width: the one digit writer under every integer-to-text function.
#pragma once

#include <cstdint>
#include <type_traits>

namespace MorlibKQ500 {

inline constexpr int kMinRadix = 2;
inline constexpr int kMaxRadix = 36;

// Room for any 64-bit value in radix 2 with its terminator; 12 suffice for 32 bits in radix 10.
inline constexpr uint32_t kMaxDigitText = 65;

// Writes `value` in `radix` as '0'-'9' then 'A'-'Z' from the most significant digit, terminated;
// answers the characters written without the terminator. Zero is "0". A radix outside 2 to 36
// writes the empty text.
template <typename CharT, typename UInt>
uint32_t WriteUnsignedDigits(CharT* out, UInt value, int radix) {
    static_assert(std::is_unsigned_v<UInt>);
    if (radix < kMinRadix || radix > kMaxRadix) {
        out[0] = 0;
        return 0;
    }
    const auto base = static_cast<UInt>(radix);
    uint32_t count = 0;
    do {
        auto digit = static_cast<unsigned>(value % base);
        out[count++] = static_cast<CharT>(digit < 10 ? '0' + digit : 'A' + (digit - 10));
        value /= base;
    } while (value != 0);
    for (uint32_t low = 0, high = count - 1; low < high; ++low, --high) {
        CharT swapped = out[low];
        out[low] = out[high];
        out[high] = swapped;
    }
    out[count] = 0;
    return count;
}

// Signed text: a negative value in radix 10 is '-' and its magnitude (the most negative value
// included); in any other radix it is the two's-complement bit pattern of the type's width.
template <typename CharT, typename Int>
uint32_t WriteSignedDigits(CharT* out, Int value, int radix) {
    static_assert(std::is_signed_v<Int>);
    using UInt = std::make_unsigned_t<Int>;
    auto pattern = static_cast<UInt>(value);
    if (value >= 0 || radix != 10) return WriteUnsignedDigits(out, pattern, radix);
    out[0] = static_cast<CharT>('-');
    return 1 + WriteUnsignedDigits(out + 1, static_cast<UInt>(UInt{0} - pattern), radix);
}

}  // namespace MorlibKQ500
