// LocaleNames.cpp - locale names to identifiers by a two-level search of the code rows, and
// identifiers to language codes and locale names through the identifier index.
#include "morlib/LocaleNames.h"

#include <cstring>

#include "LocaleTable.h"
#include "TextConversion.h"
#include "morlib/CharClass.h"
#include "morlib/SMBChar.h"
#include "morlib/StringCase.h"
#include "platform/Locale.h"

namespace MorlibKQ500 {
namespace {

using internal::g_lcidIndexTable;
using internal::g_localeNameTable;
using internal::kNoRow;

constexpr uint32_t kChineseSimplified = 2052;
constexpr uint32_t kChineseTraditional = 1028;
constexpr uint32_t kPrimaryChinese = 4;
constexpr uint32_t kPrimaryNorwegian = 20;
constexpr uint32_t kSublanguageNynorsk = 2;
constexpr uint32_t kSublanguageBokmal = 1;
constexpr int kCodeLength = 2;
constexpr const char* kNameStops = ",;=[]";
constexpr const char* kFallbackLanguage = "en";
constexpr const char* kFallbackLocaleName = "en-US";

uint32_t primaryIdOf(uint32_t lcid) {
    return lcid & 0x3FF;
}

uint32_t sublanguageIdOf(uint32_t lcid) {
    return (lcid >> 10) & 0x3F;
}

uint32_t resolveUserDefault(uint32_t lcid) {
    return lcid == kUserDefaultLcid ? platform::userLocale() : lcid;
}

// Binary search of rows `low` to `high` for `key` by collation; kNoRow when it is not there or
// the bounds are not rows.
int findLocaleRow(int low, int high, const SAnsiString& key) {
    if (low < 0 || high < 0 || high >= internal::kLocaleRowCount || low > high) return kNoRow;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        int order = key.collate(SAnsiString(g_localeNameTable[middle].code));
        if (order == 0) return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return kNoRow;
}

// The row a name ends on: its language code, then a country code of that language after a
// separator. Codes are found when their second character is read; the search then narrows to the
// language's country rows.
int parseLocaleName(const SAnsiString& name) {
    SAnsiString collected;
    int collectedChars = 0;
    bool country = false;
    int low = 0;
    int high = internal::kLanguageRowCount - 1;
    int found = kNoRow;
    for (const char* at = name.c_str(); *at != 0;) {
        SMBChar character(at);
        uint32_t bytes = character.getByteCount();
        char16_t unit = internal::wideCharAt(at);
        bool alphanumeric = IsAlphaChar(unit) || IsDigitChar(unit);
        if (alphanumeric) {
            char cased[SMBChar::kMaxBytes + 1] = {};
            std::memcpy(cased, character.getBytes(), bytes);
            uint32_t casedBytes = bytes;
            bool changed = country ? MakeUpperCaseChar(cased, SMBChar::kMaxBytes, casedBytes)
                                   : MakeLowerCaseChar(cased, SMBChar::kMaxBytes, casedBytes);
            collected.append(cased, changed ? casedBytes : bytes);
            if (++collectedChars == kCodeLength) {
                int row = findLocaleRow(low, high, collected);
                if (row == kNoRow) break;
                found = row;
                low = g_localeNameTable[row].firstCountryRow;
                high = g_localeNameTable[row].lastCountryRow;
                if (low > high) break;
            }
        } else {
            if (collectedChars < kCodeLength) break;
            if (std::strchr(kNameStops, *at) != nullptr) break;
            collected.makeEmpty();
            collectedChars = 0;
            country = true;
        }
        at += bytes;
    }
    return found;
}

// The language row of a primary language id, kNoRow when it has none.
int languageRow(uint32_t primaryId) {
    if (primaryId >= static_cast<uint32_t>(internal::kPrimaryLanguageCount)) return kNoRow;
    return g_lcidIndexTable[primaryId];
}

// The row of a sublanguage id in the block of a language row, kNoRow when it has none.
int countryRow(int languageRow, uint32_t sublanguageId) {
    const internal::LocaleNameRow& language = g_localeNameTable[languageRow];
    if (sublanguageId >= language.indexEntryCount) return kNoRow;
    return g_lcidIndexTable[language.firstIndexEntry + sublanguageId];
}

bool startsLowerCase(const internal::LocaleNameRow& row) {
    return row.code[0] >= 'a' && row.code[0] <= 'z';
}

}  // namespace

uint32_t localeNameToLcid(const SAnsiString& name) {
    int row = parseLocaleName(name);
    if (row != kNoRow) return g_localeNameTable[row].langId;
    if (name.compareNoCase(SAnsiString("chs")) == 0) return kChineseSimplified;
    if (name.compareNoCase(SAnsiString("cht")) == 0) return kChineseTraditional;
    return kUserDefaultLcid;
}

SAnsiString lcidToLanguage(uint32_t lcid) {
    lcid = resolveUserDefault(lcid);
    uint32_t primary = primaryIdOf(lcid);
    uint32_t sublanguage = sublanguageIdOf(lcid);
    if (primary == kPrimaryChinese) {
        bool traditional = sublanguage == 1 || sublanguage == 3 || sublanguage == 5;
        return SAnsiString(traditional ? "zh_TW" : "zh_CN");
    }
    if (primary == kPrimaryNorwegian)
        return SAnsiString(sublanguage == kSublanguageNynorsk ? "nn" : "nb");
    int row = languageRow(primary);
    if (row != kNoRow) return SAnsiString(g_localeNameTable[row].code);
    std::string abbreviation = platform::abbreviatedLanguageName(platform::kUserDefaultLocale);
    if (abbreviation.empty()) return SAnsiString(kFallbackLanguage);
    return SAnsiString(abbreviation.c_str(), static_cast<uint32_t>(abbreviation.size()))
        .left(kCodeLength);
}

SAnsiString lcidToLocaleName(uint32_t lcid, uint8_t underscoreForm) {
    lcid = resolveUserDefault(lcid);
    uint32_t primary = primaryIdOf(lcid);
    uint32_t sublanguage = sublanguageIdOf(lcid);
    if (primary == kPrimaryNorwegian)
        return SAnsiString(sublanguage == kSublanguageBokmal ? "nb_NO" : "nn_NO");
    int language = languageRow(primary);
    if (language == kNoRow) return SAnsiString(kFallbackLocaleName);
    SAnsiString name(g_localeNameTable[language].code);
    int country = countryRow(language, sublanguage);
    if (underscoreForm == 0) {
        if (country == kNoRow) return name;
        const internal::LocaleNameRow& row = g_localeNameTable[country];
        if (startsLowerCase(row)) return SAnsiString(row.code);
        return name + SAnsiString("-") + SAnsiString(row.code);
    }
    if (country != kNoRow && !startsLowerCase(g_localeNameTable[country]))
        return name + SAnsiString("_") + SAnsiString(g_localeNameTable[country].code);
    // A lower-case row replaces the name, which is then repeated in upper case.
    const char* code = g_localeNameTable[country != kNoRow ? country : language].code;
    char upper[sizeof g_localeNameTable[0].code] = {};
    std::memcpy(upper, code, sizeof upper);
    MakeUpperCase(upper, sizeof upper);
    return SAnsiString(code) + SAnsiString("_") + SAnsiString(upper);
}

}  // namespace MorlibKQ500
