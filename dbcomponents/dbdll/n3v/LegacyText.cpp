// LegacyText.cpp - null-safe narrow text helpers. Characters are stepped over whole in the ANSI
// code page (double-byte and UTF-8 alike), so that a trail byte that happens to equal '\' or a
// searched byte is never taken for a character of its own, and a cut never leaves half a
// character.
#include "LegacyText.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "olddb/LegacyTypes.h"
#include "platform/CRuntime.h"
#include "platform/CodePage.h"

namespace {

const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

// Null counts as 0 and a text past kMaxLegacyTextLength as -1, so a caller must test for -1 before
// using the result as a size. The scan stops one byte past the limit, which is enough to tell "too
// long" from "exactly at the limit".
int16_t SafeStrLen(const char* text) {
    if (text == nullptr) return 0;
    size_t length = strnlen(text, kMaxLegacyTextLength + 1);
    return length > kMaxLegacyTextLength ? int16_t{-1} : static_cast<int16_t>(length);
}

const char* NextCharacter(const char* text) {
    if (text == nullptr) return text;
    return text + platform::characterLength(platform::kAnsiCodePage, text);
}

size_t CopyTextBounded(char* destination, size_t destinationSize, const char* source) {
    return CopyTextBoundedIn(platform::kAnsiCodePage, destination, destinationSize, source);
}

// Returns the bytes written without the terminator, which may be fewer than the room allows when
// the next character would not fit whole. A null source leaves an empty text; without a
// destination nothing is written.
size_t CopyTextBoundedIn(uint32_t codePage, char* destination, size_t destinationSize,
                         const char* source) {
    if (destination == nullptr || destinationSize == 0) return 0;
    source = orEmpty(source);
    const size_t length = platform::wholeCharactersWithin(codePage, source, destinationSize - 1);
    // The ranges may overlap: SplitPath shortens a directory by passing the same buffer as source
    // and destination, which memcpy would not allow.
    std::memmove(destination, source, length);
    destination[length] = '\0';
    return length;
}

char* SafeStrCpy(char* destination, size_t destinationSize, const char* source) {
    if (destination == nullptr || destinationSize == 0) return nullptr;
    CopyTextBounded(destination, destinationSize, source);
    return destination;
}

char* SafeStrCat(char* destination, size_t destinationSize, const char* source) {
    if (destination == nullptr || destinationSize == 0) return nullptr;
    if (source == nullptr) return destination;
    // The bounded scan keeps a destination without a terminator from being read past its end; such
    // a buffer counts as full and stays unchanged. With size 8 and "abcde" in it, used is 5 and
    // the copy gets 3 bytes: two of text and the terminator.
    const size_t used = strnlen(destination, destinationSize);
    if (used == destinationSize) return destination;
    CopyTextBounded(destination + used, destinationSize - used, source);
    return destination;
}

// Null and the empty text compare as equal.
int SafeStrCmp(const char* a, const char* b) {
    return std::strcmp(orEmpty(a), orEmpty(b));
}

int SafeStrCmpI(const char* a, const char* b) {
    return platform::crt::stricmp(orEmpty(a), orEmpty(b));
}

// The copy comes straight from malloc, so the caller releases it with free, and
// FailNextHeapAllocations does not affect it.
char* StrDup(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
}

// Doubling each quote keeps it inside the literal: O'Neil becomes 'O''Neil'. A null text gives the
// empty literal ''.
void AppendSqlStringLiteral(std::string& sql, const char* text) {
    sql += '\'';
    for (const char* at = orEmpty(text); *at != '\0'; ++at) {
        if (*at == '\'') sql += '\'';
        sql += *at;
    }
    sql += '\'';
}

// An empty text passes, since no character fails the test; a caller that needs at least one digit
// must check for that itself.
bool IsHexDigits(const char* text) {
    if (text == nullptr) return false;
    for (; *text != '\0'; ++text) {
        const char c = *text;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

size_t TrimTrailingBlanks(char* text) {
    if (text == nullptr) return 0;
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    text[length] = '\0';
    return length;
}

// Scans forward and remembers the latest match, because character boundaries cannot be told
// reliably when stepping backwards. Searching for the terminator answers null, unlike strrchr.
const char* FindLastChar(const char* text, char character) {
    if (text == nullptr || character == '\0') return nullptr;
    const char* found = nullptr;
    for (const char* at = text; *at != '\0';) {
        const char* next = NextCharacter(at);
        // A character of one byte; the lead byte of a double-byte one is never the character.
        if (*at == character && next == at + 1) found = at;
        at = next;
    }
    return found;
}

const char* FindSubstring(const char* text, const char* pattern) {
    if (text == nullptr) return nullptr;
    pattern = orEmpty(pattern);
    const size_t patternLength = std::strlen(pattern);
    for (const char* at = text;; at = NextCharacter(at)) {
        // Compared before the end test, so an empty pattern is found at the start even of an empty
        // text.
        if (std::strncmp(at, pattern, patternLength) == 0) return at;
        if (*at == '\0') return nullptr;
    }
}

size_t WideLength(const char16_t* text) {
    return text != nullptr ? std::char_traits<char16_t>::length(text) : 0;
}

char* WideToNarrowAlloc(const char16_t* text) {
    if (text == nullptr) return nullptr;
    using platform::kWithTerminator;
    const size_t needed =
        platform::wideToNarrow(platform::kAnsiCodePage, text, kWithTerminator, nullptr, 0);
    // The measured size already includes the terminator. A failed measurement gives 0, and one
    // byte is then allocated for an empty text, so null is answered only for a null input or when
    // memory runs out.
    char* copy = static_cast<char*>(std::malloc(needed > 0 ? needed : 1));
    if (copy == nullptr) return nullptr;
    if (needed == 0 ||
        platform::wideToNarrow(platform::kAnsiCodePage, text, kWithTerminator, copy, needed) == 0)
        copy[0] = '\0';
    return copy;
}
