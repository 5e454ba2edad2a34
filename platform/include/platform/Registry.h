// Registry.h - the registry as the system reads it: keys under the current-user and local-machine
// roots, each root a read-only text hive that is read anew on every call. Nothing writes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Abi.h"

namespace platform {

// The hive files, one per root:
// - current user: $N3V_REGISTRY_USER, else $XDG_CONFIG_HOME/tarsel-zuzeriz/registry, else
//   $HOME/.config/tarsel-zuzeriz/registry;
// - local machine: $N3V_REGISTRY_MACHINE, else /etc/tarsel-zuzeriz/registry.
// A missing or unreadable file is an empty hive, and so is a path that names no regular file (a
// folder, a FIFO, a device: never opened, so nothing blocks) or a file larger than 16 MiB; why
// such a file is not read is said on the error stream. The file is UTF-8, one item a line:
//   [Key\Path]                  the key whose values follow (its parents exist with it)
//   [Key\Path] denied           a key that refuses to be opened
//   "Value"="text"              string (the text runs to the last quote of the line, as written)
//   "Value"=expand:"%HOME%/x"   expandable string, given back unexpanded
//   "Value"=dword:0000000a      32-bit number in hexadecimal, 1 to 8 digits
//   "Value"=hex:59,45,53        binary: raw bytes, given back as they stand (no terminator)
//   "Value"=hex(1):59,45,53     raw bytes of the type in parentheses (hexadecimal), given back
//                               as they stand in both forms: a string without its terminator
// Lines of any other shape are ignored, and so are the values that follow a malformed key line.
// Key paths and value names match without regard to case; trailing backslashes of a key path
// are ignored; a key named twice gathers the values of both, the later of two equal names wins.
enum class RegistryRoot : uint32_t { CurrentUser, LocalMachine };

// Answers of the registry calls, with the numbers Windows gives them.
enum class RegistryStatus : uint32_t {
    Ok = 0,
    NotFound = 2,
    AccessDenied = 5,
    InvalidHandle = 6,
    InvalidParameter = 87,
    MoreData = 234,
};

// Value types, numbered as Windows numbers them.
inline constexpr uint32_t kRegistryString = 1;
inline constexpr uint32_t kRegistryExpandString = 2;
inline constexpr uint32_t kRegistryBinary = 3;
inline constexpr uint32_t kRegistryDword = 4;

// An open key: a root and a path, checked when opened; its values are looked up at each read.
struct RegistryKeyRecord;
using RegistryKey = RegistryKeyRecord*;

// Opens `path` (backslash-separated) under `root` and stores the key in `*key`. A null or empty
// path opens the root itself, which always exists. Answers Ok, NotFound, AccessDenied for a
// denied key, or InvalidParameter for a null `key`; `*key` is null on every failure. The narrow
// form takes text in the ANSI code page, the other UTF-16.
PLATFORM_API RegistryStatus openRegistryKey(RegistryRoot root, const char* path, RegistryKey* key);
PLATFORM_API RegistryStatus openRegistryKey(RegistryRoot root, const char16_t* path,
                                            RegistryKey* key);

// Reads a value of an open key (a null name is the empty name), as Windows gives it:
// - `*type` gets the value's type when `type` is not null (also when the answer is MoreData);
// - the data is raw: string kinds with their terminator, in the ANSI code page for the narrow
//   form and in UTF-16 for the other; a dword as 4 little-endian bytes; binary bytes as written;
// - with a null `data`, `*size` gets the size in bytes and the answer is Ok; with a `*size` too
//   small the answer is MoreData, `*size` gets the size needed and nothing is written; otherwise
//   the data is copied and `*size` gets its size. A null `size` with data is InvalidParameter;
//   with neither only the type is asked for.
// Answers NotFound for a missing value (or a key that has left the hive since it was opened) and
// InvalidHandle for a key that is not open.
PLATFORM_API RegistryStatus readRegistryValue(RegistryKey key, const char* name, uint32_t* type,
                                              void* data, uint32_t* size);
PLATFORM_API RegistryStatus readRegistryValue(RegistryKey key, const char16_t* name, uint32_t* type,
                                              void* data, uint32_t* size);

// Closes an open key; InvalidHandle for one that is not open (never opened, or closed already:
// such a key is recognised without its memory being read).
PLATFORM_API RegistryStatus closeRegistryKey(RegistryKey key);

// An open key closed at the end of its owner's scope.
struct RegistryKeyCloser {
    void operator()(RegistryKey key) const { closeRegistryKey(key); }
};
using ScopedRegistryKey = std::unique_ptr<RegistryKeyRecord, RegistryKeyCloser>;

// True for the two value types that hold text.
inline bool isRegistryText(uint32_t type) {
    return type == kRegistryString || type == kRegistryExpandString;
}

}  // namespace platform
