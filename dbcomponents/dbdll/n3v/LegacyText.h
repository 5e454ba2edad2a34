// LegacyText.h - the legacy driver's helpers for narrow text in the ANSI code page: null-safe
// (a null text counts as empty), stepping by whole characters of double-byte code pages, and
// writing into fixed buffers only through one bounded copy.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

// The length of a text, 0 for null; -1 for a text longer than the 32767 characters that a 16-bit
// legacy length holds, which callers take as a refusal.
int16_t SafeStrLen(const char* text);

// Copies `source` into `destination` (room for `destinationSize` bytes): at most size - 1 bytes,
// never half of a double-byte character, always terminated. A null source copies the empty text;
// a null destination or a size of 0 writes nothing. Answers the bytes copied.
size_t CopyTextBounded(char* destination, size_t destinationSize, const char* source);
// The same for a text in `codePage` (0: the ANSI code page), whose characters (double-byte or
// UTF-8) are kept whole.
size_t CopyTextBoundedIn(uint32_t codePage, char* destination, size_t destinationSize,
                         const char* source);

// Copies a text into a buffer of `destinationSize` bytes as CopyTextBounded does; answers the
// destination, or null (nothing written) for a null destination or a size of 0.
char* SafeStrCpy(char* destination, size_t destinationSize, const char* source);

// Appends `source` to the text in `destination` within its `destinationSize` bytes; a null
// source changes nothing, and so does a destination without a terminator inside its size.
// Answers the destination, or null for a null destination or a size of 0.
char* SafeStrCat(char* destination, size_t destinationSize, const char* source);

// Byte-wise comparison, case-sensitive; null-safe on both sides. Below 0, 0 or above 0.
int SafeStrCmp(const char* a, const char* b);
// The same without regard to the case of ASCII letters.
int SafeStrCmpI(const char* a, const char* b);

// A copy of the whole text on the C heap (free() releases it); null for a null text or when
// memory runs out.
char* StrDup(const char* text);

// Appends `text` (null: empty) to `sql` as a string literal: between single quotes, each single
// quote inside doubled. The trail bytes of double-byte code pages never equal a quote, so the
// bytes are taken as they come.
void AppendSqlStringLiteral(std::string& sql, const char* text);

// The decimal digits of an integer, '-' first for a negative one, the same in every locale.
template <typename Integer>
std::string DecimalText(Integer value) {
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Only hexadecimal digits (the empty text too); false for null.
bool IsHexDigits(const char* text);

// Removes the trailing spaces in place and answers the new length; 0 for a null text.
size_t TrimTrailingBlanks(char* text);

// The character after the one at `text` (two bytes on for a lead byte of a double-byte code page
// that is followed by a trail byte, else one); `text` itself at the terminator (and for null).
const char* NextCharacter(const char* text);

// The last occurrence of a character, or null (also for a null text or the terminator). Only
// whole characters are compared, so a trail byte never matches.
const char* FindLastChar(const char* text, char character);
inline char* FindLastChar(char* text, char character) {
    return const_cast<char*>(FindLastChar(static_cast<const char*>(text), character));
}

// The first occurrence of `pattern` that starts on a character boundary, or null. An empty (or
// null) pattern is found at the start; a null text holds nothing.
const char* FindSubstring(const char* text, const char* pattern);
inline char* FindSubstring(char* text, const char* pattern) {
    return const_cast<char*>(FindSubstring(static_cast<const char*>(text), pattern));
}

// The number of UTF-16 characters before the terminator; 0 for null.
size_t WideLength(const char16_t* text);

// A narrow copy of a UTF-16 text in the ANSI code page on the C heap (free() releases it), with
// '?' for a character that has no form there; null for a null text or when memory runs out.
char* WideToNarrowAlloc(const char16_t* text);
