// LegacyQueryRecords.h - making and releasing the legacy records a converted query is handed to
// the legacy driver in: item arrays of separately allocated records, sort and group lists whose
// entries lie side by side, link arrays, the clause additions and the selection tree. Every block
// and every narrow text in them comes from hostAlloc.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "olddb/QueryRecords.h"
#include "olddb/SelectionRecords.h"
#include "trdb_n3v/HostMemory.h"

// For a count of at least 1, *array becomes an array of *count new records with their defaults;
// a count below 1 does nothing. 10 when the array or a record cannot be allocated: what was made
// is released again and *array is null.
LegacyStatus AllocSummaryItems(SummaryItem*** array, const int32_t* count);
LegacyStatus AllocExpressionItems(ExpressionItem*** array, const int32_t* count);

// A list of `count` default entries (a sort entry ascending, a group entry with its size), the
// entries in one array that remembers its own length; null when memory runs out. The delete
// releases every entry with its two texts, whatever the list's count says by then.
SortList* NewSortList(uint16_t count);
void DeleteSortList(SortList* list);
GroupList* NewGroupList(uint16_t count);
void DeleteGroupList(GroupList* list);
// Replaces the list's entries by `count` default ones and sets its count: false, with the list
// emptied, when they cannot be allocated.
bool ReplaceGroupEntries(GroupList& list, uint16_t count);

// A selection item with its texts, its ranges and the values they point at (a value that is both
// bounds of a range is freed once).
void DestroySelectionItem(SelectionItem* item);

// The releases of the item arrays; a null array frees nothing, a count below 1 only the array.
// The selection items, each as DestroySelectionItem, then the array.
void FreePointerArray(SelectionItem** array, const int32_t* count);
// Each expression item with its name and SQL text, then the array.
void FreeNameRecordArray(ExpressionItem** array, const int32_t* count);
// Records that own nothing, each freed (null records skipped), then the array.
template <typename Record>
void FreeItemArray(Record** array, const int32_t* count) {
    if (array == nullptr) return;
    for (int32_t i = 0; i < *count; ++i) hostFree(array[i]);
    hostFree(array);
}
// The same release: FreeItemArray skips null records already.
template <typename Record>
void FreeItemArrayChecked(Record** array, const int32_t* count) {
    FreeItemArray(array, count);
}
// Every link, then the array; *array becomes null.
void FreeLinkArray(LinkRecord*** array, uint32_t count);
// Both texts of every summary item, the items and the array; *array becomes null.
void FreeSummaryItems(SummaryItem*** array, uint32_t count);
// The six texts of the FROM, WHERE and ORDER BY additions, each pointer cleared.
void FreeClauseAdditions(SqlClauseAdditions* additions);
// The tree below *tree, children first; *tree becomes null.
void FreeLegacyNodeTree(SelectionTreeNode** tree);
