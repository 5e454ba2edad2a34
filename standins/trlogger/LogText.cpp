// LogText.cpp - argument texts converted to UTF-8 through the platform's code pages, so that a
// record reads the same whatever the caller's narrow code page was.
#include "LogText.h"

#include "platform/CodePage.h"
#include "trlogger/LogFileFormat.h"

namespace trlogger {

std::string fieldOfNarrow(const char* text) {
    if (text == nullptr) return kNullText;
    return fieldOfWide(platform::narrowToWide(platform::kAnsiCodePage, std::string(text)));
}

std::string fieldOfWide(const char16_t* text) {
    if (text == nullptr) return kNullText;
    return fieldOfWide(std::u16string(text));
}

std::string fieldOfWide(const std::u16string& text) {
    return platform::wideToNarrow(platform::kUtf8CodePage, text);
}

std::string fieldOfNumber(int32_t number) {
    return std::to_string(number);
}

std::string fieldOfWord(uint32_t word) {
    constexpr const char* kDigits = "0123456789abcdef";
    std::string field = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) field += kDigits[(word >> shift) & 0xF];
    return field;
}

}  // namespace trlogger
