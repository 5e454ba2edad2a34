// LegacyQueryRecords.cpp - allocation and release of the legacy query records: item arrays,
// counted entry arrays of the sort and group lists, links, clause additions, selection trees.
#include "LegacyQueryRecords.h"

#include <cstring>
#include <new>

#include "ConvertShared.h"
#include "trdb_n3v/TypedValue.h"

namespace {

// The length of a counted entry array lies in the word before its first entry, so that its
// release does not depend on a count the list may have shrunk since.
constexpr size_t kCountWordBytes = sizeof(uint32_t);

// Null stands both for a count of 0 and for a failed allocation; callers tell the two apart by the
// count they asked for.
template <typename Entry>
Entry* newCountedArray(uint16_t count) {
    if (count == 0) return nullptr;
    // One block holds the length word and the entries behind it, so the pointer handed out lies 4
    // bytes past the one hostAlloc gave.
    auto* block = static_cast<uint8_t*>(hostAlloc(kCountWordBytes + count * sizeof(Entry)));
    if (block == nullptr) return nullptr;
    const uint32_t length = count;
    std::memcpy(block, &length, sizeof length);
    auto* entries = reinterpret_cast<Entry*>(block + kCountWordBytes);
    // The block is raw memory. Without the defaults, the release would read text pointers that
    // were never set.
    for (uint16_t i = 0; i < count; ++i) new (entries + i) Entry{};
    return entries;
}

// Sort and group entries alike own their two texts.
template <typename Entry>
void deleteCountedArray(Entry* entries) {
    if (entries == nullptr) return;
    // Steps back to the start of the block, which is the address hostFree must get. Only pointers
    // made by newCountedArray may come here, as others have no length word before them.
    uint8_t* block = reinterpret_cast<uint8_t*>(entries) - kCountWordBytes;
    uint32_t length = 0;
    std::memcpy(&length, block, sizeof length);
    for (uint32_t i = 0; i < length; ++i) {
        hostFree(entries[i].fieldName);
        hostFree(entries[i].tableAlias);
    }
    hostFree(block);
}

// A list of `count` new records, all or nothing.
template <typename Record>
LegacyStatus allocRecords(Record*** array, const int32_t* count) {
    if (*count < 1) return kLegacyOk;
    LegacyStatus status = AllocPointerArray(array, count);
    if (status != kLegacyOk) return status;
    for (int32_t i = 0; i < *count; ++i) {
        (*array)[i] = NewRecordWithDefaults<Record>();
        if ((*array)[i] != nullptr) continue;
        // Passes the full count, including the slots after i that have no record yet, and so
        // counts on AllocPointerArray having left them null.
        FreeItemArray(*array, count);
        *array = nullptr;
        return kConvertOutOfMemory;
    }
    return kLegacyOk;
}

// Bound values are single blocks, except the kinds whose value holds a resource of its own.
void freeLegacyValue(void* value, uint16_t valueType) {
    if (valueType == kDbTypeBlob || valueType == kDbTypeInterface)
        FreeTypedValue(value, valueType);
    else
        hostFree(value);
}

// The clause with its texts freed and cleared (the record is packed: no pointer into it).
ClauseAddition releasedTexts(ClauseAddition clause) {
    // Works on a copy, so the caller must store the result back; otherwise its own record would
    // keep pointers to freed texts.
    hostFree(clause.before);
    hostFree(clause.after);
    clause.before = nullptr;
    clause.after = nullptr;
    return clause;
}

}  // namespace

LegacyStatus AllocSummaryItems(SummaryItem*** array, const int32_t* count) {
    return allocRecords(array, count);
}

LegacyStatus AllocExpressionItems(ExpressionItem*** array, const int32_t* count) {
    return allocRecords(array, count);
}

SortList* NewSortList(uint16_t count) {
    SortList* list = NewRecordWithDefaults<SortList>();
    if (list == nullptr) return nullptr;
    list->entries = newCountedArray<SortEntry>(count);
    // A null array is a failure only if entries were wanted. A list of 0 entries is valid and has
    // a null array.
    if (list->entries == nullptr && count > 0) {
        hostFree(list);
        return nullptr;
    }
    list->count = count;
    return list;
}

void DeleteSortList(SortList* list) {
    if (list == nullptr) return;
    deleteCountedArray(list->entries);
    hostFree(list);
}

GroupList* NewGroupList(uint16_t count) {
    GroupList* list = NewRecordWithDefaults<GroupList>();
    if (list == nullptr) return nullptr;
    // A new list goes through the same replacement as a used one, which counts on its default
    // entries pointer being null.
    if (!ReplaceGroupEntries(*list, count)) {
        hostFree(list);
        return nullptr;
    }
    return list;
}

void DeleteGroupList(GroupList* list) {
    if (list == nullptr) return;
    deleteCountedArray(list->entries);
    hostFree(list);
}

// The old entries and their texts are gone before the new ones are allocated, so a failure cannot
// bring them back. Pointers into the old array must not be used after the call.
bool ReplaceGroupEntries(GroupList& list, uint16_t count) {
    deleteCountedArray(list.entries);
    list.entries = newCountedArray<GroupEntry>(count);
    const bool made = list.entries != nullptr || count == 0;
    // Keeps count and array in step: after a failure the list reads as empty, not as `count`
    // entries behind a null pointer.
    list.count = made ? count : 0;
    return made;
}

void DestroySelectionItem(SelectionItem* item) {
    if (item == nullptr) return;
    hostFree(item->tableAlias);
    hostFree(item->fieldName);
    SelectionRange* ranges = item->ranges;
    // The item's one value type decides how the bounds of all its ranges are released, so it must
    // still be the type they were made with.
    for (uint16_t i = 0; ranges != nullptr && i < item->rangeCount; ++i) {
        void* lower = ranges[i].lower;
        void* upper = ranges[i].upper;
        freeLegacyValue(lower, item->valueType);
        // A range for a single value may point both bounds at one block, and a second free of it
        // would corrupt the heap.
        if (upper != lower) freeLegacyValue(upper, item->valueType);
    }
    hostFree(ranges);
    hostFree(item);
}

// Takes the array by value: the caller's pointer still holds the old address afterwards.
void FreePointerArray(SelectionItem** array, const int32_t* count) {
    if (array == nullptr) return;
    for (int32_t i = 0; i < *count; ++i) DestroySelectionItem(array[i]);
    hostFree(array);
}

void FreeNameRecordArray(ExpressionItem** array, const int32_t* count) {
    if (array == nullptr) return;
    // The texts go first, because FreeItemArray knows nothing of them and frees just the records
    // and the array.
    for (int32_t i = 0; i < *count; ++i) {
        if (array[i] == nullptr) continue;
        hostFree(array[i]->name);
        hostFree(array[i]->sqlText);
    }
    FreeItemArray(array, count);
}

// The field lists a link points at are left alone: the links borrow the descriptions given to the
// conversion.
void FreeLinkArray(LinkRecord*** array, uint32_t count) {
    if (*array == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) hostFree((*array)[i]);
    hostFree(*array);
    *array = nullptr;
}

void FreeSummaryItems(SummaryItem*** array, uint32_t count) {
    if (*array == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) {
        SummaryItem* item = (*array)[i];
        if (item == nullptr) continue;
        hostFree(item->fieldName);
        hostFree(item->tableAlias);
        hostFree(item);
    }
    hostFree(*array);
    *array = nullptr;
}

// The structure itself stays with the caller. As its pointers are cleared, a second call finds no
// old texts to free.
void FreeClauseAdditions(SqlClauseAdditions* additions) {
    if (additions == nullptr) return;
    additions->from = releasedTexts(additions->from);
    additions->where = releasedTexts(additions->where);
    additions->orderBy = releasedTexts(additions->orderBy);
}

void FreeLegacyNodeTree(SelectionTreeNode** tree) {
    SelectionTreeNode* node = *tree;
    if (node == nullptr) return;
    // A leaf's countOrItem is not a number of children, so it must not drive the loop. The
    // recursion goes as deep as the tree.
    if (node->kind != kSelectionLeaf) {
        for (uint16_t i = 0; node->children != nullptr && i < node->countOrItem; ++i)
            FreeLegacyNodeTree(&node->children[i]);
    }
    // The child array is needed until the loop above has released the nodes its slots point at.
    hostFree(node->children);
    hostFree(node);
    *tree = nullptr;
}
