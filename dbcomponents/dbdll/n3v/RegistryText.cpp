// RegistryText.cpp - the registry reader over the platform's registry. A value is used as text
// only when it is of a string type and ends in a terminator inside the buffer, so neither a
// number nor raw bytes without a terminator are ever read past their end.
#include "RegistryText.h"

#include <string>

#include "platform/Registry.h"

namespace {

constexpr size_t kMaxKeyPathLength = 511;

// Reads the value under one root; false leaves the buffer empty.
bool readText(platform::RegistryRoot root, const std::string& keyPath, const char* valueName,
              char* buffer, uint32_t bufferSize) {
    buffer[0] = '\0';
    platform::RegistryKey key = nullptr;
    if (platform::openRegistryKey(root, keyPath.c_str(), &key) != platform::RegistryStatus::Ok)
        return false;
    platform::ScopedRegistryKey open(key);
    uint32_t type = 0;
    uint32_t size = bufferSize;
    if (platform::readRegistryValue(key, valueName, &type, buffer, &size) !=
            platform::RegistryStatus::Ok ||
        !platform::isRegistryText(type)) {
        buffer[0] = '\0';
        return false;
    }
    if (size > 0 && buffer[size - 1] == '\0') return true;
    if (size < bufferSize) {
        buffer[size] = '\0';
        return true;
    }
    buffer[0] = '\0';
    return false;
}

}  // namespace

int ReadRegistryString(const char* rootPath, const char* subKey, const char* valueName,
                       char* buffer, uint32_t bufferSize) {
    if (rootPath == nullptr || subKey == nullptr || valueName == nullptr || buffer == nullptr ||
        bufferSize == 0)
        return 0;
    const std::string keyPath = std::string(rootPath) + subKey;
    if (keyPath.size() > kMaxKeyPathLength) return 0;
    if (readText(platform::RegistryRoot::CurrentUser, keyPath, valueName, buffer, bufferSize))
        return 1;
    return readText(platform::RegistryRoot::LocalMachine, keyPath, valueName, buffer, bufferSize)
               ? 1
               : 0;
}
