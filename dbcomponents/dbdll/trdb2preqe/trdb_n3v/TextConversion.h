// TextConversion.h - the driver interface's text between the host's UTF-16 and the legacy
// driver's narrow text, in a code page the caller took once at the start of its operation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "morlib/SWCharString.h"

// The narrow form of `text` in `codePage` (0: the ANSI code page), sized to the whole text; a
// character without a form there becomes '?'. None for a null text or a code page without a
// converter.
std::optional<std::string> NarrowText(const char16_t* text, uint32_t codePage);

// The UTF-16 form of narrow `text` in `codePage`, likewise; a byte that forms no character
// becomes '?'.
std::optional<std::u16string> WideText(const char* text, uint32_t codePage);

// WideText as a string of the support library; a null text, or one that does not convert, is
// empty.
MorlibKQ500::SWCharString WideString(const char* text, uint32_t codePage);
