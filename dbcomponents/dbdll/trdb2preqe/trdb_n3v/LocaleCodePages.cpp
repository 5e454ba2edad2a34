// LocaleCodePages.cpp - the locale-code table built from the shared rows, and the search for a
// row's code inside a locale code; the cache's code page starts at 0, constant-initialised.
#include "LocaleCodePages.h"

#include <algorithm>
#include <string_view>

uint32_t g_cachedCodePage = 0;

namespace {

// Only the letters a to z change: the rows are plain ASCII, and any other character is compared
// as it is.
char16_t upperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool sameUpperCased(char16_t fromCode, char16_t fromRow) {
    return upperAscii(fromCode) == fromRow;
}

}  // namespace

LocaleCodePageTable BuildLocaleCodePages() {
    LocaleCodePageTable table;
    for (size_t row = 0; row < kLocaleCodePageRowCount; ++row) {
        table[row].code.fromMBCS(kLocaleCodePageRows[row].code);
        table[row].codePage = kLocaleCodePageRows[row].codePage;
    }
    return table;
}

std::optional<uint32_t> GetCodePagesForLocale(std::u16string_view code) {
    if (code.empty()) return std::nullopt;
    // The code is upper-cased as it is read; a row's code, compared unchanged, can then match
    // only when it is upper case itself.
    for (const LocaleCodePage& row : LocaleCodePages) {
        const std::u16string_view rowCode(row.code.c_str(), row.code.getLength());
        if (std::search(code.begin(), code.end(), rowCode.begin(), rowCode.end(), sameUpperCased) !=
            code.end())
            return row.codePage;
    }
    return std::nullopt;
}

bool SameLocaleCode(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return upperAscii(x) == upperAscii(y); });
}
