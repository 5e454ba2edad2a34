// WideFormat.h - printf-style formatting into bounded UTF-16 buffers: %s and %ls (UTF-16 text),
// %hs (narrow text in a code page the caller names), %d, %i, %u, %x, %X, %c, '%%', with flags,
// width and precision. The output is always terminated and never overflows.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// Formats into `out` (room for `size` units, terminator included). Answers the units written
// without the terminator, or -1 when the text was cut to fit (it is still terminated, and a cut
// never leaves half a surrogate pair). A null `out` or `size` 0 writes nothing and answers -1; a
// null format writes an empty text. Narrow %hs arguments are read in `narrowCodePage` (0: the
// ANSI code page).
//
// A conversion is %[flags][width][.precision][size]type: flags '-' (left-align) and '0' (pad
// numbers with zeros); width and precision as digits or '*' (an int argument; a negative width
// left-aligns, a negative precision is none); size 'h', 'l', 'll' or 'I64'; types d i u x X
// (h: short, l: long, ll/I64: 64-bit), c and lc (one UTF-16 unit), s and ls (UTF-16 text), hs
// (narrow text), and %%. A null text prints "(null)". Widths and precisions count UTF-16 units.
// Any other conversion is copied as it stands (only its '*' counts take arguments).
PLATFORM_API int formatWide(char16_t* out, size_t size, uint32_t narrowCodePage,
                            const char16_t* format, ...);
PLATFORM_API int formatWideV(char16_t* out, size_t size, uint32_t narrowCodePage,
                             const char16_t* format, va_list args);

}  // namespace platform
