// ParseNumber.h - text to a signed 64-bit integer in a radix from 2 to 36, with a caller's maximum,
// as the value conversion and the testing clock read numbers.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// The arguments every caller of this driver passes: the accepted range is then exactly
// INT64_MIN to INT64_MAX in radix 10.
inline constexpr int64_t kParseNumberMaximum = INT64_MAX;
inline constexpr int64_t kParseNumberMaximumDiv10 = INT64_MAX / 10;

// Reads an optional '-' (refused when negatives are not allowed) and digits up to the end of the
// text or a '.' or ' ', which ends the number; the digits read so far are the result (none gives
// 0). Digits are '0'-'9' below the radix and, from radix 11 on, letters of either case for 10 to
// 35; in radix 16 every 'x' or 'X' is skipped. Any other byte, and a magnitude above `maximum`
// (above `maximum` + 1 for a negative number), answer false. `maximumDivRadix` is `maximum` /
// `radix`. `value` is 0 unless the answer is true.
bool ParseNumber(const SAnsiString& text, int64_t& value, int64_t maximum, int64_t maximumDivRadix,
                 int radix, bool negativesAllowed);

}  // namespace MorlibKQ500
