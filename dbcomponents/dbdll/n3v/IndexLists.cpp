// IndexLists.cpp - the indexes offered for keyed reading: one single-field index for each field
// of a table's description that is not a long value; a stored procedure has none.
#include <cstdint>
#include <memory>

#include "LegacyHeap.h"
#include "olddb/FieldList.h"
#include "olddb/IndexList.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/TableHandle.h"

namespace {

void freeIndexList(IndexList* list) {
    if (list == nullptr) return;
    IndexDescription* entries = list->entries;
    if (entries != nullptr) {
        for (uint16_t i = 0; i < list->count; ++i) HeapRelease(entries[i].fieldNumbers);
        HeapRelease(entries);
    }
    HeapRelease(list);
}

struct IndexListDeleter {
    void operator()(IndexList* list) const { freeIndexList(list); }
};

// Long values cannot be keys.
bool indexable(const FieldDescription& field) {
    return !IsLongValueType(field.valueType);
}

}  // namespace

LegacyStatus DB_API SQLGetIndexList(TableHandle* table, FieldList* fields, IndexList** indexes,
                                    ErrorTextBuffer error) {
    (void)error;
    if (indexes == nullptr) return kLegacyBadArgument;
    *indexes = nullptr;
    if (table == nullptr) return kLegacyBadArgument;
    std::unique_ptr<IndexList, IndexListDeleter> list(HeapNew<IndexList>());
    if (list == nullptr) return kLegacyOutOfMemory;
    if (table->tableKind == kTableKindProcedure) {
        *indexes = list.release();
        return kLegacyOk;
    }
    if (fields == nullptr) return kLegacyBadArgument;

    const FieldDescription* described = fields->fields;
    const uint16_t fieldCount = fields->fieldCount;
    uint16_t usable = 0;
    for (uint16_t i = 0; i < fieldCount; ++i) usable += indexable(described[i]) ? 1 : 0;
    // The entries are made at once rather than grown by one for each field: the same list,
    // without copying it over again for every entry.
    if (usable > 0) {
        list->entries = HeapNewArray<IndexDescription>(usable);
        if (list->entries == nullptr) return kLegacyOutOfMemory;
    }
    IndexDescription* entries = list->entries;
    for (uint16_t i = 0; i < fieldCount; ++i) {
        if (!indexable(described[i])) continue;
        IndexDescription& entry = entries[list->count];
        entry.fieldNumbers = HeapNewArray<uint16_t>(1);
        if (entry.fieldNumbers == nullptr) return kLegacyOutOfMemory;
        entry.fieldNumbers[0] = i;
        list->count = static_cast<uint16_t>(list->count + 1);
    }
    *indexes = list.release();
    return kLegacyOk;
}

LegacyStatus DB_API SQLFreeIndexList(IndexList** indexes, ErrorTextBuffer error) {
    (void)error;
    if (indexes == nullptr) return kLegacyOk;
    freeIndexList(*indexes);
    *indexes = nullptr;
    return kLegacyOk;
}
