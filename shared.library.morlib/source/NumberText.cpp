// NumberText.cpp - integers as narrow strings and as UTF-16 text, through the one digit writer.
#include "morlib/NumberText.h"

#include "morlib/NumberDigits.h"

namespace MorlibKQ500 {

namespace {

template <typename Int>
uint32_t writeWide(char16_t* buffer, Int value, int radix) {
    if (buffer == nullptr) return 0;
    if constexpr (std::is_signed_v<Int>)
        return WriteSignedDigits(buffer, value, radix);
    else
        return WriteUnsignedDigits(buffer, value, radix);
}

}  // namespace

SAnsiString IntToSAnsiString(int value, int radix) {
    char digits[kMaxDigitText];
    return SAnsiString(digits, WriteSignedDigits(digits, value, radix));
}

SAnsiString UIntToSAnsiString(unsigned int value, int radix) {
    char digits[kMaxDigitText];
    return SAnsiString(digits, WriteUnsignedDigits(digits, value, radix));
}

// A short is widened to 32 bits first, so its text is that of the int.
SAnsiString ShortToSAnsiString(short value) {
    return IntToSAnsiString(value, 10);
}

SAnsiString UShortToSAnsiString(unsigned short value) {
    return UIntToSAnsiString(value, 10);
}

uint32_t IntToWideText(char16_t* buffer, int value, int radix) {
    return writeWide(buffer, value, radix);
}

uint32_t UIntToWideText(char16_t* buffer, unsigned int value, int radix) {
    return writeWide(buffer, value, radix);
}

uint32_t Int64ToWideText(char16_t* buffer, int64_t value, int radix) {
    return writeWide(buffer, value, radix);
}

uint32_t UInt64ToWideText(char16_t* buffer, uint64_t value, int radix) {
    return writeWide(buffer, value, radix);
}

}  // namespace MorlibKQ500
