// PendingNumberText.h - stand-ins for the number text and character classes that are still being
// built elsewhere; removed when they land.
#pragma once

#include "morlib/NumberText.h"
#include "morlib/SAnsiString.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500::internal {

inline bool IsAlphaChar(char16_t c) {
    return c < 0x80 ? platform::crt::isAlpha(c) : false;
}
inline bool IsDigitChar(char16_t c) {
    return c < 0x80 ? platform::crt::isDigit(c) : false;
}
inline SAnsiString NumberStrings(int index) {
    return IntToSAnsiString(index, 10);
}
inline SAnsiString TwoDigitStrings(int index) {
    return SAnsiString("0") + IntToSAnsiString(index, 10);
}

}  // namespace MorlibKQ500::internal
