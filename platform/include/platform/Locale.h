// Locale.h - the locale identifiers (Windows LCIDs) of the user and of the calling thread, and the
// abbreviated language name of a locale.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Abi.h"

namespace platform {

inline constexpr uint32_t kDefaultUserLocale = 1033;   // English (United States)
inline constexpr uint32_t kUserDefaultLocale = 0x400;  // names "the user's locale" in a call

// The user's locale: the test override (Overrides.h), else kDefaultUserLocale.
PLATFORM_API uint32_t userLocale();

// The calling thread's locale: the test override, else the user's locale.
PLATFORM_API uint32_t threadLocale();

// The abbreviated language name of the locale `lcid` (kUserDefaultLocale: the user's): the
// locale's two-letter language code and the first letter of its country, upper case ("ENU" for
// 1033, "DEA" for 3079, "EN" for the neutral 9). Empty for an identifier no locale has.
PLATFORM_API std::string abbreviatedLanguageName(uint32_t lcid);

}  // namespace platform
