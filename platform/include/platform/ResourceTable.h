// ResourceTable.h - the layout of a module's compiled resources (string table, dialog templates,
// typed binary resources) as the resource compiler writes them and the loader reads them.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// Every module with resources exports one ResourceTable under this name.
inline constexpr const char* kResourceTableSymbol = "N3VResourceTable";
inline constexpr uint32_t kResourceTableMagic = 0x5256334Eu;  // "N3VR" in memory order
inline constexpr uint32_t kResourceTableVersion = 1;

// String ids, like those of the original resource files, are 16-bit.
inline constexpr uint32_t kMaxResourceId = 0xFFFFu;

// One string: `length` UTF-16 units at `text`, which is also terminated. Sorted by id.
struct ResourceString {
    uint32_t id;
    uint32_t length;
    const char16_t* text;
};

enum class ControlKind : uint16_t {
    Label,
    GroupBox,
    Edit,
    ComboBox,
    ListBox,
    CheckBox,
    PushButton,
};

// One control of a dialog template, in dialog units. `style` holds the window and control style
// bits (WindowMessages.h), WS_CHILD included.
struct ControlTemplate {
    int32_t id;
    ControlKind kind;
    uint32_t style;
    const char16_t* text;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
};

// A dialog template, found by its name (compared without regard to ASCII case).
struct DialogTemplate {
    const char* name;
    const char16_t* caption;
    const char16_t* fontName;
    uint16_t fontPoints;
    uint32_t style;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    uint32_t controlCount;
    const ControlTemplate* controls;
};

// A binary resource of a numbered type (`typeName` null) or a named one (`typeNumber` 0, the
// name in capitals).
struct BinaryResource {
    uint32_t typeNumber;
    const char* typeName;
    uint32_t id;
    uint32_t size;
    const uint8_t* bytes;
};

struct ResourceTable {
    uint32_t magic;
    uint32_t version;
    uint32_t stringCount;
    const ResourceString* strings;
    uint32_t dialogCount;
    const DialogTemplate* dialogs;
    uint32_t binaryCount;
    const BinaryResource* binaries;
};

}  // namespace platform

// The table of the module that is being built (each module defines it once, through the resource
// compiler). Declared here so that a program can reach its own table without a module handle.
extern "C" DB_EXPORT const platform::ResourceTable N3VResourceTable;
