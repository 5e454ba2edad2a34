// QueryRecords.h - the records in which the driver interface hands a query to the SQL text
// builder: links between tables, sort and group lists, the query's fields with their summaries,
// named expressions, the user's clause texts, and the display form of the query's SQL. Packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FieldList;

#pragma pack(push, 1)

// The most field pairs one link joins on.
inline constexpr size_t kMaxLinkFieldPairs = 10;

// Lookup types of a link: they choose the comparison written between its fields.
inline constexpr uint16_t kLookupEqual = 3;
inline constexpr uint16_t kLookupLeftOuter = 4;
inline constexpr uint16_t kLookupRightOuter = 5;
inline constexpr uint16_t kLookupFullOuter = 6;
inline constexpr uint16_t kLookupGreaterThan = 7;
inline constexpr uint16_t kLookupLessThan = 8;
inline constexpr uint16_t kLookupGreaterOrEqual = 9;
inline constexpr uint16_t kLookupLessOrEqual = 10;
inline constexpr uint16_t kLookupNotEqual = 11;

// One link between two tables: field pairs by their positions in the two FieldLists.
struct LinkRecord {
    FieldList* fromTable = nullptr;
    FieldList* toTable = nullptr;
    uint16_t fromFields[kMaxLinkFieldPairs] = {};
    uint16_t toFields[kMaxLinkFieldPairs] = {};
    uint16_t pairCount = 0;
    uint16_t lookupType = 0;
};

struct SortEntry {
    char* fieldName = nullptr;
    char* tableAlias = nullptr;  // null: the field name names an ExpressionItem
    int16_t ascending = 1;       // non-zero ascending
};

struct SortList {
    SortEntry* entries = nullptr;
    uint16_t count = 0;
};

struct GroupEntry {
    uint16_t size = 10;
    char* fieldName = nullptr;
    char* tableAlias = nullptr;  // null: the field name names an ExpressionItem
};

struct GroupList {
    uint16_t size = 8;
    GroupEntry* entries = nullptr;
    uint16_t count = 0;
};

// Aggregates of a SummaryItem; the driver interface also passes kinds up to 10, which have no
// SQL form here.
inline constexpr uint16_t kAggregateNone = 0;
inline constexpr uint16_t kAggregateSum = 1;
inline constexpr uint16_t kAggregateAverage = 2;
inline constexpr uint16_t kAggregateMaximum = 3;
inline constexpr uint16_t kAggregateMinimum = 4;
inline constexpr uint16_t kAggregateCount = 5;

// One field of the query. An item with an aggregate or the expression flag is a computed column
// of the statement, read after the columns of the tables.
struct SummaryItem {
    uint16_t size = 44;
    char* fieldName = nullptr;
    char* tableAlias = nullptr;  // null for an expression field or a field without table
    uint16_t aggregateKind = kAggregateNone;
    int16_t expressionFlag = 0;  // non-zero: the field name names an ExpressionItem
    uint16_t valueType = 0;      // after summary retyping
    uint16_t valueLength = 0;    // bytes
    uint32_t reserved18 = 0;
    uint8_t unset22[10] = {};
    uint16_t hostWord = 0;  // carried from the host's field description
    // The 1-based position of the field in the query's field list; the select-list writer
    // replaces it by the result column of each computed item it writes.
    uint16_t position = 0;
    uint16_t valueOffset = 0;  // in the computed-values buffer
    uint8_t unset38[2] = {};
    uint32_t reserved40 = 0;
};

// Whether the item is one of the statement's computed columns.
inline bool IsComputedItem(const SummaryItem& item) {
    return item.aggregateKind != kAggregateNone || item.expressionFlag != 0;
}

// A named SQL expression, matched by exact comparison of its name.
struct ExpressionItem {
    uint16_t size = 10;
    char* name = nullptr;
    char* sqlText = nullptr;
};

// The user's texts around one generated clause. Null texts are empty.
struct ClauseAddition {
    int16_t replace = 0;  // non-zero leaves the generated clause out
    char* before = nullptr;
    char* after = nullptr;
};

struct SqlClauseAdditions {
    uint16_t size = 46;
    uint32_t notRead = 0;
    ClauseAddition from;
    ClauseAddition where;
    ClauseAddition orderBy;
    ClauseAddition groupBy;  // not in the older 36-byte form
};

// The display form of a query: keywords and lists apart, each a C heap text the caller releases.
struct SqlTextRecord {
    char* selectKeyword = nullptr;  // for a stored procedure the whole call text
    char* selectList = nullptr;
    uint16_t reserved8 = 0;
    char* fromKeyword = nullptr;
    char* fromList = nullptr;
    char* whereKeyword = nullptr;
    char* whereText = nullptr;  // links and selection; null when both are empty
    char* orderByKeyword = nullptr;
    char* orderByList = nullptr;  // null when empty
    uint16_t procedureFlag = 0;   // 1: the record holds a procedure call
    uint32_t reserved36 = 0;
    char* groupByKeyword = nullptr;  // not in the older 36-byte form
    char* groupByList = nullptr;     // null when empty
};

#pragma pack(pop)

static_assert(sizeof(LinkRecord) == 52);
static_assert(offsetof(LinkRecord, toTable) == 4);
static_assert(offsetof(LinkRecord, fromFields) == 8);
static_assert(offsetof(LinkRecord, toFields) == 28);
static_assert(offsetof(LinkRecord, pairCount) == 48);
static_assert(offsetof(LinkRecord, lookupType) == 50);

static_assert(sizeof(SortEntry) == 10);
static_assert(offsetof(SortEntry, tableAlias) == 4);
static_assert(offsetof(SortEntry, ascending) == 8);
static_assert(sizeof(SortList) == 6);
static_assert(offsetof(SortList, count) == 4);

static_assert(sizeof(GroupEntry) == 10);
static_assert(offsetof(GroupEntry, fieldName) == 2);
static_assert(offsetof(GroupEntry, tableAlias) == 6);
static_assert(sizeof(GroupList) == 8);
static_assert(offsetof(GroupList, entries) == 2);
static_assert(offsetof(GroupList, count) == 6);

static_assert(sizeof(SummaryItem) == 44);
static_assert(offsetof(SummaryItem, fieldName) == 2);
static_assert(offsetof(SummaryItem, tableAlias) == 6);
static_assert(offsetof(SummaryItem, aggregateKind) == 10);
static_assert(offsetof(SummaryItem, expressionFlag) == 12);
static_assert(offsetof(SummaryItem, valueType) == 14);
static_assert(offsetof(SummaryItem, valueLength) == 16);
static_assert(offsetof(SummaryItem, reserved18) == 18);
static_assert(offsetof(SummaryItem, hostWord) == 32);
static_assert(offsetof(SummaryItem, position) == 34);
static_assert(offsetof(SummaryItem, valueOffset) == 36);
static_assert(offsetof(SummaryItem, reserved40) == 40);

static_assert(sizeof(ExpressionItem) == 10);
static_assert(offsetof(ExpressionItem, name) == 2);
static_assert(offsetof(ExpressionItem, sqlText) == 6);

static_assert(sizeof(ClauseAddition) == 10);
static_assert(sizeof(SqlClauseAdditions) == 46);
static_assert(offsetof(SqlClauseAdditions, notRead) == 2);
static_assert(offsetof(SqlClauseAdditions, from) == 6);
static_assert(offsetof(SqlClauseAdditions, from) + offsetof(ClauseAddition, before) == 8);
static_assert(offsetof(SqlClauseAdditions, from) + offsetof(ClauseAddition, after) == 12);
static_assert(offsetof(SqlClauseAdditions, where) == 16);
static_assert(offsetof(SqlClauseAdditions, orderBy) == 26);
static_assert(offsetof(SqlClauseAdditions, groupBy) == 36);
static_assert(offsetof(SqlClauseAdditions, groupBy) + offsetof(ClauseAddition, after) == 42);

static_assert(sizeof(SqlTextRecord) == 48);
static_assert(offsetof(SqlTextRecord, selectList) == 4);
static_assert(offsetof(SqlTextRecord, reserved8) == 8);
static_assert(offsetof(SqlTextRecord, fromKeyword) == 10);
static_assert(offsetof(SqlTextRecord, fromList) == 14);
static_assert(offsetof(SqlTextRecord, whereKeyword) == 18);
static_assert(offsetof(SqlTextRecord, whereText) == 22);
static_assert(offsetof(SqlTextRecord, orderByKeyword) == 26);
static_assert(offsetof(SqlTextRecord, orderByList) == 30);
static_assert(offsetof(SqlTextRecord, procedureFlag) == 34);
static_assert(offsetof(SqlTextRecord, reserved36) == 36);
static_assert(offsetof(SqlTextRecord, groupByKeyword) == 40);
static_assert(offsetof(SqlTextRecord, groupByList) == 44);

// A text of the display record, named by its offset. The record is packed, so its pointers may
// lie off their alignment: they are read and written as bytes, never through a reference.
using SqlTextField = size_t;
inline constexpr SqlTextField kSelectKeywordField = offsetof(SqlTextRecord, selectKeyword);
inline constexpr SqlTextField kSelectListField = offsetof(SqlTextRecord, selectList);
inline constexpr SqlTextField kFromKeywordField = offsetof(SqlTextRecord, fromKeyword);
inline constexpr SqlTextField kFromListField = offsetof(SqlTextRecord, fromList);
inline constexpr SqlTextField kWhereKeywordField = offsetof(SqlTextRecord, whereKeyword);
inline constexpr SqlTextField kWhereTextField = offsetof(SqlTextRecord, whereText);
inline constexpr SqlTextField kOrderByKeywordField = offsetof(SqlTextRecord, orderByKeyword);
inline constexpr SqlTextField kOrderByListField = offsetof(SqlTextRecord, orderByList);
inline constexpr SqlTextField kGroupByKeywordField = offsetof(SqlTextRecord, groupByKeyword);
inline constexpr SqlTextField kGroupByListField = offsetof(SqlTextRecord, groupByList);

inline char* GetSqlText(const SqlTextRecord& record, SqlTextField field) {
    char* text;
    std::memcpy(&text, reinterpret_cast<const unsigned char*>(&record) + field, sizeof text);
    return text;
}

inline void SetSqlText(SqlTextRecord& record, SqlTextField field, char* text) {
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + field, &text, sizeof text);
}
