// HostText.h - the host's texts: its command line and output are UTF-8, the driver's UTF-16.
#pragma once

#include <string>

#include "platform/CodePage.h"

namespace host {

inline std::u16string utf16(const std::string& text) {
    return platform::narrowToWide(platform::kUtf8CodePage, text);
}

inline std::string utf8(const char16_t* text) {
    return text != nullptr ? platform::wideToNarrow(platform::kUtf8CodePage, text) : std::string();
}

}  // namespace host
