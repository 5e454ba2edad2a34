// LocaleTable.h - the constant tables behind the locale names: one row per language and per
// country code, and the index from a locale identifier's language and sublanguage to a row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace MorlibKQ500::internal {

// One code: a language (lower case) or a country of a language (upper case).
struct LocaleNameRow {
    char code[4];              // two ASCII letters and zero bytes
    uint16_t langId;           // what a name ending on this row maps to
    uint8_t firstCountryRow;   // this language's country rows; first > last when it has none
    uint8_t lastCountryRow;    //   (country rows: 1 and 0)
    uint16_t firstIndexEntry;  // this language's block in g_lcidIndexTable
    uint16_t indexEntryCount;
};

static_assert(sizeof(LocaleNameRow) == 12);
static_assert(offsetof(LocaleNameRow, langId) == 4);
static_assert(offsetof(LocaleNameRow, firstCountryRow) == 6);
static_assert(offsetof(LocaleNameRow, lastCountryRow) == 7);
static_assert(offsetof(LocaleNameRow, firstIndexEntry) == 8);
static_assert(offsetof(LocaleNameRow, indexEntryCount) == 10);

// Rows 0 to kLanguageRowCount - 1 are the languages in ascending byte order; the country rows
// follow, grouped by language in the order of the language rows, sorted within each group.
inline constexpr int kLanguageRowCount = 108;
inline constexpr int kLocaleRowCount = 254;
// Entries 0 to kPrimaryLanguageCount - 1 give the language row of a primary language id; the
// blocks follow, entry s of a block giving the row of sublanguage id s.
inline constexpr int kPrimaryLanguageCount = 120;
inline constexpr int kLcidIndexCount = 367;
inline constexpr int16_t kNoRow = -1;

extern const std::array<LocaleNameRow, kLocaleRowCount> g_localeNameTable;
extern const std::array<int16_t, kLcidIndexCount> g_lcidIndexTable;

}  // namespace MorlibKQ500::internal
