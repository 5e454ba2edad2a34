// SqlAssembly.h - the last step of the SQL text builder: the clause texts joined into the
// executed statement with the user's clause texts, or handed back apart in the display record
// with their keywords.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "olddb/ExecuteOptions.h"
#include "olddb/LegacyTypes.h"
#include "olddb/QueryRecords.h"

// The six clause texts of one query.
struct QueryClauses {
    std::string select;
    std::string from;
    std::string links;
    std::string selection;
    std::string orderBy;
    std::string groupBy;
};

inline constexpr size_t kNoWhereCondition = static_cast<size_t>(-1);

// The executed statement, with the two places a condition is added at: the start of its WHERE
// condition (kNoWhereCondition without a WHERE clause), and where the GROUP BY and ORDER BY
// clauses begin (the statement's end without them). A condition that must hold besides the
// statement's own goes in at `tailStart`, after " WHERE " when there is no WHERE clause, else
// after " AND " with the existing condition put in parentheses from `whereStart` on.
struct ExecutedStatement {
    std::string text;
    size_t whereStart = kNoWhereCondition;
    size_t tailStart = 0;
};

// In the display layout gives the record its five keywords ("SELECT DISTINCT" when the options
// ask for it), each a new C heap text, and clears its lists, its where text and the word after
// the select list. The executed layout leaves the record alone. kLegacyOk, kLegacyBadArgument
// for a null record, or kLegacyOutOfMemory with the keywords made so far released.
LegacyStatus SetDisplayKeywords(uint16_t layout, SqlTextRecord* record,
                                const ExecuteOptions* options);

// The length of the fixed part of the assembled text: its keywords and connectors, and in the
// executed layout the user's clause texts.
size_t MeasureAssembly(uint16_t layout, const SqlClauseAdditions* additions,
                       const ExecuteOptions* options);

// Joins the clauses, unless the select list or the FROM list is empty (nothing is written
// then). Trailing blanks of the link, selection, ORDER BY and GROUP BY texts are cut first.
// Display layout: the record's select and FROM lists, its where text (the links, " AND" and the
// selection; null when both are empty), and its GROUP BY and ORDER BY lists when they are not
// empty, each a new C heap text in place of the one before; the additions are not applied.
// Executed layout: the statement in `statement`, SELECT [DISTINCT] ... FROM ... [WHERE ...]
// [GROUP BY ...] [ORDER BY ...], each clause with the user's texts before and after it and the
// generated part unless replaced, and the control characters outside quoted literals made
// blanks. kLegacyOk, or kLegacyOutOfMemory when a record text cannot be made.
LegacyStatus AssembleStatement(QueryClauses& clauses, const SqlClauseAdditions* additions,
                               SqlTextRecord& record, uint16_t layout,
                               const ExecuteOptions* options, ExecutedStatement& statement);

// Makes every carriage return, line feed, tab, vertical tab, backspace and form feed a blank,
// except inside single- or double-quoted literals, whose values they are part of.
void BlankControlCharacters(std::string& statement);
