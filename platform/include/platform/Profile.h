// Profile.h - the win.ini profile values the system reads, kept in the current user's hive under
// the key "win.ini\<section>" (for example [win.ini\intl] with the value "sLanguage").
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// Copies the profile value `key` of `section` (a string or expandable string, unexpanded) into
// `buffer`, in the ANSI code page; when it is not there (or the key is denied, or the value is of
// another type) copies `defaultText` without its trailing blanks (null: the empty text). The text
// is cut at a character boundary to fit `size` bytes with its terminator and always terminated.
// Answers the bytes written without the terminator; 0, writing nothing, for a null buffer or a
// size of 0. A null section or key reads as absent, so the default is given.
PLATFORM_API uint32_t readProfileString(const char* section, const char* key,
                                        const char* defaultText, char* buffer, uint32_t size);

}  // namespace platform
