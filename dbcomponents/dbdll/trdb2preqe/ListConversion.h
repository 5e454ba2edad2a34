// ListConversion.h - a query's sort and group lists and the user's clause texts as the legacy
// records the SQL builder reads, their texts narrowed in the current code page.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "olddb/QueryRecords.h"
#include "trdb_n3v/DbInterface.h"

// Fills the entries of `list` (made by NewSortList for `count`) from the items in order: field
// name, table alias (null for an expression field or a field without table) and the item's
// ascending flag. A null item and an item without a field are left out, and the list's count
// becomes the number of entries filled.
void ConvertSortList(uint32_t count, SortItem* const* items, SortList* list);

// Gives `list` fresh entries for `count` items and fills them as ConvertSortList does, without
// a direction; the count becomes the number filled. When the entries cannot be allocated the
// list stays empty.
void ConvertGroupList(uint32_t count, GroupItem* const* items, GroupList* list);

// The FROM, WHERE and ORDER BY texts into the same groups of `additions`, which the caller gives
// cleared and releases with FreeClauseAdditions: each replace flag and narrow copies of the texts
// before and after. Nothing when either record is missing. Answers 0.
LegacyStatus ConvertClauseTexts(const ClauseTexts* texts, SqlClauseAdditions* additions);
