// LocaleCodePages.h - the locale codes that select the code page of the driver interface's
// narrow text, in matching order, the lookup of a code among them, and the one-entry cache.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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

// The code page of the first row whose code occurs anywhere in `localeCode` with its letters a to
// z upper-cased (so EN_US finds "EN" and SPANISH finds "IS"); none for an empty code or when no
// row occurs in it. Allocates nothing, so it answers even when memory runs out.
std::optional<uint32_t> GetCodePagesForLocale(std::u16string_view localeCode);

// True when the two codes are equal once their letters a to z are upper-cased: the codes that
// the lookup cannot tell apart.
bool SameLocaleCode(std::u16string_view a, std::u16string_view b);
