// SelectionText.h - the record selection of a query as the condition text of its SELECT
// statement: each SelectionItem's ranges as comparisons, LIKE patterns and null tests, joined by
// AND or by the selection tree's AND and OR nodes.
#pragma once

#include "ClauseOutput.h"
#include "QueryParts.h"
#include "olddb/LegacyTypes.h"

// The selection condition: the tree when the options carry one (their size reaching the tree),
// else every item joined by AND. An item without ranges, or a node none of whose children writes
// text, is no condition: an AND and the join without a tree leave it out with its connector; an
// OR with such a child writes nothing, since that child admits every row. kLegacyOk, or
// kLegacyBadArgument for a null item or child, a node of another kind, a leaf outside the item
// array, or a value without a literal.
LegacyStatus WriteSelection(const QueryParts& query, ClauseOutput& out);

// The condition of one item; its table alias is made an alias in place. Nothing for an item
// without ranges. With more than one range the ranges are joined in parentheses, by OR when the
// item includes, by AND when it excludes (each excluded range written as its negation).
LegacyStatus BuildFieldRanges(SelectionItem& item, const QueryParts& query, ClauseOutput& out);
