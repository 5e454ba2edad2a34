// SelectionConversion.h - a query's record selection as the legacy driver takes it: a flat list
// of SelectionItems and, for the statement's WHERE clause, an AND/OR tree over them, holding only
// what the server evaluates as the host would. A condition the server cannot be given is left
// out of an AND; an OR is given whole or not at all, so the server never selects fewer rows than
// the host's selection does, and the host filters the rest.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "olddb/SelectionRecords.h"
#include "trdb_n3v/DbInterface.h"

// Converts `selection` in the current code page: *items a new array (released with
// FreePointerArray) of *count items, and, when `tree` is given, *tree the root of the tree over
// them (released with FreeLegacyNodeTree), null when the server is given no condition. Without a
// tree every condition the server can evaluate is listed. Answers 0; 11 for a null selection, a
// node of no kind and a condition that does not convert; 12 for a null node or condition under a
// list; 10 when memory runs out. Every failure hands out nothing: no items, count 0, no tree.
LegacyStatus ConvertRecordSelection(const SelectionNode* selection, SelectionItem*** items,
                                    uint32_t* count, uint16_t indexSupport,
                                    SelectionTreeNode** tree);

// Whether the server can be given `node` whole (*ok): an AND always (its children are judged one
// by one), an OR when each child can be, a condition by CanPushDownCondition. Answers 0; 12 for
// a null node and a node that is none of these.
LegacyStatus CanPushDown(const SelectionNode* node, uint16_t indexSupport, uint16_t* ok);

// The children of an AND or OR that CanPushDown accepts (0 for any other node).
LegacyStatus CountConvertibleChildren(const SelectionNode* node, uint16_t indexSupport,
                                      uint32_t* count);
