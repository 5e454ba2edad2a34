// TemporaryCRuntime.cpp - a stand-in for the platform's code-page C runtime until it lands: every
// byte is one character with the code of its value. Removed when the platform provides these.
#include <cerrno>
#include <cstring>

#include "platform/CRuntime.h"

namespace platform::crt {

// Converts between bytes and UTF-16 units one for one, and compares byte strings by value. Units
// above 0xFF have no byte and fail with EILSEQ. The two string conversions return the length
// needed when given a null destination, and otherwise terminate the result only if room is left.
int mbCurMax() { return 1; }

int mblen(const char* s, size_t n) {
    if (s == nullptr || n == 0) return -1;
    return *s == 0 ? 0 : 1;
}

int mbtowc(char16_t* out, const char* s, size_t n) {
    if (s == nullptr || n == 0) return -1;
    // The unsigned cast keeps bytes from 0x80 up positive: 0xE9 becomes U+00E9, not U+FFE9.
    if (out != nullptr) *out = static_cast<unsigned char>(*s);
    return *s == 0 ? 0 : 1;
}

int wctomb(char* out, char16_t c) {
    if (c > 0xFF) {
        errno = EILSEQ;
        return -1;
    }
    if (out != nullptr) *out = static_cast<char>(c);
    return 1;
}

size_t mbstowcs(char16_t* dest, const char* src, size_t n) {
    size_t length = std::strlen(src);
    if (dest == nullptr) return length;
    size_t i = 0;
    for (; i < n && i < length; ++i) dest[i] = static_cast<unsigned char>(src[i]);
    // When n is used up there is no terminator: "abc" with n = 3 stores three units and returns 3.
    if (i < n) dest[i] = 0;
    return i;
}

size_t wcstombs(char* dest, const char16_t* src, size_t n) {
    size_t length = 0;
    // The whole source is checked before anything is stored, so a bad unit beyond n still fails
    // the call.
    for (; src[length] != 0; ++length) {
        if (src[length] > 0xFF) {
            errno = EILSEQ;
            return kConversionError;
        }
    }
    if (dest == nullptr) return length;
    size_t i = 0;
    for (; i < n && i < length; ++i) dest[i] = static_cast<char>(src[i]);
    if (i < n) dest[i] = 0;
    return i;
}

namespace {
int foldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
}  // namespace

int mbscoll(const char* a, const char* b) { return (a && b) ? std::strcmp(a, b) : kCollateError; }
int stricmp(const char* a, const char* b) {
    for (; *a != 0 && foldAscii(*a) == foldAscii(*b); ++a, ++b) {
    }
    return foldAscii(*a) - foldAscii(*b);
}
int mbsicoll(const char* a, const char* b) { return (a && b) ? stricmp(a, b) : kCollateError; }
int mbscmp(const char* a, const char* b) { return std::strcmp(a, b); }

}  // namespace platform::crt
