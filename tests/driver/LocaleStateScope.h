// LocaleStateScope.h - no stored locale code and an empty code-page cache, as at load, from its
// construction and again at its end, so that no test sees another's code or cached code page.
#pragma once

#include "CurrentCodePage.h"
#include "LocaleCodePages.h"
#include "morlib/SWCharString.h"

class LocaleStateScope {
  public:
    LocaleStateScope() { reset(); }
    ~LocaleStateScope() { reset(); }
    LocaleStateScope(const LocaleStateScope&) = delete;
    LocaleStateScope& operator=(const LocaleStateScope&) = delete;

  private:
    static void reset() {
        StoreLocaleCode(nullptr);
        g_cachedLocale = MorlibKQ500::SWCharString();
        g_cachedCodePage = 0;
    }
};
