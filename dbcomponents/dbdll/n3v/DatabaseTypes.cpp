// DatabaseTypes.cpp - the one database type of the legacy driver, named in the calling thread's
// language, handed out as a heap block the caller gives back through SQLFreeDatabaseTypes.
#include <cstring>

#include "LegacyHeap.h"
#include "LegacyMessages.h"
#include "WaitCursor.h"
#include "olddb/LegacyEntryPoints.h"

namespace {

// The name when the language's module has no text for it.
constexpr char16_t kBuiltInDatabaseTypeName[] = u"Halden Server";
static_assert(sizeof kBuiltInDatabaseTypeName <= kDatabaseTypeNameChars * sizeof(char16_t));

}  // namespace

LegacyStatus DB_API SQLGetDatabaseTypes(char16_t** names, uint32_t maximum, uint16_t* count,
                                        char* narrow, ErrorTextBuffer error) {
    (void)maximum;
    (void)narrow;
    (void)error;
    WaitCursor wait;
    char16_t name[kDatabaseTypeNameChars] = {};
    if (LoadLanguageString(kStringDatabaseTypeName, name, kDatabaseTypeNameChars) == 0)
        std::memcpy(name, kBuiltInDatabaseTypeName, sizeof kBuiltInDatabaseTypeName);

    // Without a place for the name there is nothing to hand out.
    if (names == nullptr) {
        if (count != nullptr) *count = 0;
        return kLegacyBadArgument;
    }
    names[0] = static_cast<char16_t*>(HeapAllocate(sizeof name));
    if (names[0] == nullptr) {
        if (count != nullptr) *count = 0;
        return kLegacyOutOfMemory;
    }
    std::memcpy(names[0], name, sizeof name);
    if (count != nullptr) *count = 1;
    return kLegacyOk;
}

LegacyStatus DB_API SQLFreeDatabaseTypes(char16_t** names, uint16_t count, ErrorTextBuffer error) {
    (void)error;
    if (names == nullptr) return kLegacyOk;
    for (uint16_t i = 0; i < count; ++i) {
        HeapRelease(names[i]);
        names[i] = nullptr;
    }
    return kLegacyOk;
}
