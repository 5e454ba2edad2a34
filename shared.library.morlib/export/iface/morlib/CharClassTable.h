// CharClassTable.h - the class flags of the 16-bit characters from 0x80 on: one row per character
// of the Unicode 3.1 database that has a class, sorted by code (the character tests search it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace MorlibKQ500 {

inline constexpr uint8_t kCharAlpha = 0x01;  // any letter
inline constexpr uint8_t kCharLower = 0x02;  // lower-case letter (title case has it too)
inline constexpr uint8_t kCharUpper = 0x04;  // upper-case letter (title case has it too)
inline constexpr uint8_t kCharSpace = 0x08;  // space separator
inline constexpr uint8_t kCharPunct = 0x10;  // any punctuation
inline constexpr uint8_t kCharDigit = 0x20;  // decimal digit

struct CharClassRow {
    uint16_t code;
    uint8_t flags;
    uint8_t zero;
};
static_assert(sizeof(CharClassRow) == 4);

// The ideograph and syllable blocks appear as their first and last code only.
inline constexpr size_t kCharClassRowCount = 7222;

extern const CharClassRow CharClassTable[kCharClassRowCount];

}  // namespace MorlibKQ500
