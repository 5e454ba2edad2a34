// CharacterClasses.h - the digit and white-space tests of 16-bit characters that the printf-style
// format conversion uses. Interim: ASCII only, until the full character-class table lands.
#pragma once

namespace MorlibKQ500 {

bool IsDigitChar(char16_t c);
bool IsSpaceChar(char16_t c);

}  // namespace MorlibKQ500
