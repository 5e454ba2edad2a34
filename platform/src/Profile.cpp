// Profile.cpp - win.ini profile values read from the current user's hive, cut to the caller's
// buffer the way the profile reader of the original system cuts them.
#include "platform/Profile.h"

#include <optional>
#include <string>
#include <vector>

#include "BoundedText.h"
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

}  // namespace

uint32_t readProfileString(const char* section, const char* key, const char* defaultText,
                           char* buffer, uint32_t size) {
    if (buffer == nullptr || size == 0) return 0;
    std::optional<std::u16string> value = readProfileValue(section, key);
    const std::u16string text = value ? *value : defaultValue(defaultText);
    return static_cast<uint32_t>(
        detail::copyNarrowBounded(kAnsiCodePage, text.data(), text.size(), buffer, size));
}

}  // namespace platform
