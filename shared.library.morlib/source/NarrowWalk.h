// NarrowWalk.h - walking narrow text character by character in the current code page: the byte
// length at a position, never looking past the text's terminator.
#pragma once

#include <cstdint>

namespace MorlibKQ500::internal {

// What mblen answers at `at` with a limit of 6 bytes (0 at the terminator, -1 when the bytes do
// not start a valid character).
int mbLengthAt(const char* at);

// Bytes of the character at `at`: 0 at the terminator, 1 for a byte that does not start a valid
// character.
inline uint32_t charBytesAt(const char* at) {
    auto lead = static_cast<unsigned char>(*at);
    // Every ANSI code page keeps ASCII as single bytes; only the rest needs the code page.
    if (lead < 0x80) return lead == 0 ? 0 : 1;
    int length = mbLengthAt(at);
    return length > 0 ? static_cast<uint32_t>(length) : 1;
}

// `at` moved on by up to `n` characters, stopping at the terminator.
inline const char* advanceChars(const char* at, uint64_t n) {
    for (; n > 0 && *at != 0; --n) at += charBytesAt(at);
    return at;
}

}  // namespace MorlibKQ500::internal
