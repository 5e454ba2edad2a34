// LanguageCode.h - the language codes of the legacy driver's resources: a code as a thread keeps
// it, the key under which the cache of language libraries files it, and the codes that may name
// a library file.
#pragma once

#include <cstddef>

// A language code as the language store keeps it: at most five bytes and the terminator.
inline constexpr size_t kLanguageCodeSize = 6;

struct LanguageCode {
    char text[kLanguageCodeSize] = {};
};

// A cache key: at most seven bytes and the terminator.
inline constexpr size_t kLanguageKeySize = 8;

// The key of `code` (null reads as empty): its first seven bytes (whole characters), lower-cased,
// trailing blanks removed.
void MakeLanguageKey(const char* code, char (&key)[kLanguageKeySize]);

// Changes the case of the ASCII letters of `text` in place (null: nothing); the bytes of
// double-byte characters are left as they are.
void LowerCaseAscii(char* text);
void UpperCaseAscii(char* text);

// True for a non-empty code of ASCII letters, digits, '_' and '-' only: the codes that may become
// part of a library's file name. Anything else could lead the name out of the driver's folder.
bool IsFileNameLanguage(const char* code);
