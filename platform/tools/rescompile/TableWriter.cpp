// TableWriter.cpp - the generated C++ of a module's resources: every text once as a terminated
// UTF-16 array, the controls of each dialog, the binary bytes, and the exported table.
#include "TableWriter.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace rescompile {

namespace {

// Writes a ResourceSet as C++ source that defines one exported table. The strings, dialogs and
// binaries are first written into a buffer, and on the way each text they use is given an array
// name by a shared TextPool. Only then is the pool complete, so its arrays go to the output ahead
// of the buffered text that refers to them. Rows are written as positional initializers, so the
// order of the values must match the fields of the structs in ResourceTable.h.
const char* kindName(platform::ControlKind kind) {
    using platform::ControlKind;
    switch (kind) {
        case ControlKind::Label: return "Label";
        case ControlKind::GroupBox: return "GroupBox";
        case ControlKind::Edit: return "Edit";
        case ControlKind::ComboBox: return "ComboBox";
        case ControlKind::ListBox: return "ListBox";
        case ControlKind::CheckBox: return "CheckBox";
        case ControlKind::PushButton: return "PushButton";
    }
    return "Label";
}

// The longest result, such as "0x50000000u", takes 11 characters and a terminator, which fits the
// buffer. The u suffix makes the generated literal unsigned.
std::string hex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08Xu", value);
    return buffer;
}

// Narrow names (dialog names, type names) are plain ASCII words, checked by the reader.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Every distinct text becomes one array kTextN; the writer hands out the names.
class TextPool {
public:
    // Returns the name of a text and adds the text on first use. The returned reference stays
    // valid while more texts are added, because std::map does not move its elements.
    const std::string& nameOf(const std::u16string& text) {
        auto found = names_.find(text);
        if (found != names_.end()) return found->second;
        // The number is the pool size before the insertion: the first new text becomes kText0, the
        // next one kText1, and a repeated text keeps the name it has.
        std::string name = "kText" + std::to_string(names_.size());
        return names_.emplace(text, name).first->second;
    }

    // Arrays come out in the map's order of texts, not by number, so kText1 may stand before
    // kText0.
    void write(std::ostream& out) const {
        for (const auto& [text, name] : names_) {
            out << "const char16_t " << name << "[] = {";
            // Units are written as decimal numbers, which avoids any escaping or source encoding
            // question: "Hi" becomes {72, 105, 0}. An empty text still gives a valid array with
            // just the terminator.
            for (char16_t unit : text) out << static_cast<unsigned>(unit) << ", ";
            out << "0};\n";
        }
    }

private:
    std::map<std::u16string, std::string> names_;
};

// The map yields the rows in ascending order of id. The length written beside each text counts
// UTF-16 units without the terminator.
void writeStrings(const ResourceSet& set, TextPool& pool, std::ostream& out) {
    if (set.strings.empty()) return;
    out << "const ResourceString kStrings[] = {\n";
    for (const auto& [id, text] : set.strings)
        out << "    {" << id << "u, " << text.size() << "u, " << pool.nameOf(text) << "},\n";
    out << "};\n\n";
}

void writeDialogs(const ResourceSet& set, TextPool& pool, std::ostream& out) {
    for (size_t d = 0; d < set.dialogs.size(); ++d) {
        const DialogEntry& dialog = set.dialogs[d];
        // C++ has no empty arrays, so a dialog without controls gets none and its row below says
        // nullptr. The array names use the dialog's index, not a running count, so both loops
        // agree on them even when some are skipped.
        if (dialog.controls.empty()) continue;
        out << "const ControlTemplate kControls" << d << "[] = {\n";
        for (const auto& c : dialog.controls)
            out << "    {" << c.id << ", ControlKind::" << kindName(c.kind) << ", " << hex(c.style) << ", "
                << pool.nameOf(c.text) << ", " << c.x << ", " << c.y << ", " << c.width << ", " << c.height
                << "},\n";
        out << "};\n\n";
    }
    if (set.dialogs.empty()) return;
    // Follows the control arrays because its rows point to them. A dialog without a font still
    // refers to a text, the empty one, with a size of 0.
    out << "const DialogTemplate kDialogs[] = {\n";
    for (size_t d = 0; d < set.dialogs.size(); ++d) {
        const DialogEntry& dialog = set.dialogs[d];
        out << "    {" << quoted(dialog.name) << ", " << pool.nameOf(dialog.caption) << ", "
            << pool.nameOf(dialog.fontName) << ", " << dialog.fontPoints << ", " << hex(dialog.style) << ", "
            << dialog.x << ", " << dialog.y << ", " << dialog.width << ", " << dialog.height << ", "
            << dialog.controls.size() << "u, "
            << (dialog.controls.empty() ? std::string("nullptr") : "kControls" + std::to_string(d)) << "},\n";
    }
    out << "};\n\n";
}

void writeBinaries(const ResourceSet& set, std::ostream& out) {
    for (size_t b = 0; b < set.binaries.size(); ++b) {
        out << "const uint8_t kBytes" << b << "[] = {";
        // The cast is needed because a stream would print a uint8_t as a character.
        for (uint8_t byte : set.binaries[b].bytes) out << static_cast<unsigned>(byte) << ", ";
        out << "0};\n";  // a spare zero keeps the array non-empty and text resources terminated
    }
    if (set.binaries.empty()) return;
    out << "\nconst BinaryResource kBinaries[] = {\n";
    for (size_t b = 0; b < set.binaries.size(); ++b) {
        // The size counts the resource's own bytes and leaves out the spare zero. A named type is
        // written with number 0 and its name, a numbered type with its number and nullptr.
        const BinaryEntry& entry = set.binaries[b];
        out << "    {" << entry.typeNumber << "u, "
            << (entry.typeName.empty() ? std::string("nullptr") : quoted(entry.typeName)) << ", " << entry.id
            << "u, " << entry.bytes.size() << "u, kBytes" << b << "},\n";
    }
    out << "};\n\n";
}

// Must be given the same emptiness test by which the writers skip an array; otherwise the table
// would name an array that was not generated.
std::string arrayOrNull(bool empty, const char* name) { return empty ? "nullptr" : name; }

}  // namespace

// Write errors are not reported here; they stay in the state of the stream, which the caller
// checks after closing it.
void writeTable(const ResourceSet& set, const std::vector<std::string>& sources, std::ostream& out) {
    TextPool pool;
    std::ostringstream body;
    writeStrings(set, pool, body);
    writeDialogs(set, pool, body);
    writeBinaries(set, body);

    out << "// Resources of this module, written by the resource compiler from:\n";
    for (const auto& source : sources) out << "//   " << source << "\n";
    out << "#include \"platform/ResourceTable.h\"\n\n"
        << "namespace {\n\nusing namespace platform;\n\n";
    // Has to come after the three writers, which fill the pool, and before the body, whose rows
    // use the array names.
    pool.write(out);
    out << "\n" << body.str() << "}  // namespace\n\n";
    // The table stands outside the unnamed namespace and has C linkage, so it is exported under
    // its plain name, while the arrays it points to stay private to the generated file.
    out << "extern \"C\" DB_EXPORT const platform::ResourceTable N3VResourceTable = {\n"
        << "    platform::kResourceTableMagic, platform::kResourceTableVersion,\n"
        << "    " << set.strings.size() << "u, " << arrayOrNull(set.strings.empty(), "kStrings") << ",\n"
        << "    " << set.dialogs.size() << "u, " << arrayOrNull(set.dialogs.empty(), "kDialogs") << ",\n"
        << "    " << set.binaries.size() << "u, " << arrayOrNull(set.binaries.empty(), "kBinaries") << ",\n"
        << "};\n";
}

}  // namespace rescompile
