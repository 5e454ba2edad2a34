// LegacyMessages.cpp - the calling thread's language turned into the module its strings come from
// and the code page its narrow texts are written in.
#include "LegacyMessages.h"

#include <algorithm>

#include "CodePageText.h"
#include "LanguageModule.h"
#include "LanguageStore.h"
#include "LocaleCodePage.h"
#include "platform/Resources.h"

namespace {

// A SQL piece of the resources keeps at most this many bytes, terminator included.
constexpr size_t kLoadedSqlBytes = 1024;

}  // namespace

uint32_t CurrentLanguageCodePage() {
    return GetCodePageForLocaleCode(g_languageStore.GetLanguage().text);
}

size_t LoadLanguageString(uint32_t id, char16_t* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    return platform::loadString(CurrentLanguageModule(), id, buffer,
                                std::min(size, kLoadedStringChars));
}

std::string LoadLanguageSql(uint32_t id) {
    char16_t loaded[kLoadedStringChars] = {};
    LoadLanguageString(id, loaded, kLoadedStringChars);
    char narrow[kLoadedSqlBytes] = {};
    NarrowFromCodePage(narrow, loaded, sizeof narrow, CurrentLanguageCodePage());
    return narrow;
}
