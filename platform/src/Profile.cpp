// Profile.cpp - win.ini profile values read from the current user's hive, cut to the caller's
// buffer the way the profile reader of the original system cuts them.
#include "platform/Profile.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <unicode/utf16.h>

#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace platform {
namespace {

constexpr char16_t kProfileKeyPrefix[] = u"win.ini\\";

std::u16string fromAnsi(const char* text) {
    return narrowToWide(kAnsiCodePage, std::string(text));
}

// The text of a string value of the user's profile key, or nothing.
std::optional<std::u16string> readProfileValue(const char* section, const char* key) {
    if (section == nullptr || key == nullptr) return std::nullopt;
    std::u16string path = kProfileKeyPrefix + fromAnsi(section);
    std::u16string name = fromAnsi(key);
    RegistryKey profileKey = nullptr;
    if (openRegistryKey(RegistryRoot::CurrentUser, path.c_str(), &profileKey) != RegistryStatus::Ok)
        return std::nullopt;

    uint32_t type = 0, size = 0;
    std::optional<std::u16string> text;
    if (readRegistryValue(profileKey, name.c_str(), &type, nullptr, &size) == RegistryStatus::Ok &&
        (type == kRegistryString || type == kRegistryExpandString)) {
        std::vector<char16_t> units(size / sizeof(char16_t) + 1, u'\0');
        if (readRegistryValue(profileKey, name.c_str(), &type, units.data(), &size) ==
            RegistryStatus::Ok)
            text = std::u16string(units.data());
    }
    closeRegistryKey(profileKey);
    return text;
}

std::u16string defaultValue(const char* defaultText) {
    if (defaultText == nullptr) return {};
    std::u16string text = fromAnsi(defaultText);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

// Writes as many whole characters of `text` as fit in `size` - 1 bytes of the ANSI code page,
// then the terminator; answers the bytes written before it.
uint32_t copyCutToFit(const std::u16string& text, char* buffer, uint32_t size) {
    uint32_t written = 0;
    size_t next = 0;
    while (next < text.size()) {
        size_t start = next;
        U16_FWD_1(text.data(), next, text.size());
        std::string character = wideToNarrow(kAnsiCodePage, text.substr(start, next - start));
        if (written + character.size() > size - 1) break;
        std::memcpy(buffer + written, character.data(), character.size());
        written += static_cast<uint32_t>(character.size());
    }
    buffer[written] = '\0';
    return written;
}

}  // namespace

uint32_t readProfileString(const char* section, const char* key, const char* defaultText,
                           char* buffer, uint32_t size) {
    if (buffer == nullptr || size == 0) return 0;
    std::optional<std::u16string> value = readProfileValue(section, key);
    return copyCutToFit(value ? *value : defaultValue(defaultText), buffer, size);
}

}  // namespace platform
