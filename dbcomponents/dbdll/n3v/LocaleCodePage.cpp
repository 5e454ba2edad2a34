// LocaleCodePage.cpp - the whole-code comparison against the locale rows. (The driver interface
// looks for the rows' codes inside its locale code instead; both read the same rows.)
#include "LocaleCodePage.h"

#include <cstring>

#include "LanguageCode.h"
#include "LegacyText.h"
#include "olddb/LocaleCodePageRows.h"

uint32_t GetCodePageForLocaleCode(const char* code) {
    if (code == nullptr || strnlen(code, kMaxLocaleCodeLength + 1) > kMaxLocaleCodeLength) return 0;
    char upper[kMaxLocaleCodeLength + 1];
    CopyTextBounded(upper, sizeof(upper), code);
    UpperCaseAscii(upper);
    for (const LocaleCodePageRow& row : kLocaleCodePageRows) {
        if (std::strcmp(row.code, upper) == 0) return row.codePage;
    }
    return 0;
}
