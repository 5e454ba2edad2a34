// Locale.h - the locale identifiers (Windows LCIDs) of the user and of the calling thread.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

inline constexpr uint32_t kDefaultUserLocale = 1033;  // English (United States)

// The user's locale: the test override (Overrides.h), else kDefaultUserLocale.
PLATFORM_API uint32_t userLocale();

// The calling thread's locale: the test override, else the user's locale.
PLATFORM_API uint32_t threadLocale();

}  // namespace platform
