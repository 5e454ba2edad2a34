// LocaleCodePages.h - the locale codes that select the code page of the driver interface's
// narrow text, in matching order, and the one-entry cache of the last code looked up.
#pragma once

#include <array>
#include <cstdint>

#include "morlib/SWCharString.h"
#include "olddb/LocaleCodePageRows.h"

struct LocaleCodePage {
    MorlibKQ500::SWCharString code;
    uint32_t codePage;
};

using LocaleCodePageTable = std::array<LocaleCodePage, kLocaleCodePageRowCount>;

// The table from the shared rows, in their order.
LocaleCodePageTable BuildLocaleCodePages();

// Built first among the driver's ordered statics; read only.
extern const LocaleCodePageTable LocaleCodePages;
// The cache, under g_dbLock: the locale code last found (the empty string at load) and its code
// page (0 at load).
extern MorlibKQ500::SWCharString g_cachedLocale;
extern uint32_t g_cachedCodePage;
