// CodePage.h - conversion between narrow text in a Windows code page and UTF-16, through ICU's
// converters. What does not convert becomes '?' in both directions; code page 0 is the platform's
// ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Abi.h"

namespace platform {

inline constexpr uint32_t kAnsiCodePage = 0;  // "the system's ANSI code page"
inline constexpr uint32_t kUtf8CodePage = 65001;

// The `length` of a NUL-terminated text that is converted together with its terminator.
inline constexpr ptrdiff_t kWithTerminator = -1;

// The platform's ANSI code page and its test override; 0 restores the system's. The system's is
// the code page the environment setting N3V_ANSI_CODE_PAGE names (a number such as 936, read
// once), as a system's locale chooses it; 1252 when it is not set or names no code page with a
// converter here. A code page without a converter here leaves the override as it was.
inline constexpr const char* kAnsiCodePageVariable = "N3V_ANSI_CODE_PAGE";
PLATFORM_API uint32_t ansiCodePage();
PLATFORM_API void setAnsiCodePage(uint32_t codePage);

// True when the code page has a converter here: 0 (the ANSI code page), 874, 932, 936, 949, 950,
// 1250 to 1258, 28591 to 28599, 28605 and 65001.
PLATFORM_API bool isCodePageSupported(uint32_t codePage);

// Narrow to UTF-16. `length` is the byte count of `text`, or kWithTerminator (-1) for a
// NUL-terminated text whose terminator is converted too. With a null `out` or `outSize` 0 only the units needed are
// answered. Answers the UTF-16 units written (or needed), 0 on failure (unknown code page, null
// text, a length of 0 or below -1, or an output too small for the whole text, in which case
// nothing usable is promised beyond `outSize` units and nothing is written past them).
PLATFORM_API size_t narrowToWide(uint32_t codePage, const char* text, ptrdiff_t length,
                                 char16_t* out, size_t outSize);

// UTF-16 to narrow, likewise: `length` in units or kWithTerminator; answers bytes.
PLATFORM_API size_t wideToNarrow(uint32_t codePage, const char16_t* text, ptrdiff_t length,
                                 char* out, size_t outSize);

// Whole-text conveniences (no terminator in the result); empty for an unknown code page.
PLATFORM_API std::u16string narrowToWide(uint32_t codePage, const std::string& text);
PLATFORM_API std::string wideToNarrow(uint32_t codePage, const std::u16string& text);

// True when `byte` starts a two-byte character in a double-byte code page (932, 936, 949, 950);
// false for every byte of the other code pages and of unknown ones.
PLATFORM_API bool isLeadByte(uint32_t codePage, uint8_t byte);

// The bytes of the character that starts at `text` in the code page, so that a text can be
// stepped and cut between whole characters: 0 at the terminator (and for null); in a double-byte
// code page 2 for a lead byte followed by another byte than the terminator; in UTF-8 the length
// of a well-formed sequence, or of the run of bytes that starts none (never past the terminator);
// 1 for every other byte.
PLATFORM_API size_t characterLength(uint32_t codePage, const char* text);

// True when the bytes 0x01 to 0x7F are each a character of one byte in the code page and convert
// to the UTF-16 units of the same value, and those units back to them, so that text of such bytes
// converts without a converter; false for an unknown code page. Learnt once per code page from its
// own conversions.
PLATFORM_API bool keepsAscii(uint32_t codePage);

// The bytes of the longest run of whole characters (stepped as characterLength steps) at the
// start of `text` that fits in `room` bytes: where a bounded copy cuts; 0 for null.
PLATFORM_API size_t wholeCharactersWithin(uint32_t codePage, const char* text, size_t room);

// The longest character of the code page in bytes (1 for single-byte pages, 2 for 932, 3 for
// UTF-8 per UTF-16 unit); 0 for an unknown code page.
PLATFORM_API int maxCharSize(uint32_t codePage);

}  // namespace platform
