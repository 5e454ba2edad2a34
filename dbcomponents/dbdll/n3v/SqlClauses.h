// SqlClauses.h - the clause writers of the SQL text builder beside the selection: the select
// list (which also makes each table's RowsetRecord), the FROM list, the link conditions, and the
// ORDER BY and GROUP BY lists. Each runs measuring or writing as its output says.
#pragma once

#include "ClauseOutput.h"
#include "QueryParts.h"
#include "olddb/LegacyTypes.h"

// The selected columns of every table, the key columns of the last table, then the summary
// items unless they are suppressed. Sets each handle's first-table and last-table flags, replaces
// its RowsetRecord by a new one filled from the columns written (a memo file for each long column
// in the writing pass), and makes the table names aliases in place. Each summary item written
// gets its result column as its position: the columns of the tables and the items before it
// counted from 1.
// kLegacyOk; kLegacyOutOfMemory; kLegacyBadArgument for a missing table or description, or for
// more flagged columns than the description counts; kLegacyNotSupported for a summary item that
// has no SQL form (an aggregate above COUNT) or whose value is long text or binary, which record
// reading keeps in memo files for table columns only.
LegacyStatus WriteSelectList(const QueryParts& query, ClauseOutput& out);

// Each table's name as opened and its alias.
LegacyStatus WriteFromList(const QueryParts& query, ClauseOutput& out);

// The field pairs of every link, each a comparison by its lookup type, joined by AND.
// kLegacyBadArgument for a link without both descriptions, with more pairs than it holds, with a
// field position outside its description, or with a lookup type without an operator (above 11).
LegacyStatus WriteLinks(const QueryParts& query, ClauseOutput& out);
// The pairs of one link; `first` tells whether nothing of the link text is written yet, and is
// cleared once something is.
LegacyStatus BuildLinkText(const LinkRecord& link, const QueryParts& query, ClauseOutput& out,
                           bool& first);

// The sort entries with their directions; nothing without a sort list or when the first table is
// a stored procedure.
LegacyStatus WriteOrderBy(const QueryParts& query, ClauseOutput& out);
// The group entries by the same rules.
LegacyStatus WriteGroupBy(const QueryParts& query, ClauseOutput& out);
