// CRuntime.h - the C runtime's multibyte text functions as the system uses them, over the
// platform's ANSI code page (not glibc's locale, which knows no Windows code pages). A "wide"
// character here is one UTF-16 unit.
#pragma once

#include <cstddef>

#include "platform/Abi.h"

namespace platform::crt {

// Failure answer of the comparison functions, as the C runtime gives it.
inline constexpr int kCollateError = 0x7FFFFFFF;
inline constexpr size_t kConversionError = static_cast<size_t>(-1);

// Bytes of the longest character of the current code page (MB_CUR_MAX).
PLATFORM_API int mbCurMax();

// Byte length of the character at `s`, looking at no more than `n` bytes: 0 for the terminator,
// and 0 for a null `s` or an `n` of 0 (as the C runtime answers); -1 when the bytes do not start
// a valid character. A lead byte followed by any byte but the terminator counts 2, even when the
// pair has no mapping, as in the C runtime.
PLATFORM_API int mblen(const char* s, size_t n);

// One character to one UTF-16 unit; answers its byte length, 0 for the terminator (or a null `s`
// or an `n` of 0), -1 when invalid or beyond one unit (errno EILSEQ). A null `out` only measures.
PLATFORM_API int mbtowc(char16_t* out, const char* s, size_t n);

// One UTF-16 unit into `out` (at least mbCurMax() bytes); answers the bytes written (1 for the
// terminator), 0 for a null `out`, -1 when it has no form in the code page (errno EILSEQ).
PLATFORM_API int wctomb(char* out, char16_t c);

// Whole-text conversions: answer the units (bytes) written without the terminator, which is
// written when it fits in `n`; with a null destination the count needed (`n` not used). The
// conversion stops when `n` is full, never inside a character. kConversionError with errno
// EILSEQ when a character does not convert (a destination of room then starts with the
// terminator), with errno EINVAL for a null source. errno is unchanged on success.
PLATFORM_API size_t mbstowcs(char16_t* dest, const char* src, size_t n);
PLATFORM_API size_t wcstombs(char* dest, const char16_t* src, size_t n);

// Comparisons: -1, 0 or 1 (stricmp: negative, 0 or positive); each answers kCollateError for a
// null argument, and the collations when they cannot compare.
PLATFORM_API int mbscoll(const char* a, const char* b);   // locale collation
PLATFORM_API int mbsicoll(const char* a, const char* b);  // collation without regard to case
PLATFORM_API int mbscmp(const char* a, const char* b);    // by character codes
PLATFORM_API int stricmp(const char* a, const char* b);   // by bytes, ASCII letters folded

// The same for UTF-16 text (wcscoll, _wcsicoll, _wcsicmp): collation, collation without regard
// to case, and units compared after lower-casing each.
PLATFORM_API int wcscoll(const char16_t* a, const char16_t* b);
PLATFORM_API int wcsicoll(const char16_t* a, const char16_t* b);
PLATFORM_API int wcsicmp(const char16_t* a, const char16_t* b);

// Upper or lower case of one UTF-16 unit (simple case mapping); the unit itself when it has none.
PLATFORM_API char16_t towupper(char16_t c);
PLATFORM_API char16_t towlower(char16_t c);

// Character classes of a byte below 0x80 (the "C" classes); false for the rest.
PLATFORM_API bool isAlpha(int c);
PLATFORM_API bool isDigit(int c);
PLATFORM_API bool isLower(int c);
PLATFORM_API bool isSpace(int c);

}  // namespace platform::crt
