// UTFConverter.h - UTF-8 text to UTF-16 by the legality rules of well-formed sequences: the
// step over a range of bytes, and the whole C string into a wide string.
#pragma once

#include <cstdint>

#include "morlib/SWCharString.h"

namespace MorlibKQ500 {

enum class UtfConversionResult {
    Complete = 0,
    SourceExhausted = 1,  // a sequence runs past the end of the input
    TargetExhausted = 2,  // no room left for the next character
    SourceIllegal = 3,
};

enum class UtfConversionMode {
    Strict,   // surrogate code points and code points above U+10FFFF are illegal
    Lenient,  // a surrogate code point is one unit; a code point above U+10FFFF is U+FFFD
};

// Converts the bytes from `source` up to `sourceEnd` into the units from `target` up to
// `targetEnd`. Both positions are moved past what was converted; on a result other than
// Complete the source position is at the start of the sequence that stopped the conversion.
UtfConversionResult ConvertUtf8ToUtf16(const uint8_t*& source, const uint8_t* sourceEnd,
                                       char16_t*& target, char16_t* targetEnd,
                                       UtfConversionMode mode);

// The UTF-8 C string `text` into `out` (lenient): true on success; false, `out` unchanged, when
// the text is not legal UTF-8 or ends inside a sequence. A null text gives the empty string.
bool UTF8ToSWCharString(const char* text, SWCharString& out);

}  // namespace MorlibKQ500
