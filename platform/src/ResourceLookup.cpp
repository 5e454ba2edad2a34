// ResourceLookup.cpp - finding strings, dialog templates and binary resources in a module's
// table, and loading a string into a caller's buffer.
#include <algorithm>

#include "BoundedText.h"
#include "platform/CRuntime.h"
#include "platform/Resources.h"

namespace platform {

namespace {

// Null counts as unusable too, which lets callers hand over the result of resourceTableOf without
// a check of their own.
bool usable(const ResourceTable* table) {
    return table != nullptr && table->magic == kResourceTableMagic && table->version == kResourceTableVersion;
}

bool sameNameIgnoringCase(const char* a, const char* b) { return crt::stricmp(a, b) == 0; }

// A type is either a name or a number, and the name decides when there is one. A resource that has
// a type name is never found by number, even if its typeNumber happens to be equal.
bool typeMatches(const BinaryResource& resource, ResourceType type) {
    if (type.name != nullptr) return resource.typeName != nullptr && sameNameIgnoringCase(resource.typeName, type.name);
    return resource.typeName == nullptr && resource.typeNumber == type.number;
}

}  // namespace

const ResourceString* findStringIn(const ResourceTable* table, uint32_t id) {
    if (!usable(table) || table->strings == nullptr) return nullptr;
    const ResourceString* begin = table->strings;
    const ResourceString* end = begin + table->stringCount;
    // The binary search needs the strings in ascending order of id; a table out of order would
    // lose entries. With ids 3, 7 and 9, a search for 8 stops at 9, whose id differs, so the
    // result is null; a search for 10 stops at the end, which must be ruled out before the id is
    // read.
    const ResourceString* found =
        std::lower_bound(begin, end, id, [](const ResourceString& s, uint32_t wanted) { return s.id < wanted; });
    return found != end && found->id == id ? found : nullptr;
}

const DialogTemplate* findDialogIn(const ResourceTable* table, const char* name) {
    if (!usable(table) || name == nullptr) return nullptr;
    // A plain scan, so dialogs may stand in any order; of names differing only in case, the first
    // wins.
    for (uint32_t i = 0; i < table->dialogCount; ++i)
        if (sameNameIgnoringCase(table->dialogs[i].name, name)) return &table->dialogs[i];
    return nullptr;
}

const BinaryResource* findBinaryIn(const ResourceTable* table, ResourceType type, uint32_t id) {
    if (!usable(table)) return nullptr;
    for (uint32_t i = 0; i < table->binaryCount; ++i)
        if (table->binaries[i].id == id && typeMatches(table->binaries[i], type)) return &table->binaries[i];
    return nullptr;
}

// A result of 0 does not tell a missing string from an empty one; findStringIn does.
size_t loadStringFrom(const ResourceTable* table, uint32_t id, char16_t* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    const ResourceString* found = findStringIn(table, id);
    if (found == nullptr) {
        buffer[0] = u'\0';
        return 0;
    }
    return detail::copyWideBounded(found->text, found->length, buffer, size);
}

}  // namespace platform
