// IntegerText.h - integers as UTF-16 strings in a radix from 2 to 36, signed or unsigned by the
// type of the value (so that an unsigned 64-bit value above 2^63 - 1 prints as itself).
#pragma once

#include <cstdint>

#include "morlib/SWCharString.h"

// `out` becomes the text of `value`: '-' and the magnitude for a negative value in radix 10, the
// two's-complement bits in any other radix; the empty text for a radix outside 2 to 36.
void FormatIntegerText(MorlibKQ500::SWCharString& out, int32_t value, int radix);
void FormatIntegerText(MorlibKQ500::SWCharString& out, uint32_t value, int radix);
void FormatIntegerText(MorlibKQ500::SWCharString& out, int64_t value, int radix);
void FormatIntegerText(MorlibKQ500::SWCharString& out, uint64_t value, int radix);
