// Hive.h - the text hive behind one registry root: where its file lies, and its keys and values
// as the file holds them now (a hive is read whenever it is asked for and never kept).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace platform::hive {

struct Value {
    std::u16string name;
    uint32_t type = 0;
    std::u16string text;         // the string kinds, without terminator
    std::vector<uint8_t> bytes;  // a dword (4 little-endian bytes), binary and raw values
    bool raw = false;            // written as bytes of a stated type: given back as they stand
};

struct Key {
    std::u16string path;  // without trailing backslashes
    bool denied = false;
    std::vector<Value> values;
};

class Hive {
  public:
    // The hive of a root as its file holds it at this moment; a missing file is an empty hive.
    static Hive read(RegistryRoot root);
    static Hive parse(std::string_view fileText);

    // Ok when the key (or a key below it) is named, AccessDenied when it is named as denied,
    // NotFound otherwise. The empty path is the root, which always exists.
    RegistryStatus findKey(std::u16string_view path) const;

    // The value as the last line naming it under the key gives it, or null.
    const Value* findValue(std::u16string_view path, std::u16string_view name) const;

  private:
    std::vector<Key> keys_;
};

// The file that holds a root's hive (empty when there is none to name).
std::string hiveFilePath(RegistryRoot root);

// A key path as it is compared: without trailing backslashes.
std::u16string_view trimKeyPath(std::u16string_view path);

// Equal without regard to case, as registry names compare.
bool sameName(std::u16string_view a, std::u16string_view b);

}  // namespace platform::hive
