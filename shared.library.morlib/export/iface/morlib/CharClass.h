// CharClass.h - the classes of 16-bit characters that the locale-name parser and the message
// formatter ask for: below 0x80 the C runtime's classes, from 0x80 on the character-class table.
#pragma once

namespace MorlibKQ500 {

bool IsAlphaChar(char16_t c);  // any letter
bool IsLowerChar(char16_t c);  // a lower-case (or title-case) letter
bool IsSpaceChar(char16_t c);  // white space below 0x80, a space separator from 0x80 on
bool IsDigitChar(char16_t c);  // a decimal digit of any script

}  // namespace MorlibKQ500
