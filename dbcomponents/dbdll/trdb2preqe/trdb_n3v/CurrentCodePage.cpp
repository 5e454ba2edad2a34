// CurrentCodePage.cpp - the process locale code's code page under g_dbLock, through the one-entry
// cache, and the replacement of the stored code.
#include "CurrentCodePage.h"

#include <new>

#include "DriverState.h"
#include "HostMemory.h"
#include "LocaleCodePages.h"
#include "platform/CodePage.h"

uint32_t GetCurrentCodePage() {
    platform::CriticalSectionGuard hold(g_dbLock);
    if (g_localeName == nullptr) return platform::kAnsiCodePage;
    // The usual call: the same code as last time, one comparison.
    const std::u16string_view code(g_localeName);
    if (SameLocaleCode(code, {g_cachedLocale.c_str(), g_cachedLocale.getLength()}))
        return g_cachedCodePage;

    const std::optional<uint32_t> found = GetCodePagesForLocale(code);
    if (!found) return platform::kAnsiCodePage;
    try {
        // The code first: when its copy cannot be had, the old entry stays whole.
        g_cachedLocale = MorlibKQ500::SWCharString(g_localeName);
        g_cachedCodePage = *found;
    } catch (const std::bad_alloc&) {
        // Without memory for the cache the code page is still right; the next call looks again.
    }
    return *found;
}

void StoreLocaleCode(const char16_t* localeCode) {
    platform::CriticalSectionGuard hold(g_dbLock);
    hostFree(g_localeName);
    g_localeName = DupWideString(localeCode);
}
