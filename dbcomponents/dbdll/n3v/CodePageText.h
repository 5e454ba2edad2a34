// CodePageText.h - narrow text in a Windows code page to UTF-16 and back, into the caller's
// buffer; the legacy driver's messages and the driver interface's texts both cross here.
#pragma once

#include <cstddef>
#include <cstdint>

// Converts the whole of `source`, terminator included, into `destination` (room for
// `destinationChars` UTF-16 characters). Code page 0 is the ANSI code page. Answers the
// destination, or null when either pointer is null, the size is 0, or the conversion fails (an
// unknown code page, or a text that does not fit); the destination then holds the empty text.
char16_t* WideFromCodePage(char16_t* destination, const char* source, size_t destinationChars,
                           uint32_t codePage);

// The same in the other direction, `destinationBytes` being the room in bytes; a character that
// has no form in the code page becomes '?'.
char* NarrowFromCodePage(char* destination, const char16_t* source, size_t destinationBytes,
                         uint32_t codePage);
