// Resources.h - a module's strings, dialog templates and typed binary resources, found in the
// table the module exports (ResourceTable.h) and loaded the way the system's resource loader
// answers: cut to the caller's buffer, terminated, the count returned, 0 when missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Abi.h"
#include "platform/Module.h"
#include "platform/ResourceTable.h"

namespace platform {

// The type of a binary resource: a number, or a name compared without regard to ASCII case.
struct ResourceType {
    uint32_t number = 0;
    const char* name = nullptr;

    static constexpr ResourceType numbered(uint32_t number) { return ResourceType{number, nullptr}; }
    static constexpr ResourceType named(const char* name) { return ResourceType{0, name}; }
};

// The numbered type of HTML texts.
inline constexpr uint32_t kHtmlResourceType = 23;

// --- Lookups in a table (null tables find nothing) ---

PLATFORM_API const ResourceString* findStringIn(const ResourceTable* table, uint32_t id);
PLATFORM_API const DialogTemplate* findDialogIn(const ResourceTable* table, const char* name);
PLATFORM_API const BinaryResource* findBinaryIn(const ResourceTable* table, ResourceType type, uint32_t id);

// String `id` into `buffer` (room for `size` units, terminator included): at most size - 1
// units, never half a surrogate pair, always terminated when size > 0. Answers the units
// written without the terminator; 0 when the string is missing (buffer[0] cleared), the buffer
// null, or size 0. The whole text without copying is findStringIn's.
PLATFORM_API size_t loadStringFrom(const ResourceTable* table, uint32_t id, char16_t* buffer, size_t size);

// The same as narrow text in the platform's ANSI code page (what does not convert is '?'): at
// most size - 1 bytes, cut between whole characters; answers the bytes written.
PLATFORM_API size_t loadStringFrom(const ResourceTable* table, uint32_t id, char* buffer, size_t size);

// --- Lookups in a module ---
// A module is the handle of a library loaded through loadLibrary, or of the module that holds
// an address (moduleOfAddress); null means the program itself.

// The table the module exports, or null when it exports none (or something that is not one).
PLATFORM_API const ResourceTable* resourceTableOf(ModuleHandle module);

PLATFORM_API size_t loadString(ModuleHandle module, uint32_t id, char16_t* buffer, size_t size);
PLATFORM_API size_t loadString(ModuleHandle module, uint32_t id, char* buffer, size_t size);

// The whole string, read-only, for as long as the module stays loaded; null when missing.
// `length` (may be null) receives its length in units.
PLATFORM_API const char16_t* findString(ModuleHandle module, uint32_t id, size_t* length);

PLATFORM_API const DialogTemplate* findDialog(ModuleHandle module, const char* name);
PLATFORM_API const BinaryResource* findBinary(ModuleHandle module, ResourceType type, uint32_t id);

}  // namespace platform
