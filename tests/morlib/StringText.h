// StringText.h - the strings of the support library as standard strings for the tests' checks:
// every unit up to the length, so that a stray terminator inside the text shows.
#pragma once

#include <string>

#include "morlib/SAnsiString.h"
#include "morlib/SWCharString.h"

inline std::string text(const MorlibKQ500::SAnsiString& s) {
    return std::string(s.c_str(), s.getLength());
}

inline std::u16string text(const MorlibKQ500::SWCharString& s) {
    return std::u16string(s.c_str(), s.getLength());
}
