// Environment.h - expansion of %NAME% references to environment variables in a text, as the
// registry's expandable strings need it.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// Replaces every %NAME% of `source` whose NAME is an environment variable with its value; a
// reference to an unknown name (and "%%") stays as it is, and the text after it is read on from
// its closing '%'; a '%' without a closing one stays too.
// Answers the characters of the whole result with its terminator. When that fits in `size`
// characters the result is written; otherwise nothing is (an empty text when `size` is not 0)
// and the answer is the size needed. 0 for a null source. The narrow form reads and writes the
// ANSI code page and counts bytes, the other UTF-16 units.
PLATFORM_API uint32_t expandEnvironmentStrings(const char* source, char* buffer, uint32_t size);
PLATFORM_API uint32_t expandEnvironmentStrings(const char16_t* source, char16_t* buffer,
                                               uint32_t size);

}  // namespace platform
