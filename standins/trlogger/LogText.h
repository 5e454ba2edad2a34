// LogText.h - the texts of the entry points' arguments as the UTF-8 fields of a record.
#pragma once

#include <cstdint>
#include <string>

namespace trlogger {

// Narrow text in the ANSI code page, and UTF-16 text; a null text is "(null)".
std::string fieldOfNarrow(const char* text);
std::string fieldOfWide(const char16_t* text);
std::string fieldOfWide(const std::u16string& text);

// A number as a signed decimal, and a data word as "0x" with eight hexadecimal digits.
std::string fieldOfNumber(int32_t number);
std::string fieldOfWord(uint32_t word);

}  // namespace trlogger
