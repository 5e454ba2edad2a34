// BoundedText.h - the one way platform code writes text into a caller's fixed buffer: cut to fit
// between whole characters, always terminated, the count written answered.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::detail {

inline bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `length` UTF-16 units of `text` into `out` (room for `size` units): at most size - 1 units,
// never half a surrogate pair. Answers the units written; 0 and nothing written for a null `out`
// or size 0.
size_t copyWideBounded(const char16_t* text, size_t length, char16_t* out, size_t size);

// The same text converted into the code page: at most size - 1 bytes, whole characters only.
size_t copyNarrowBounded(uint32_t codePage, const char16_t* text, size_t length, char* out, size_t size);

}  // namespace platform::detail
