// WideCRuntime.h - the C runtime's wide text functions that the strings use, over UTF-16 units
// (char16_t) and ICU: collation with and without case, search, upper-casing and one-unit case.
#pragma once

#include "platform/Abi.h"
#include "platform/CRuntime.h"

namespace platform::crt {

// Collation in the root (locale-neutral) order: negative, 0 or positive; kCollateError when the
// texts cannot be compared (a null argument, or no collator).
PLATFORM_API int wcscoll(const char16_t* a, const char16_t* b);

// The same order without regard to case (accents still count).
PLATFORM_API int wcsicoll(const char16_t* a, const char16_t* b);

// By UTF-16 units after case folding; kCollateError for a null argument.
PLATFORM_API int wcsicmp(const char16_t* a, const char16_t* b);

// First occurrence of `needle` in `text`; `text` itself for an empty needle; null when absent or
// when either argument is null.
PLATFORM_API const char16_t* wcsstr(const char16_t* text, const char16_t* needle);

// Upper-cases a terminated text in place, code point by code point, keeping its length (a
// character whose upper-case form needs another number of units stays as it is). Answers `text`.
PLATFORM_API char16_t* wcsupr(char16_t* text);

// Simple case mapping of one unit; a unit whose mapping leaves the 16-bit range, and a surrogate,
// stays as it is.
PLATFORM_API char16_t towupper(char16_t c);
PLATFORM_API char16_t towlower(char16_t c);

}  // namespace platform::crt
