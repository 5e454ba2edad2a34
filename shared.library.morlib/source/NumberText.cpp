// NumberText.cpp - integers as narrow strings, through the one digit writer.
#include "morlib/NumberText.h"

#include "morlib/NumberDigits.h"

namespace MorlibKQ500 {

SAnsiString IntToSAnsiString(int value, int radix) {
    char digits[kMaxDigitText];
    return SAnsiString(digits, WriteSignedDigits(digits, value, radix));
}

SAnsiString UIntToSAnsiString(unsigned int value, int radix) {
    char digits[kMaxDigitText];
    return SAnsiString(digits, WriteUnsignedDigits(digits, value, radix));
}

}  // namespace MorlibKQ500
