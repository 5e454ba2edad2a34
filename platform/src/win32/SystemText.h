// SystemText.h - the texts the Windows backends trade with the system: narrow text in the ANSI
// code page, as the system's own narrow calls read it, to and from UTF-16, and error texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

std::wstring widenSystemText(std::string_view text);
std::string narrowSystemText(std::wstring_view text);

// The system's own words for an error code, without the line break it ends them with.
std::string systemErrorText(uint32_t code);

}  // namespace platform::detail
