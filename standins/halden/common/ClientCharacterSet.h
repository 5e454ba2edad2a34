// ClientCharacterSet.h - the character set a client of these libraries sends and receives texts
// in: the code page the environment setting HALDEN_CLIENT_CHARSET names, else the platform's ANSI
// code page, as the client's system would choose it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/CodePage.h"
#include "values/CharacterSet.h"

namespace halden {

inline constexpr const char* kClientCharacterSetVariable = "HALDEN_CLIENT_CHARSET";

inline int32_t clientCharacterSet() {
    if (const char* setting = std::getenv(kClientCharacterSetVariable)) {
        char* end = nullptr;
        long codePage = std::strtol(setting, &end, 10);
        if (end != setting && *end == '\0' && codePage > 0 && codePage <= 65535 &&
            isKnownCharacterSet(static_cast<int32_t>(codePage)))
            return static_cast<int32_t>(codePage);
    }
    return static_cast<int32_t>(platform::ansiCodePage());
}

}  // namespace halden
