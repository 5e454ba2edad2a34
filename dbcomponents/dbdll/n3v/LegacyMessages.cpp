// LegacyMessages.cpp - the calling thread's language turned into the module its strings come from
// and the code page its narrow texts are written in.
#include "LegacyMessages.h"

#include <algorithm>

#include "LanguageModule.h"
#include "LanguageStore.h"
#include "LocaleCodePage.h"
#include "platform/Resources.h"

uint32_t CurrentLanguageCodePage() {
    return GetCodePageForLocaleCode(g_languageStore.GetLanguage().text);
}

size_t LoadLanguageString(uint32_t id, char16_t* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    return platform::loadString(CurrentLanguageModule(), id, buffer,
                                std::min(size, kLoadedStringChars));
}
