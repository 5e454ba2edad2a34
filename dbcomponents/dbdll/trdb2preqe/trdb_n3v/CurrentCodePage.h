// CurrentCodePage.h - the code page of every conversion between the host's UTF-16 and narrow
// text: the one of the process locale code that the host last gave, or the ANSI code page.
#pragma once

#include <cstdint>

// The current code page: that of the stored locale code (g_localeName), from the cache when the
// code equals the cached one without regard to case; 0, the ANSI code page, when no code is
// stored or no row of LocaleCodePages occurs in it (the cache then keeps its entry). Takes
// g_dbLock, which the calling thread may already hold.
uint32_t GetCurrentCodePage();

// Replaces the stored locale code by a copy of `localeCode` (null stores none) under g_dbLock:
// DbFetchDatabaseType's first step, and the unit tests' way to choose a code page. Not exported;
// when the copy cannot be allocated no code is stored.
void StoreLocaleCode(const char16_t* localeCode);
