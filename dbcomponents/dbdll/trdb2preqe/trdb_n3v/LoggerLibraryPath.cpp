// LoggerLibraryPath.cpp - the "CommonFiles" value of the product's key, read into a buffer of a
// path's size, joined with the library's file name. The value is a folder of this platform: one
// that does not end in a separator gets '/' before the file name.
#include "LoggerLibraryPath.h"

#include <cstdint>

#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace {

constexpr const char16_t* kProductKey =
    u"Software\\Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0\\Tarsel Zuzeriz\\";
constexpr const char16_t* kCommonFilesValue = u"CommonFiles";
constexpr const char16_t* kLoggerFile = u"trlogger.dll";

// A path's room in characters, its terminator included.
constexpr size_t kMaxPathChars = 260;

bool endsInSeparator(const std::u16string& folder) {
    return folder.back() == u'/' || folder.back() == u'\\';
}

// The folder text of the value: at most 259 characters and a terminator; empty when it is
// missing, not text, or longer.
std::u16string readCommonFiles(platform::RegistryKey key) {
    char16_t folder[kMaxPathChars] = {};
    uint32_t type = 0;
    uint32_t size = sizeof folder;
    if (platform::readRegistryValue(key, kCommonFilesValue, &type, folder, &size) !=
            platform::RegistryStatus::Ok ||
        !platform::isRegistryText(type))
        return {};
    // A value stored without its terminator is taken when there is room to add one.
    const size_t units = size / sizeof(char16_t);
    if (units == kMaxPathChars && folder[kMaxPathChars - 1] != u'\0') return {};
    return std::u16string(folder);
}

}  // namespace

std::string FindLoggerLibraryPath() {
    platform::RegistryKey key = nullptr;
    if (platform::openRegistryKey(platform::RegistryRoot::LocalMachine, kProductKey, &key) !=
        platform::RegistryStatus::Ok)
        return {};
    platform::ScopedRegistryKey open(key);
    std::u16string path = readCommonFiles(key);
    // An empty folder would make the file's bare name, found wherever a bare name is found.
    if (path.empty()) return {};
    if (!endsInSeparator(path)) path += u'/';
    path += kLoggerFile;
    // A longer path would be cut, and might name another file.
    if (path.size() >= kMaxPathChars) return {};
    return platform::wideToNarrow(platform::kUtf8CodePage, path);
}
