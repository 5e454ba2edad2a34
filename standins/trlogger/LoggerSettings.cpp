// LoggerSettings.cpp - the settings read from the local machine's hive: the log file as UTF-16
// text (expanded when it is an expandable string), the level and the switch as dwords.
#include "LoggerSettings.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/Registry.h"
#include "trlogger/LogFileFormat.h"

namespace trlogger {
namespace {

// Reads the library's key under the local machine's root into a LoggerSettings, starting from the
// struct's defaults and replacing only what reads cleanly. The three values are read
// independently, so a bad one leaves the others in force. Text passes through readText, then
// expanded when its type asks for it, and ends as UTF-8. The key is held by OpenKey, which closes
// it on every way out.
struct KeyCloser {
    void operator()(platform::RegistryKeyRecord* key) const { platform::closeRegistryKey(key); }
};
using OpenKey = std::unique_ptr<platform::RegistryKeyRecord, KeyCloser>;

// A value counts only when it is stored as a dword and fills all four bytes; anything else is
// nullopt, so the caller's default stands.
std::optional<uint32_t> readDword(platform::RegistryKey key, const char16_t* name) {
    uint32_t type = 0;
    uint32_t value = 0;
    uint32_t size = sizeof value;
    if (platform::readRegistryValue(key, name, &type, &value, &size) !=
            platform::RegistryStatus::Ok ||
        type != platform::kRegistryDword || size != sizeof value)
        return std::nullopt;
    return value;
}

// A string value's text up to its terminator (a value written without one is taken whole).
std::optional<std::u16string> readText(platform::RegistryKey key, const char16_t* name,
                                       uint32_t& type) {
    uint32_t size = 0;
    // The first call passes no buffer: it yields the type, checked before anything is allocated,
    // and the size in bytes.
    if (platform::readRegistryValue(key, name, &type, nullptr, &size) !=
            platform::RegistryStatus::Ok ||
        (type != platform::kRegistryString && type != platform::kRegistryExpandString))
        return std::nullopt;
    // One spare zero unit ends a text stored without a terminator: 6 bytes give 3 + 1 units, and
    // the second call is told of only 6 bytes.
    std::vector<char16_t> units(size / sizeof(char16_t) + 1, u'\0');
    if (platform::readRegistryValue(key, name, &type, units.data(), &size) !=
        platform::RegistryStatus::Ok)
        return std::nullopt;
    return std::u16string(units.data());
}

std::u16string expanded(const std::u16string& text) {
    uint32_t needed = platform::expandEnvironmentStrings(text.c_str(), nullptr, 0);
    std::vector<char16_t> buffer(needed + 1, u'\0');
    platform::expandEnvironmentStrings(text.c_str(), buffer.data(),
                                       static_cast<uint32_t>(buffer.size()));
    return std::u16string(buffer.data());
}

std::string readLogFile(platform::RegistryKey key) {
    uint32_t type = 0;
    std::optional<std::u16string> text = readText(key, kLogFileValue, type);
    if (!text) return {};
    // Only an expandable string is expanded; in a plain string a percent sign stays literal.
    if (type == platform::kRegistryExpandString) text = expanded(*text);
    return platform::wideToNarrow(platform::kUtf8CodePage, *text);
}

}  // namespace

LoggerSettings readLoggerSettings() {
    LoggerSettings settings;
    platform::RegistryKey key = nullptr;
    if (platform::openRegistryKey(platform::RegistryRoot::LocalMachine, kSettingsKey, &key) !=
        platform::RegistryStatus::Ok)
        return settings;
    OpenKey open(key);
    settings.logFile = readLogFile(key);
    // The dword's bits are taken as signed, so 0xFFFFFFFF becomes level -1.
    if (std::optional<uint32_t> level = readDword(key, kLevelValue))
        settings.level = static_cast<int32_t>(*level);
    if (std::optional<uint32_t> assertions = readDword(key, kAssertionsValue))
        settings.assertions = *assertions != 0;
    return settings;
}

}  // namespace trlogger
