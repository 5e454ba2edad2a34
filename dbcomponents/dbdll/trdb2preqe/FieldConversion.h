// FieldConversion.h - a query's fields as the legacy driver reads them: one summary item a
// field, the named expressions of its expression fields, and the column map that puts the fields
// read from table columns before the computed ones.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "olddb/QueryRecords.h"
#include "trdb_n3v/DbInterface.h"

// Summary kinds of a field (FieldInfo offset 20): 0 none, 1 to 10 a summary of the field, of
// which the legacy driver writes the first five.
inline constexpr uint32_t kSummaryNone = 0;
inline constexpr uint32_t kSummaryLastKind = 10;

// Whether the field is a computed column of the statement: an expression, or a field with a
// summary. The others are read from their table's columns.
inline bool IsComputedField(const FieldInfo& field) {
    return field.fieldKind == kFieldKindExpression || field.summaryKind != kSummaryNone;
}

// *items becomes a new array of `count` summary items (released with FreeSummaryItems), item i
// from field i: its name, table alias, summary kind, expression flag, value type and length
// retyped for its summary, its column word, and position i + 1. Nothing for a count of 0 or no
// fields. Answers 0, or 10 when memory runs out (nothing then handed out).
LegacyStatus ConvertResultFields(FieldInfo* const* fields, uint32_t count, SummaryItem*** items);

// *items becomes a new array (released with FreeNameRecordArray) of one named expression for
// each expression field in order, its name and SQL text narrowed; *itemCount how many. Nothing
// (count 0) without expression fields, for no fields, and when a field pointer is null. Answers
// 0, or 10 when memory runs out.
LegacyStatus ConvertExpressionItems(FieldInfo* const* fields, uint32_t count,
                                    ExpressionItem*** items, uint32_t* itemCount);

// Reorders `fields`: those read from a table column (no expression, no summary kind) first, the
// expression and summary fields after them, each group in its order; *map becomes a new array
// (hostAlloc) in which map[i] is the new position of field i. No map for no fields. Answers 0;
// 10 when memory runs out and 12 for a null field pointer, the fields then unchanged.
LegacyStatus BuildColumnMap(FieldInfo** fields, uint32_t count, uint32_t** map);
