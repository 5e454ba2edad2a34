// BoundedCopy.h - copies of text into caller buffers that never write past the buffer: sizes are
// in characters, the terminator included, and a cut never splits a character.
#pragma once

#include <cstddef>

namespace MorlibKQ500 {

// Copies at most `count` characters and at most `size` - 1 of `source` into `dest`, stopping at
// the source's terminator, and terminates. Writes nothing when `size` is 0 or `dest` is null;
// a null source gives the empty text. Narrow text is cut before a character that would not fit
// whole; UTF-16 text before a surrogate pair that would not. Returns 0.
int copyBounded(char* dest, size_t size, const char* source, size_t count);
int CopyWideN(char16_t* dest, size_t size, const char16_t* source, size_t count);

// CopyWideN with the count equal to the size.
int copyWideBounded(char16_t* dest, size_t size, const char16_t* source);

// strncpy semantics: copies up to `count` bytes, stopping at the source's terminator, and fills
// the rest of the `count` bytes with 0 (no terminator when the source is `count` long or more).
// Nothing for a null source or destination.
void copyNarrowN(char* dest, const char* source, size_t count);

}  // namespace MorlibKQ500
