// WideFormat.h - printf-style formatting into bounded UTF-16 buffers: %s and %ls (UTF-16 text),
// %hs (narrow text in a code page the caller names), %d, %u, %x, %X, %c, '%%', with flags, width
// and precision. The output is always terminated and never overflows.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// Formats into `out` (room for `size` units, terminator included). Answers the units written
// without the terminator, or -1 when the text was cut to fit (it is still terminated). A null
// `out` or `size` 0 writes nothing and answers -1; a null format writes an empty text. Narrow
// %hs arguments are read in `narrowCodePage` (0: the ANSI code page).
PLATFORM_API int formatWide(char16_t* out, size_t size, uint32_t narrowCodePage, const char16_t* format, ...);
PLATFORM_API int formatWideV(char16_t* out, size_t size, uint32_t narrowCodePage, const char16_t* format,
                             va_list args);

}  // namespace platform
