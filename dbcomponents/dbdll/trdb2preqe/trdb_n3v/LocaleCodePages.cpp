// LocaleCodePages.cpp - the locale-code table built from the shared rows; the cache's code page
// starts at 0, constant-initialised.
#include "LocaleCodePages.h"

uint32_t g_cachedCodePage = 0;

LocaleCodePageTable BuildLocaleCodePages() {
    LocaleCodePageTable table;
    for (size_t row = 0; row < kLocaleCodePageRowCount; ++row) {
        table[row].code.fromMBCS(kLocaleCodePageRows[row].code);
        table[row].codePage = kLocaleCodePageRows[row].codePage;
    }
    return table;
}
