// LocaleTable.cpp - the locale-name rows and the identifier index, built at compile time from
// the lists of language codes, country codes and primary language ids below.
#include "LocaleTable.h"

namespace MorlibKQ500::internal {
namespace {

// One language row before the table is built. Its position in kLanguages is its row number in
// g_localeNameTable, so inserting a code shifts the number of each row after it.
struct LanguageCode {
    char code[3];
    // What localeNameToLcid answers for the bare language name. Mostly a plain primary id (0x7 for
    // "de"), but some entries carry a sublanguage as well, such as 0x41A for "hr", so code that
    // needs the primary id has to mask it.
    uint16_t langId;
};

// One country row before the table is built. Its row number is kLanguageRowCount plus its position
// in kCountries.
struct CountryCode {
    // Ties the row to its language by spelling, not by number, and has to match a code in
    // kLanguages exactly.
    char language[3];
    char code[3];
    // Full identifier, with the sublanguage above the low ten bits: 0x807 is sublanguage 2 of
    // primary id 7. "KP" (0x12) has sublanguage 0, which blockEntry gives to the language row, so
    // that row is found by name only.
    uint16_t langId;
};

// In ascending byte order; this order is the order of the language rows.
constexpr LanguageCode kLanguages[] = {
    {"af", 0x36},  {"am", 0x5E}, {"ar", 0x1},   {"as", 0x4D}, {"az", 0x2C},  {"be", 0x23},
    {"bg", 0x2},   {"bn", 0x45}, {"bo", 0x51},  {"ca", 0x3},  {"cs", 0x5},   {"cy", 0x52},
    {"da", 0x6},   {"de", 0x7},  {"el", 0x8},   {"en", 0x9},  {"es", 0xA},   {"et", 0x25},
    {"eu", 0x2D},  {"fa", 0x29}, {"fi", 0xB},   {"fo", 0x38}, {"fr", 0xC},   {"fy", 0x62},
    {"ga", 0x83C}, {"gd", 0x3C}, {"gl", 0x56},  {"gn", 0x74}, {"gu", 0x47},  {"ha", 0x68},
    {"he", 0xD},   {"hi", 0x39}, {"hr", 0x41A}, {"hu", 0xE},  {"hy", 0x2B},  {"id", 0x21},
    {"in", 0x421}, {"is", 0xF},  {"it", 0x10},  {"iu", 0x5D}, {"iw", 0x40D}, {"ja", 0x11},
    {"ji", 0x3D},  {"jp", 0x11}, {"ka", 0x37},  {"kk", 0x3F}, {"km", 0x53},  {"kn", 0x4B},
    {"ko", 0x12},  {"ks", 0x60}, {"ky", 0x40},  {"la", 0x76}, {"lo", 0x54},  {"lt", 0x27},
    {"lv", 0x26},  {"mk", 0x2F}, {"ml", 0x4C},  {"mn", 0x50}, {"mr", 0x4E},  {"ms", 0x3E},
    {"mt", 0x3A},  {"my", 0x55}, {"nb", 0x414}, {"ne", 0x61}, {"nl", 0x13},  {"nn", 0x814},
    {"no", 0x14},  {"om", 0x72}, {"or", 0x48},  {"pa", 0x46}, {"pl", 0x15},  {"ps", 0x63},
    {"pt", 0x16},  {"rm", 0x17}, {"ro", 0x18},  {"ru", 0x19}, {"sa", 0x4F},  {"sb", 0x2E},
    {"sd", 0x59},  {"si", 0x5B}, {"sk", 0x1B},  {"sl", 0x24}, {"so", 0x77},  {"sq", 0x1C},
    {"sr", 0x1A},  {"sv", 0x1D}, {"sw", 0x41},  {"sx", 0x30}, {"ta", 0x49},  {"te", 0x4A},
    {"tg", 0x28},  {"th", 0x1E}, {"ti", 0x73},  {"tk", 0x42}, {"tl", 0x64},  {"tn", 0x32},
    {"tr", 0x1F},  {"ts", 0x31}, {"tt", 0x44},  {"uk", 0x22}, {"ur", 0x20},  {"uz", 0x43},
    {"vi", 0x2A},  {"xh", 0x34}, {"yi", 0x3D},  {"yo", 0x6A}, {"zh", 0x4},   {"zu", 0x35},
};

// Grouped by language in the order of kLanguages, sorted within each group.
constexpr CountryCode kCountries[] = {
    {"af", "ZA", 0x436},  {"am", "ET", 0x45E},  {"ar", "AE", 0x3801}, {"ar", "BH", 0x3C01},
    {"ar", "DZ", 0x1401}, {"ar", "EG", 0xC01},  {"ar", "IQ", 0x801},  {"ar", "JO", 0x2C01},
    {"ar", "KW", 0x3401}, {"ar", "LB", 0x3001}, {"ar", "LY", 0x1001}, {"ar", "MA", 0x1801},
    {"ar", "OM", 0x2001}, {"ar", "QA", 0x4001}, {"ar", "SA", 0x401},  {"ar", "SY", 0x2801},
    {"ar", "TN", 0x1C01}, {"ar", "YE", 0x2401}, {"az", "AZ", 0x42C},  {"be", "BY", 0x423},
    {"bg", "BG", 0x402},  {"bn", "IN", 0x445},  {"ca", "ES", 0x403},  {"cs", "CZ", 0x405},
    {"cy", "GB", 0x452},  {"da", "DK", 0x406},  {"de", "AT", 0xC07},  {"de", "CH", 0x807},
    {"de", "DE", 0x407},  {"de", "LI", 0x1407}, {"de", "LU", 0x1007}, {"el", "GR", 0x408},
    {"en", "AU", 0xC09},  {"en", "BZ", 0x2809}, {"en", "CA", 0x1009}, {"en", "GB", 0x809},
    {"en", "IE", 0x1809}, {"en", "JM", 0x2009}, {"en", "NZ", 0x1409}, {"en", "PH", 0x3409},
    {"en", "TT", 0x2C09}, {"en", "US", 0x409},  {"en", "VI", 0x2409}, {"en", "ZA", 0x1C09},
    {"en", "ZW", 0x3009}, {"es", "AR", 0x2C0A}, {"es", "BO", 0x400A}, {"es", "CL", 0x340A},
    {"es", "CO", 0x240A}, {"es", "CR", 0x140A}, {"es", "DO", 0x1C0A}, {"es", "EC", 0x300A},
    {"es", "ES", 0x40A},  {"es", "GT", 0x100A}, {"es", "HN", 0x480A}, {"es", "MX", 0x80A},
    {"es", "NI", 0x4C0A}, {"es", "PA", 0x180A}, {"es", "PE", 0x280A}, {"es", "PR", 0x500A},
    {"es", "PY", 0x3C0A}, {"es", "SV", 0x440A}, {"es", "UY", 0x380A}, {"es", "VE", 0x200A},
    {"es", "es", 0xC0A},  // after the group, outside its range: reached through the index only
    {"et", "EE", 0x425},  {"eu", "ES", 0x42D},  {"fa", "IR", 0x429},  {"fi", "FI", 0x40B},
    {"fo", "FO", 0x438},  {"fr", "BE", 0x80C},  {"fr", "CA", 0xC0C},  {"fr", "CH", 0x100C},
    {"fr", "FR", 0x40C},  {"fr", "LU", 0x140C}, {"fr", "MC", 0x180C}, {"fy", "NL", 0x462},
    {"gl", "ES", 0x456},  {"gu", "IN", 0x447},  {"he", "IL", 0x40D},  {"hi", "IN", 0x439},
    {"hu", "HU", 0x40E},  {"hy", "AM", 0x42B},  {"id", "ID", 0x421},  {"is", "IS", 0x40F},
    {"it", "CH", 0x810},  {"it", "IT", 0x410},  {"iu", "CA", 0x45D},  {"ja", "JP", 0x411},
    {"ka", "GE", 0x437},  {"kk", "KZ", 0x43F},  {"km", "CB", 0x453},  {"kn", "IN", 0x44B},
    {"ko", "KP", 0x12},   {"ko", "KR", 0x412},  {"lo", "LA", 0x454},  {"lt", "LT", 0x427},
    {"lv", "LG", 0x426},  {"mk", "MK", 0x42F},  {"ml", "IN", 0x44C},  {"mn", "MG", 0x450},
    {"mr", "IN", 0x44E},  {"ms", "MY", 0x43E},  {"mt", "MT", 0x43A},  {"my", "BM", 0x455},
    {"nb", "NO", 0x414},  {"ne", "NP", 0x461},  {"nl", "BE", 0x813},  {"nl", "NL", 0x413},
    {"nn", "NO", 0x814},  {"or", "IN", 0x448},  {"pa", "IN", 0x446},  {"pl", "PL", 0x415},
    {"pt", "BR", 0x416},  {"pt", "PT", 0x816},  {"ro", "MO", 0x818},  {"ro", "RO", 0x418},
    {"ru", "MO", 0x819},  {"ru", "RU", 0x419},  {"sb", "DE", 0x42E},  {"si", "LK", 0x45B},
    {"sk", "SK", 0x41B},  {"sl", "SI", 0x424},  {"sq", "AL", 0x41C},  {"sr", "BA", 0x181A},
    {"sr", "CS", 0x81A},  {"sr", "SP", 0xC1A},  {"sv", "FI", 0x81D},  {"sv", "SE", 0x41D},
    {"ta", "IN", 0x449},  {"te", "IN", 0x44A},  {"th", "TH", 0x41E},  {"tk", "TM", 0x442},
    {"tl", "PH", 0x464},  {"tn", "ZA", 0x432},  {"tr", "TR", 0x41F},  {"uk", "UA", 0x422},
    {"uz", "UZ", 0x443},  {"vi", "VN", 0x42A},  {"xh", "ZA", 0x434},  {"zh", "CN", 0x804},
    {"zh", "HK", 0xC04},  {"zh", "MO", 0x1404}, {"zh", "SG", 0x1004}, {"zh", "TW", 0x404},
    {"zu", "ZA", 0x435},
};

// The language of each primary language id; null where there is none.
constexpr const char* kPrimaryLanguages[kPrimaryLanguageCount] = {
    nullptr, "ar", "bg", "ca", "zh", "cs", "da",    "de", "el", "en", "es", "fi", "fr", "he", "hu",
    "is",    "it", "ja", "ko", "nl", "nb", "pl",    "pt", "rm", "ro", "ru", "sr", "sk", "sq", "sv",
    "th",    "tr", "ur", "id", "uk", "be", "sl",    "et", "lv", "lt", "tg", "fa", "vi", "hy", "az",
    "eu",    "sb", "mk", "sx", "ts", "tn", nullptr, "xh", "zu", "af", "ka", "fo", "hi", "mt", "ga",
    "ga",    "ji", "ms", "kk", "ky", "sw", "tk",    "uz", "tt", "bn", "pa", "gu", "or", "ta", "te",
    "kn",    "ml", "as", "mr", "sa", "mn", "bo",    "cy", "km", "lo", "my", "gl", "sd", "sd", "sd",
    "si",    "si", "iu", "iu", "am", "ks", "ks",    "ne", "fy", "ps", "tl", "ha", "ha", "ha", "ha",
    "yo",    "yo", "om", "om", "om", "om", "om",    "om", "om", "om", "ti", "gn", "la", "la", "so",
};

// parseLocaleName starts its binary search with kLanguageRowCount - 1 as the upper bound, so the
// constant has to follow the list whenever a code is added or removed.
static_assert(std::size(kLanguages) == kLanguageRowCount);
// 108 languages and 146 countries make 254 rows. The country ranges are stored as uint8_t, so a
// row number above 255 would be cut off by the casts in buildRows without a compile error.
static_assert(kLanguageRowCount + std::size(kCountries) == kLocaleRowCount);

constexpr int kPrimaryIdBits = 10;
constexpr uint16_t kPrimaryIdMask = 0x3FF;

// Compares two letters, case included. That keeps the extra row "es" apart from Spain's "ES"
// within the same language.
constexpr bool sameCode(const char* a, const char* b) {
    return a[0] == b[0] && a[1] == b[1];
}

// Decides which rows belong to the country range that a name search uses. With the lower-case row
// let in, the Spanish range would end on an entry that breaks its ascending order.
constexpr bool isCountryOf(const CountryCode& country, const LanguageCode& language) {
    return sameCode(country.language, language.code) && country.code[0] >= 'A' &&
           country.code[0] <= 'Z';  // the lower-case extra row is not
}

// Turns a code into its table row by a linear scan, which costs nothing at run time because the
// tables are built by the compiler.
constexpr int languageRow(const char* code) {
    for (int row = 0; row < kLanguageRowCount; ++row)
        if (sameCode(kLanguages[row].code, code)) return row;
    return kNoRow;
}

// Matches the country letters exactly and accepts lower-case rows too, unlike isCountryOf;
// blockEntry relies on this to find the extra "es" row.
constexpr int countryRow(const char* language, const char* code) {
    for (int i = 0; i < static_cast<int>(std::size(kCountries)); ++i)
        if (sameCode(kCountries[i].language, language) && sameCode(kCountries[i].code, code))
            return kLanguageRowCount + i;
    return kNoRow;
}

// True when some primary id leads to this language. Codes such as "jp" or "iw" fail here: they can
// be parsed from a name, but no identifier turns back into them, so they need no index block.
constexpr bool isReachedFromIndex(const LanguageCode& language) {
    for (const char* code : kPrimaryLanguages)
        if (code != nullptr && sameCode(code, language.code)) return true;
    return false;
}

// 1 + the highest sublanguage id among the language's country rows (the extra "es" row counted).
constexpr int blockLength(const LanguageCode& language) {
    // Stays 0 for a language without country rows, which gives a block of one entry for the
    // language itself. German reaches 5 with "LI" (0x1407), so its block has six entries.
    int highest = 0;
    for (const CountryCode& country : kCountries) {
        int sublanguage = country.langId >> kPrimaryIdBits;
        if (sameCode(country.language, language.code) && sublanguage > highest)
            highest = sublanguage;
    }
    return 1 + highest;
}

// The row for sublanguage `sublanguage` of the language of row `row`: the language row itself for
// 0, else its country row of the LANGID (sublanguage, its primary id). Spanish, sublanguage 3, is
// the extra "es" row; the Serbian block holds Croatian at 1 and Serbian itself at 4 and 5.
constexpr int blockEntry(int row, int sublanguage) {
    const LanguageCode& language = kLanguages[row];
    if (sublanguage == 0) return row;
    // Has to come before the general search, where isCountryOf turns the lower-case row away and
    // sublanguage 3 would end as kNoRow.
    if (sameCode(language.code, "es") && sublanguage == 3) return countryRow("es", "es");
    // Sublanguages 1, 4 and 5 have no Serbian country row, yet they lie inside the block because
    // "BA" (0x181A) stretches it to sublanguage 6. The values 2, 3 and 6 go on to the general
    // search.
    if (sameCode(language.code, "sr")) {
        if (sublanguage == 1) return languageRow("hr");
        if (sublanguage == 4 || sublanguage == 5) return row;
    }
    // Rebuilds the identifier to look for. For "de" and sublanguage 3 it is 3 << 10 | 7 = 0xC07,
    // the "AT" row. The mask keeps a sublanguage already present in the language's own langId out
    // of the result.
    auto langId =
        static_cast<uint16_t>((sublanguage << kPrimaryIdBits) | (language.langId & kPrimaryIdMask));
    for (int i = 0; i < static_cast<int>(std::size(kCountries)); ++i)
        if (isCountryOf(kCountries[i], language) && kCountries[i].langId == langId)
            return kLanguageRowCount + i;
    // A gap in the block. lcidToLocaleName then answers the language code without a country in its
    // hyphen form.
    return kNoRow;
}

// Fills the language rows first, then the country rows, and hands out index blocks on the way. The
// rows start zeroed, so the bytes after the two letters end each code.
constexpr std::array<LocaleNameRow, kLocaleRowCount> buildRows() {
    std::array<LocaleNameRow, kLocaleRowCount> rows{};
    // Blocks begin right after the entries for the primary ids. buildIndex starts at the same
    // place and has to advance in the same steps, or firstIndexEntry would point into another
    // language's block.
    int nextEntry = kPrimaryLanguageCount;
    for (int row = 0; row < kLanguageRowCount; ++row) {
        const LanguageCode& language = kLanguages[row];
        LocaleNameRow& out = rows[row];
        out.code[0] = language.code[0];
        out.code[1] = language.code[1];
        out.langId = language.langId;
        // First above last means an empty range, which parseLocaleName takes as the sign that no
        // country can follow.
        out.firstCountryRow = 1;
        out.lastCountryRow = 0;
        for (int i = 0; i < static_cast<int>(std::size(kCountries)); ++i) {
            if (!isCountryOf(kCountries[i], language)) continue;
            // Only the first match finds the range still empty and sets its start; each match
            // moves the end. "ar" thus gets rows 110 to 125. The range is right only while a
            // language's countries stand together in kCountries.
            if (out.firstCountryRow > out.lastCountryRow)
                out.firstCountryRow = static_cast<uint8_t>(kLanguageRowCount + i);
            out.lastCountryRow = static_cast<uint8_t>(kLanguageRowCount + i);
        }
        // Such a row keeps an entry count of 0 and takes no space. The same test has to stand in
        // buildIndex and usedIndexEntries.
        if (!isReachedFromIndex(language)) continue;
        out.firstIndexEntry = static_cast<uint16_t>(nextEntry);
        out.indexEntryCount = static_cast<uint16_t>(blockLength(language));
        nextEntry += out.indexEntryCount;
    }
    for (int i = 0; i < static_cast<int>(std::size(kCountries)); ++i) {
        LocaleNameRow& out = rows[kLanguageRowCount + i];
        out.code[0] = kCountries[i].code[0];
        out.code[1] = kCountries[i].code[1];
        out.langId = kCountries[i].langId;
        out.firstCountryRow = 1;  // no further level
        out.lastCountryRow = 0;
    }
    return rows;
}

// Lays out two levels: primary id to language row, then one block per language from sublanguage to
// row. For 0x807, entry 7 gives row 13 ("de"), whose block holds 13, 136, 135, 134, 138, 137;
// entry 2 is row 135, "CH".
constexpr std::array<int16_t, kLcidIndexCount> buildIndex() {
    std::array<int16_t, kLcidIndexCount> index{};
    for (int primary = 0; primary < kPrimaryLanguageCount; ++primary) {
        const char* code = kPrimaryLanguages[primary];
        // Several ids may share a language, as three do for "sd"; they then lead to the same row
        // and the same block.
        index[primary] = static_cast<int16_t>(code != nullptr ? languageRow(code) : kNoRow);
    }
    int nextEntry = kPrimaryLanguageCount;
    for (int row = 0; row < kLanguageRowCount; ++row) {
        if (!isReachedFromIndex(kLanguages[row])) continue;
        int length = blockLength(kLanguages[row]);
        for (int sublanguage = 0; sublanguage < length; ++sublanguage)
            index[nextEntry + sublanguage] = static_cast<int16_t>(blockEntry(row, sublanguage));
        nextEntry += length;
    }
    return index;
}

constexpr int usedIndexEntries() {
    int used = kPrimaryLanguageCount;
    for (const LanguageCode& language : kLanguages)
        if (isReachedFromIndex(language)) used += blockLength(language);
    return used;
}

// Equality matters in both directions: too small a table would not hold the blocks, and a spare
// entry would stay 0, which is the valid row of "af" and not kNoRow.
static_assert(usedIndexEntries() == kLcidIndexCount);

}  // namespace

// Being constexpr, the builders run during compilation, so an index past the end of either array
// stops the build.
constexpr std::array<LocaleNameRow, kLocaleRowCount> g_localeNameTable = buildRows();
constexpr std::array<int16_t, kLcidIndexCount> g_lcidIndexTable = buildIndex();

}  // namespace MorlibKQ500::internal
