// Locale.cpp - the user and thread locale identifiers, their test overrides, and the abbreviated
// language name of a locale through ICU's table of identifiers.
#include "platform/Locale.h"

#include <unicode/uloc.h>

#include <atomic>
#include <cctype>

#include "platform/Overrides.h"

namespace platform {
namespace {

// Resolves a locale by falling through levels: thread override, user override, built-in default.
// Both overrides are process-wide atomics, so a thread override set on one thread is seen by every
// thread. The abbreviation takes an identifier through ICU's locale name to its letters.
constexpr uint32_t kNoOverride = 0;

std::atomic<uint32_t>& userLocaleOverride() {
    static std::atomic<uint32_t> lcid{kNoOverride};
    return lcid;
}

std::atomic<uint32_t>& threadLocaleOverride() {
    static std::atomic<uint32_t> lcid{kNoOverride};
    return lcid;
}

constexpr int32_t kLocaleNameCapacity = ULOC_FULLNAME_CAPACITY;

char upperAscii(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

uint32_t userLocale() {
    uint32_t lcid = userLocaleOverride().load();
    return lcid != kNoOverride ? lcid : kDefaultUserLocale;
}

// Falls back to userLocale(), so a user override shows here too while no thread override is set.
uint32_t threadLocale() {
    uint32_t lcid = threadLocaleOverride().load();
    return lcid != kNoOverride ? lcid : userLocale();
}

// Storing 0 removes the override, since 0 is the value that means none.
void setUserLocaleOverride(uint32_t lcid) {
    userLocaleOverride().store(lcid);
}

void setThreadLocaleOverride(uint32_t lcid) {
    threadLocaleOverride().store(lcid);
}

std::string abbreviatedLanguageName(uint32_t lcid) {
    if (lcid == kUserDefaultLocale) lcid = userLocale();
    char name[kLocaleNameCapacity];
    char language[ULOC_LANG_CAPACITY];
    char country[ULOC_COUNTRY_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_getLocaleForLCID(lcid, name, kLocaleNameCapacity, &status);
    // ICU reports a name that exactly fills the buffer as a mere warning and leaves it
    // unterminated, so the length is checked as well before the name is parsed.
    if (U_FAILURE(status) || length <= 0 || length >= kLocaleNameCapacity) return "";
    int32_t languageLength = uloc_getLanguage(name, language, ULOC_LANG_CAPACITY, &status);
    int32_t countryLength = uloc_getCountry(name, country, ULOC_COUNTRY_CAPACITY, &status);
    // ICU's own codes are two or three letters; "root" (LCID 0) is no language.
    if (U_FAILURE(status) || languageLength < 2 || languageLength > 3) return "";
    std::string abbreviation{upperAscii(language[0]), upperAscii(language[1])};
    // en_US gives "ENU"; a locale without a country keeps just the two language letters.
    if (countryLength > 0 && countryLength < ULOC_COUNTRY_CAPACITY)
        abbreviation += upperAscii(country[0]);
    return abbreviation;
}

}  // namespace platform
