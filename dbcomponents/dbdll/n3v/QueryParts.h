// QueryParts.h - one query as the execute entry hands it to the SQL text builder: the opened
// tables with their column descriptions, links, selection, sort, group, summary and expression
// lists, the user's clause texts and the options, and the layout to write it in.
#pragma once

#include <cstdint>

#include "olddb/ExecuteOptions.h"
#include "olddb/FieldList.h"
#include "olddb/QueryRecords.h"
#include "olddb/SelectionRecords.h"
#include "olddb/TableHandle.h"

struct QueryParts {
    TableHandle** tables = nullptr;  // in statement order
    FieldList** fieldLists = nullptr;  // one a table, same order
    uint16_t tableCount = 0;
    LinkRecord** links = nullptr;  // null entries are skipped
    uint16_t linkCount = 0;
    SelectionItem** items = nullptr;
    uint16_t itemCount = 0;
    const SortList* sort = nullptr;    // null: no ORDER BY
    const GroupList* group = nullptr;  // null: no GROUP BY
    int16_t suppressSummaries = 0;     // non-zero: the summary items are not written
    SummaryItem** summaries = nullptr;
    uint16_t summaryCount = 0;
    ExpressionItem** expressions = nullptr;
    uint16_t expressionCount = 0;
    const SqlClauseAdditions* additions = nullptr;  // null: none
    // The execute entry's copy of the caller's options (all 28 bytes), or null when none was
    // given: then no DISTINCT and no selection tree.
    const ExecuteOptions* options = nullptr;
    uint16_t layout = 0;  // non-zero: the display layout

    bool display() const { return layout != 0; }
    // The SQL text of the ExpressionItem named `name` (exact comparison); null when none is.
    const char* expressionText(const char* name) const;
};

// The separators between items of a list and between conditions, in the query's layout.
const char* ListSeparator(const QueryParts& query);  // ", " or ",\r\n    "
const char* AndConnector(const QueryParts& query);   // " AND " or " AND\r\n    "
const char* OrConnector(const QueryParts& query);    // " OR " or " OR\r\n    "
