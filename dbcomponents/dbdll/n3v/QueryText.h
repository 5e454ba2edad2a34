// QueryText.h - the SQL text builder as a whole: every clause writer run once measuring and once
// writing, the buffers sized between the two passes, and the clauses assembled into the executed
// statement or the display record.
#pragma once

#include <cstddef>

#include "QueryParts.h"
#include "SqlAssembly.h"
#include "olddb/LegacyTypes.h"

// What the measuring pass found: the length of each clause and of the assembly's fixed part.
struct QueryLengths {
    size_t select = 0;
    size_t from = 0;
    size_t links = 0;
    size_t selection = 0;
    size_t orderBy = 0;
    size_t groupBy = 0;
    size_t assembly = 0;
};

// The seven texts of one build, released together.
struct QueryTexts {
    QueryClauses clauses;
    ExecutedStatement statement;
    QueryLengths measured;

    void release() { *this = QueryTexts(); }
};

// Builds the query's texts into `texts`: measures (the first status other than kLegacyOk is
// answered), sizes the buffers (display layout: the record's select and FROM lists, and its
// where text, ORDER BY and GROUP BY lists where their clauses measured anything, start as empty
// texts; executed layout: the record's five list and text fields are cleared), writes, and
// assembles. Each pass leaves a fresh RowsetRecord on every table handle. The record is
// required; its keywords are SetDisplayKeywords' (the execute entry gives them first).
// kLegacyOk; kLegacyBadArgument for a null record and the writers' answers; kLegacyOutOfMemory.
// On failure `texts` is released.
LegacyStatus BuildQueryTexts(const QueryParts& query, SqlTextRecord* record, QueryTexts& texts);
