// WideCRuntime.h - the C runtime's wide text functions that the strings use beside those of
// CRuntime.h, over UTF-16 units (char16_t) and ICU: search and in-place upper-casing.
#pragma once

#include "platform/Abi.h"
#include "platform/CRuntime.h"

namespace platform::crt {

// First occurrence of `needle` in `text`; `text` itself for an empty needle; null when absent or
// when either argument is null.
PLATFORM_API const char16_t* wcsstr(const char16_t* text, const char16_t* needle);

// Upper-cases a terminated text in place, code point by code point, keeping its length (a
// character whose upper-case form needs another number of units stays as it is). Answers `text`.
PLATFORM_API char16_t* wcsupr(char16_t* text);

}  // namespace platform::crt
