// SqlAssembly.cpp - the clauses in the order SELECT, FROM, WHERE, GROUP BY, ORDER BY, on one
// line for the server or keyword by keyword for the host to show.
#include "SqlAssembly.h"

#include <cstring>

#include "LegacyHeap.h"
#include "LegacyText.h"
#include "olddb/LegacyEntryPoints.h"

namespace {

// The display keywords carry their own line breaks and a four-space indent, so keyword and list
// set end to end put each clause under its keyword. SetDisplayKeywords hands them out as separate
// record texts; kDisplayAnd is the one that goes inside a text, between the links and the
// selection.
constexpr const char* kDisplaySelect = "SELECT\r\n    ";
constexpr const char* kDisplaySelectDistinct = "SELECT DISTINCT\r\n    ";
constexpr const char* kDisplayFrom = "\r\nFROM\r\n    ";
constexpr const char* kDisplayWhere = "\r\nWHERE\r\n    ";
constexpr const char* kDisplayAnd = " AND\r\n    ";
constexpr const char* kDisplayOrderBy = "\r\nORDER BY\r\n    ";
constexpr const char* kDisplayGroupBy = "\r\nGROUP BY\r\n    ";

// These carry a blank on each side where a text can follow, so the parts are appended without
// further separators. The length of kWhere also enters the computation of whereStart.
constexpr const char* kSelect = "SELECT ";
constexpr const char* kSelectDistinct = "SELECT DISTINCT ";
constexpr const char* kFrom = " FROM ";
constexpr const char* kWhere = " WHERE ";
constexpr const char* kAnd = " AND ";
constexpr const char* kOrderBy = " ORDER BY ";
constexpr const char* kGroupBy = " GROUP BY ";
// Counts only toward the length in MeasureAssembly; the directions themselves are written with the
// sort entries.
constexpr const char* kAscending = " ASC";

// Compared exactly, case included, with the mode text given to SQLFreeQueryText.
constexpr const char* kGroupByMode = "GROUPBY";

bool distinct(const ExecuteOptions* options) {
    return options != nullptr && options->distinct != 0;
}

// A null user text counts as an empty one; strlen and std::string may not be given a null pointer.
const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

size_t additionLength(const ClauseAddition& addition) {
    return std::strlen(orEmpty(addition.before)) + std::strlen(orEmpty(addition.after));
}

// A text of nothing but blanks gives npos and is erased from 0, so it then counts as an absent
// clause. "a = 1  " has its last other character at 4 and is cut from 5 on.
void trimTrailingBlanks(std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// Replaces the record's text `field` by a C heap copy of `text`; false when memory runs out
// (the old text is kept then).
bool replaceText(SqlTextRecord& record, SqlTextField field, const std::string& text) {
    // The copy is made before the old text is released, so a failure leaves the record's pointer
    // valid.
    char* copy = HeapCopyText(text.c_str(), text.size());
    if (copy == nullptr) return false;
    HeapRelease(GetSqlText(record, field));
    SetSqlText(record, field, copy);
    return true;
}

void releaseText(SqlTextRecord& record, SqlTextField field) {
    HeapRelease(GetSqlText(record, field));
    SetSqlText(record, field, nullptr);
}

// The connector goes in only when both parts have text; a single part stands alone, and two empty
// ones give an empty string, which appendClause takes as no condition.
std::string joinedConditions(const QueryClauses& clauses, const char* connector) {
    std::string conditions = clauses.links;
    if (!clauses.links.empty() && !clauses.selection.empty()) conditions += connector;
    conditions += clauses.selection;
    return conditions;
}

// The fields are replaced one at a time. When memory runs out midway, the earlier fields hold
// their new texts and the later ones their old, and all of them still belong to the record for
// SQLFreeQueryText to release.
LegacyStatus assembleDisplay(const QueryClauses& clauses, SqlTextRecord& record) {
    if (!replaceText(record, kSelectListField, clauses.select) ||
        !replaceText(record, kFromListField, clauses.from))
        return kLegacyOutOfMemory;
    // Without any condition the where text becomes null instead of staying as it was, while an
    // empty GROUP BY or ORDER BY list below leaves its field untouched, which is null after
    // SetDisplayKeywords.
    if (clauses.links.empty() && clauses.selection.empty()) {
        releaseText(record, kWhereTextField);
    } else if (!replaceText(record, kWhereTextField, joinedConditions(clauses, kDisplayAnd))) {
        return kLegacyOutOfMemory;
    }
    if (!clauses.groupBy.empty() && !replaceText(record, kGroupByListField, clauses.groupBy))
        return kLegacyOutOfMemory;
    if (!clauses.orderBy.empty() && !replaceText(record, kOrderByListField, clauses.orderBy))
        return kLegacyOutOfMemory;
    return kLegacyOk;
}

// One optional clause: written when the user gives a text before or after it, or when the
// generated part is not empty and not replaced. Answers whether it was written.
bool appendClause(std::string& text, const char* keyword, const ClauseAddition* addition,
                  const std::string& generated) {
    const char* before = addition != nullptr ? orEmpty(addition->before) : "";
    const char* after = addition != nullptr ? orEmpty(addition->after) : "";
    const bool replaced = addition != nullptr && addition->replace != 0;
    // Replacing the generated part without giving a text drops the clause, keyword included. With
    // `before` "A.n > 3", `replace` set and "B.k = 2" generated, the result is " WHERE A.n > 3";
    // with `replace` 0 the two would be joined directly, so a user's text must bring its own
    // blanks and connectors.
    if (*before == '\0' && *after == '\0' && (replaced || generated.empty())) return false;
    text += keyword;
    text += before;
    if (!replaced) text += generated;
    text += after;
    return true;
}

// SELECT and FROM are written unconditionally, because AssembleStatement has already returned when
// either list is empty. The other clauses go through appendClause, which decides whether they
// appear.
void assembleExecuted(const QueryClauses& clauses, const SqlClauseAdditions* additions,
                      const ExecuteOptions* options, ExecutedStatement& statement) {
    std::string& text = statement.text;
    text = distinct(options) ? kSelectDistinct : kSelect;
    text += clauses.select;
    text += kFrom;
    const ClauseAddition* from = additions != nullptr ? &additions->from : nullptr;
    text += from != nullptr ? orEmpty(from->before) : "";
    if (from == nullptr || from->replace == 0) text += clauses.from;
    text += from != nullptr ? orEmpty(from->after) : "";

    // The length is taken before the clause is tried: with 30 characters so far, " WHERE " adds 7
    // and the condition starts at 37, at the user's `before` text if there is one.
    const size_t beforeWhere = text.size();
    statement.whereStart = kNoWhereCondition;
    if (appendClause(text, kWhere, additions != nullptr ? &additions->where : nullptr,
                     joinedConditions(clauses, kAnd)))
        statement.whereStart = beforeWhere + std::strlen(kWhere);
    // Must be taken after WHERE and before GROUP BY, since a further condition is inserted here.
    statement.tailStart = text.size();
    appendClause(text, kGroupBy, additions != nullptr ? &additions->groupBy : nullptr,
                 clauses.groupBy);
    appendClause(text, kOrderBy, additions != nullptr ? &additions->orderBy : nullptr,
                 clauses.orderBy);
    // Each control character is exchanged for one blank, so the length stays the same and both
    // offsets above remain right.
    BlankControlCharacters(text);
}

bool isControlCharacter(char c) {
    return c == '\r' || c == '\n' || c == '\t' || c == '\v' || c == '\b' || c == '\f';
}

}  // namespace

LegacyStatus SetDisplayKeywords(uint16_t layout, SqlTextRecord* record,
                                const ExecuteOptions* options) {
    // A null record is refused in the executed layout too, although that layout does not use it.
    if (record == nullptr) return kLegacyBadArgument;
    if (layout == 0) return kLegacyOk;
    struct Keyword {
        SqlTextField field;
        const char* text;
    };
    const Keyword keywords[] = {
        {kSelectKeywordField, distinct(options) ? kDisplaySelectDistinct : kDisplaySelect},
        {kFromKeywordField, kDisplayFrom},
        {kWhereKeywordField, kDisplayWhere},
        {kOrderByKeywordField, kDisplayOrderBy},
        {kGroupByKeywordField, kDisplayGroupBy},
    };
    // All five copies are made before the record is touched, so a failure leaves it as it was.
    // Entries not reached yet are null, which lets the cleanup loop run over the whole array.
    char* made[5] = {};
    for (size_t i = 0; i < 5; ++i) {
        made[i] = HeapCopyText(keywords[i].text);
        if (made[i] != nullptr) continue;
        for (char* text : made) HeapRelease(text);
        return kLegacyOutOfMemory;
    }
    // The pointers are stored without releasing what the record held, so its earlier texts must be
    // released beforehand. The nulls that follow matter as well: replaceText later releases
    // whatever list pointer it finds.
    for (size_t i = 0; i < 5; ++i) SetSqlText(*record, keywords[i].field, made[i]);
    record->selectList = nullptr;
    record->reserved8 = 0;
    record->fromList = nullptr;
    record->whereText = nullptr;
    record->orderByList = nullptr;
    record->groupByList = nullptr;
    return kLegacyOk;
}

// Counts each keyword whether or not its clause will be written, so the sum can exceed what is
// used. The generated clause texts are not part of it.
size_t MeasureAssembly(uint16_t layout, const SqlClauseAdditions* additions,
                       const ExecuteOptions* options) {
    if (layout != 0) {
        const char* select = distinct(options) ? kDisplaySelectDistinct : kDisplaySelect;
        return std::strlen(select) + std::strlen(kDisplayFrom) + std::strlen(kDisplayWhere) +
               std::strlen(kDisplayAnd) + std::strlen(kDisplayOrderBy) + std::strlen(kAscending) +
               std::strlen(kDisplayGroupBy);
    }
    size_t length = std::strlen(distinct(options) ? kSelectDistinct : kSelect) +
                    std::strlen(kFrom) + std::strlen(kWhere) + std::strlen(kAnd) +
                    std::strlen(kOrderBy) + std::strlen(kAscending) + std::strlen(kGroupBy);
    if (additions != nullptr) {
        length += additionLength(additions->from) + additionLength(additions->where) +
                  additionLength(additions->orderBy) + additionLength(additions->groupBy);
    }
    return length;
}

LegacyStatus AssembleStatement(QueryClauses& clauses, const SqlClauseAdditions* additions,
                               SqlTextRecord& record, uint16_t layout,
                               const ExecuteOptions* options, ExecutedStatement& statement) {
    // This is a success, and `statement` and `record` keep what the caller had in them.
    if (clauses.select.empty() || clauses.from.empty()) return kLegacyOk;
    // Trimming changes the caller's clauses, and comes before either layout tests them for
    // emptiness, so a blank-only clause gets no keyword.
    trimTrailingBlanks(clauses.links);
    trimTrailingBlanks(clauses.selection);
    trimTrailingBlanks(clauses.orderBy);
    trimTrailingBlanks(clauses.groupBy);
    if (layout != 0) return assembleDisplay(clauses, record);
    assembleExecuted(clauses, additions, options, statement);
    return kLegacyOk;
}

// Only the character that opened a literal closes it, so a double quote within single quotes
// changes nothing. A doubled quote, as in 'it''s', closes the literal and opens it again at once,
// which leaves the state right. The walk ends at the first null character, not at the string's
// size.
void BlankControlCharacters(std::string& statement) {
    char quote = '\0';
    for (char* at = statement.data(); *at != '\0'; at = const_cast<char*>(NextCharacter(at))) {
        const char c = *at;
        if (quote != '\0') {
            if (c == quote) quote = '\0';
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (isControlCharacter(c)) {
            *at = ' ';
        }
    }
}

LegacyStatus DB_API SQLFreeQueryText(SqlTextRecord* record, char* mode, ErrorTextBuffer error) {
    (void)error;
    if (record == nullptr) return kLegacyOk;
    // These seven are released in any mode. Each pointer is set to null after its release, so
    // calling again with the same record frees nothing twice.
    for (SqlTextField field : {kSelectKeywordField, kSelectListField, kFromKeywordField,
                               kFromListField, kWhereKeywordField, kWhereTextField,
                               kOrderByListField})
        releaseText(*record, field);
    // Without this mode the ORDER BY keyword and both GROUP BY texts stay in the record.
    if (mode == nullptr || std::strcmp(mode, kGroupByMode) != 0) return kLegacyOk;
    for (SqlTextField field : {kOrderByKeywordField, kGroupByKeywordField, kGroupByListField})
        releaseText(*record, field);
    // The mode is used up: the caller's buffer must be writable, and a second call with it
    // releases only the first seven fields.
    mode[0] = '\0';
    return kLegacyOk;
}
