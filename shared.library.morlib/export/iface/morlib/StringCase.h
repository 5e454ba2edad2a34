// StringCase.h - case changes on raw text buffers in place (the caller makes a string's block
// unshared first): UTF-16 text, narrow text in the current code page, and one narrow character.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MorlibKQ500 {

// Marks a narrow text whose size is its own length.
inline constexpr size_t kTextLengthSize = 0xFFFFFFFF;

// Upper-cases a terminated UTF-16 text; the size is not needed (every character keeps its length).
void MakeUpperCase(char16_t* text, size_t size);

// Upper-cases a terminated narrow text character by character, up to `size` bytes (its own length
// for kTextLengthSize), and ends the text after the last character that lies whole within them.
// A character whose upper-case form needs more bytes than the text has room for where it stands
// stays as it is, so the text never grows past its terminator.
void MakeUpperCase(char* text, size_t size);

// One narrow character at `at` in place: true and its new byte count in `byteCount` on success.
// A form longer than the character is written only when `size` (the bytes available at `at`)
// holds it. False, with the character unchanged, when it does not convert either way or the new
// form does not fit.
bool MakeUpperCaseChar(char* at, size_t size, uint32_t& byteCount);
bool MakeLowerCaseChar(char* at, size_t size, uint32_t& byteCount);

}  // namespace MorlibKQ500
