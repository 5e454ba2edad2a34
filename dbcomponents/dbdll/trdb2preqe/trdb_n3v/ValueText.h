// ValueText.h - the text helpers of value conversion: bounded UTF-16 copies that always end in a
// terminator, narrow text widened into a caller buffer, and prefix tests of strings.
#pragma once

#include <cstdint>

#include "morlib/SWCharString.h"

// Copies at most `capacity` - 1 characters of `source` into `target` (never half a surrogate
// pair), terminates, and writes 0 into the last unit of the capacity whatever the text's length.
// Nothing for capacity 0 or a null target; a null source gives the empty text. Answers `target`.
char16_t* CopyWideBoundedTerminated(char16_t* target, const char16_t* source, uint32_t capacity);

// The whole of narrow `text`, terminator included, widened in `codePage` into `target` (room for
// `capacity` units); null for a null argument, a capacity of 0, or a conversion that fails (the
// target then starts with 0). Answers `target` on success.
char16_t* MultiByteToWide(char16_t* target, const char* text, uint32_t capacity, uint32_t codePage);

// Whether `text` begins with `prefix`: its first characters, as many as the prefix has, compared
// by collation, or without regard to case when `caseSensitive` is false.
bool StringStartsWith(const MorlibKQ500::SWCharString& text,
                      const MorlibKQ500::SWCharString& prefix, bool caseSensitive);
