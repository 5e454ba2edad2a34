// NumberText.h - integers as text in a radix from 2 to 36: narrow strings (SAnsiString) for the
// library's messages and date fields, and UTF-16 text in a caller buffer for value conversion.
#pragma once

#include <cstdint>

#include "morlib/NumberDigits.h"
#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// Signed text: '-' and the magnitude in radix 10 (the most negative value included), the
// two's-complement bit pattern of the operand's width in any other radix. Unsigned text has no
// sign. A radix outside 2 to 36 gives the empty text.
SAnsiString IntToSAnsiString(int value, int radix);
SAnsiString UIntToSAnsiString(unsigned int value, int radix);
SAnsiString ShortToSAnsiString(short value);            // radix 10
SAnsiString UShortToSAnsiString(unsigned short value);  // radix 10

// The same rules into `buffer`, which must hold kMaxDigitText characters for any value (12 for
// a 32-bit value in radix 10). The text is terminated; the answer counts the characters written
// without the terminator. A null buffer writes nothing and answers 0.
uint32_t IntToWideText(char16_t* buffer, int value, int radix);
uint32_t UIntToWideText(char16_t* buffer, unsigned int value, int radix);
uint32_t Int64ToWideText(char16_t* buffer, int64_t value, int radix);
uint32_t UInt64ToWideText(char16_t* buffer, uint64_t value, int radix);

}  // namespace MorlibKQ500
