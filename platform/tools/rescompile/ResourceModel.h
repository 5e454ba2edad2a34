// ResourceModel.h - what the resource compiler reads from resource text files: strings by id,
// dialog templates by name and typed binary resources, before they are written out as a table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ResourceTable.h"

namespace rescompile {

struct ControlEntry {
    int32_t id = 0;
    platform::ControlKind kind = platform::ControlKind::Label;
    uint32_t style = 0;
    std::u16string text;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};

struct DialogEntry {
    std::string name;
    std::u16string caption;
    std::u16string fontName;
    uint16_t fontPoints = 0;
    uint32_t style = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::vector<ControlEntry> controls;
};

struct BinaryEntry {
    uint32_t typeNumber = 0;  // 0 for a named type
    std::string typeName;     // empty for a numbered type
    uint32_t id = 0;
    std::vector<uint8_t> bytes;
};

// Everything one module carries. Strings are kept ordered by id, as the table stores them.
struct ResourceSet {
    std::map<uint32_t, std::u16string> strings;
    std::vector<DialogEntry> dialogs;
    std::vector<BinaryEntry> binaries;
};

}  // namespace rescompile
