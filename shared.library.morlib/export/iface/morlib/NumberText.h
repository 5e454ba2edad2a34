// NumberText.h - integers as narrow text (SAnsiString) in a radix from 2 to 36.
#pragma once

#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// Signed text: '-' and the magnitude in radix 10, the 32-bit two's-complement pattern in others.
SAnsiString IntToSAnsiString(int value, int radix);

SAnsiString UIntToSAnsiString(unsigned int value, int radix);

}  // namespace MorlibKQ500
