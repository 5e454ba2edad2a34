// NumberStrings.h - the shared texts of small numbers for the date and time formatter: "0" to "99"
// and "00" to "09", built once per process on first use and never changed afterwards.
#pragma once

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

inline constexpr int kNumberStringCount = 100;
inline constexpr int kTwoDigitStringCount = 10;

// The text of `index` (0 to 99); a copy shares the cached block. An index out of range is
// reported and answers the empty string.
const SAnsiString& NumberStrings(int index);

// The two-digit text of `index` (0 to 9), the same way.
const SAnsiString& TwoDigitStrings(int index);

}  // namespace MorlibKQ500
