// Registry.cpp - open keys and raw value reads over the text hives: each call reads the hive
// afresh, so a value always comes from the file as it is at that moment.
#include "platform/Registry.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "Hive.h"
#include "platform/CodePage.h"

struct platform::RegistryKeyRecord {
    RegistryRoot root;
    std::u16string path;
};

namespace platform {
namespace {

enum class TextForm { Narrow, Utf16 };

// The keys that are open. A key is looked up here before anything reads it, so that a key
// closed already (or never opened) is refused without its memory being touched.
class OpenKeys {
  public:
    void add(RegistryKey key) {
        std::lock_guard<std::mutex> hold(lock_);
        keys_.insert(key);
    }
    bool contains(RegistryKey key) {
        std::lock_guard<std::mutex> hold(lock_);
        return keys_.count(key) != 0;
    }
    // True when the key was open; it is not from here on.
    bool remove(RegistryKey key) {
        std::lock_guard<std::mutex> hold(lock_);
        return keys_.erase(key) != 0;
    }

  private:
    std::mutex lock_;
    std::unordered_set<RegistryKey> keys_;
};

// Never destroyed, so that a key closed during process exit is still recognised.
OpenKeys& openKeys() {
    static auto* keys = new OpenKeys();
    return *keys;
}

bool isOpen(RegistryKey key) {
    return key != nullptr && openKeys().contains(key);
}

std::u16string fromAnsi(const char* text) {
    return text ? narrowToWide(kAnsiCodePage, std::string(text)) : std::u16string();
}

std::u16string fromUtf16(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

RegistryStatus openKey(RegistryRoot root, std::u16string path, RegistryKey* key) {
    if (key == nullptr) return RegistryStatus::InvalidParameter;
    *key = nullptr;
    path = std::u16string(hive::trimKeyPath(path));
    RegistryStatus status = hive::Hive::read(root).findKey(path);
    if (status != RegistryStatus::Ok) return status;
    *key = new RegistryKeyRecord{root, std::move(path)};
    openKeys().add(*key);
    return RegistryStatus::Ok;
}

// The bytes a value reads as in the given form: string kinds with their terminator, unless the
// hive wrote their bytes out itself.
std::vector<uint8_t> valueData(const hive::Value& value, TextForm form) {
    if (value.raw) return value.bytes;
    if (value.type != kRegistryString && value.type != kRegistryExpandString) return value.bytes;
    if (form == TextForm::Narrow) {
        std::string narrow = wideToNarrow(kAnsiCodePage, value.text);
        return std::vector<uint8_t>(narrow.c_str(), narrow.c_str() + narrow.size() + 1);
    }
    const auto* units = reinterpret_cast<const uint8_t*>(value.text.c_str());
    return std::vector<uint8_t>(units, units + (value.text.size() + 1) * sizeof(char16_t));
}

RegistryStatus readValue(RegistryKey key, const std::u16string& name, TextForm form, uint32_t* type,
                         void* data, uint32_t* size) {
    if (!isOpen(key)) return RegistryStatus::InvalidHandle;
    if (data != nullptr && size == nullptr) return RegistryStatus::InvalidParameter;
    hive::Hive hive = hive::Hive::read(key->root);
    if (hive.findKey(key->path) == RegistryStatus::NotFound) return RegistryStatus::NotFound;
    const hive::Value* value = hive.findValue(key->path, name);
    if (value == nullptr) return RegistryStatus::NotFound;

    if (type != nullptr) *type = value->type;
    if (size == nullptr) return RegistryStatus::Ok;
    std::vector<uint8_t> bytes = valueData(*value, form);
    uint32_t needed = static_cast<uint32_t>(bytes.size());
    if (data == nullptr) {
        *size = needed;
        return RegistryStatus::Ok;
    }
    bool fits = *size >= needed;
    *size = needed;
    if (!fits) return RegistryStatus::MoreData;
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    return RegistryStatus::Ok;
}

}  // namespace

RegistryStatus openRegistryKey(RegistryRoot root, const char* path, RegistryKey* key) {
    return openKey(root, fromAnsi(path), key);
}

RegistryStatus openRegistryKey(RegistryRoot root, const char16_t* path, RegistryKey* key) {
    return openKey(root, fromUtf16(path), key);
}

RegistryStatus readRegistryValue(RegistryKey key, const char* name, uint32_t* type, void* data,
                                 uint32_t* size) {
    return readValue(key, fromAnsi(name), TextForm::Narrow, type, data, size);
}

RegistryStatus readRegistryValue(RegistryKey key, const char16_t* name, uint32_t* type, void* data,
                                 uint32_t* size) {
    return readValue(key, fromUtf16(name), TextForm::Utf16, type, data, size);
}

RegistryStatus closeRegistryKey(RegistryKey key) {
    if (key == nullptr || !openKeys().remove(key)) return RegistryStatus::InvalidHandle;
    delete key;
    return RegistryStatus::Ok;
}

}  // namespace platform
