// TextConversion.cpp - whole texts through the legacy driver's two code-page conversions: the
// platform answers the size the text needs (terminator included), the conversion fills it.
#include "TextConversion.h"

#include "n3v/CodePageText.h"
#include "platform/CodePage.h"

// The size query covers the text and its terminator.
using platform::kWithTerminator;

std::optional<std::string> NarrowText(const char16_t* text, uint32_t codePage) {
    if (text == nullptr) return std::nullopt;
    const size_t bytes = platform::wideToNarrow(codePage, text, kWithTerminator, nullptr, 0);
    if (bytes == 0) return std::nullopt;
    std::string narrow(bytes, '\0');
    if (NarrowFromCodePage(narrow.data(), text, bytes, codePage) == nullptr) return std::nullopt;
    narrow.resize(bytes - 1);
    return narrow;
}

std::optional<std::u16string> WideText(const char* text, uint32_t codePage) {
    if (text == nullptr) return std::nullopt;
    const size_t units = platform::narrowToWide(codePage, text, kWithTerminator, nullptr, 0);
    if (units == 0) return std::nullopt;
    std::u16string wide(units, u'\0');
    if (WideFromCodePage(wide.data(), text, units, codePage) == nullptr) return std::nullopt;
    wide.resize(units - 1);
    return wide;
}

MorlibKQ500::SWCharString WideString(const char* text, uint32_t codePage) {
    const std::optional<std::u16string> wide = WideText(text, codePage);
    return wide ? MorlibKQ500::SWCharString(wide->c_str()) : MorlibKQ500::SWCharString();
}
