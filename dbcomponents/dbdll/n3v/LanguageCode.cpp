// LanguageCode.cpp - cutting, case-changing and checking language codes, by whole characters of
// the ANSI code page.
#include "LanguageCode.h"

#include "LegacyText.h"
#include "platform/CRuntime.h"

namespace {

bool isAsciiLetterOrDigit(char c) {
    return platform::crt::isAlpha(c) || platform::crt::isDigit(c);
}

// Adds `offset` to every single-byte character between `from` and `to` inclusive.
void shiftRange(char* text, char from, char to, int offset) {
    if (text == nullptr) return;
    for (char* at = text; *at != '\0';) {
        char* next = const_cast<char*>(NextCharacter(at));
        if (next == at + 1 && *at >= from && *at <= to) *at = static_cast<char>(*at + offset);
        at = next;
    }
}

}  // namespace

void LowerCaseAscii(char* text) {
    shiftRange(text, 'A', 'Z', 'a' - 'A');
}

void UpperCaseAscii(char* text) {
    shiftRange(text, 'a', 'z', 'A' - 'a');
}

void MakeLanguageKey(const char* code, char (&key)[kLanguageKeySize]) {
    CopyTextBounded(key, kLanguageKeySize, code);
    LowerCaseAscii(key);
    TrimTrailingBlanks(key);
}

bool IsFileNameLanguage(const char* code) {
    if (code == nullptr || *code == '\0') return false;
    for (const char* at = code; *at != '\0'; ++at) {
        if (!isAsciiLetterOrDigit(*at) && *at != '_' && *at != '-') return false;
    }
    return true;
}
