// CharacterClassesInterim.cpp - the ASCII half of the character classes, standing in for the
// table-driven tests until they land.
#include "CharacterClasses.h"

#include "platform/CRuntime.h"

namespace MorlibKQ500 {

bool IsDigitChar(char16_t c) {
    return c < 0x80 && platform::crt::isDigit(c);
}

bool IsSpaceChar(char16_t c) {
    return c < 0x80 && platform::crt::isSpace(c);
}

}  // namespace MorlibKQ500
