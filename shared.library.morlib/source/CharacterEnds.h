// CharacterEnds.h - the first and last characters of narrow text as one-byte characters, walked
// from the start so that a trail byte is never taken for a character of its own.
#pragma once

namespace MorlibKQ500::internal {

// The start of the last character of a terminated text; `text` itself for the empty text.
const char* lastCharAt(const char* text);

// Whether the character at `at` is the one-byte character `c` (false at the terminator).
bool isCharAt(const char* at, char c);

// Whether the text's last character is the one-byte character `c`.
inline bool endsWithChar(const char* text, char c) {
    return isCharAt(lastCharAt(text), c);
}

}  // namespace MorlibKQ500::internal
