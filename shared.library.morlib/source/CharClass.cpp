// CharClass.cpp - the character tests: the C runtime's classes below 0x80, above it a binary
// search of the table (a character without a row has no class).
#include "morlib/CharClass.h"

#include <algorithm>
#include <cstdint>

#include "morlib/CharClassTable.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500 {

namespace {

constexpr char16_t kFirstTableChar = 0x80;

bool hasTableFlag(char16_t c, uint8_t flag) {
    const CharClassRow* end = CharClassTable + kCharClassRowCount;
    const CharClassRow* row = std::lower_bound(
        CharClassTable, end, c, [](const CharClassRow& r, char16_t code) { return r.code < code; });
    return row != end && row->code == c && (row->flags & flag) != 0;
}

}  // namespace

bool IsAlphaChar(char16_t c) {
    return c < kFirstTableChar ? platform::crt::isAlpha(c) : hasTableFlag(c, kCharAlpha);
}

bool IsLowerChar(char16_t c) {
    return c < kFirstTableChar ? platform::crt::isLower(c) : hasTableFlag(c, kCharLower);
}

bool IsSpaceChar(char16_t c) {
    return c < kFirstTableChar ? platform::crt::isSpace(c) : hasTableFlag(c, kCharSpace);
}

bool IsDigitChar(char16_t c) {
    return c < kFirstTableChar ? platform::crt::isDigit(c) : hasTableFlag(c, kCharDigit);
}

}  // namespace MorlibKQ500
