// SqlTextFixture.h - queries for the SQL text builder, made the way the driver interface hands
// them over: table handles with their descriptions and the columns marked for the query, links,
// selection items with values in their legacy forms, sort, group, summary and expression lists,
// all owned by the query; and the language set up so that aliases and link operators load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DriverLanguages.h"
#include "halden/client.h"
#include "n3v/QueryText.h"
#include "olddb/FieldList.h"
#include "olddb/TableHandle.h"

namespace legacytest {

struct TestColumn {
    const char* name;
    uint16_t valueType = kLegacyInt32;
    uint16_t datatype = HAL_DT_INT;
    uint16_t bufferLength = 4;
    uint16_t declaredLength = 4;
    bool selected = true;
    bool key = false;
};

// Marks the named columns of a description as selected and as key columns, in field order, with
// their offsets in the selected and key rows and the list's four query words; the others are not
// marked.
void MarkColumns(FieldList& list, const std::vector<std::string>& selected,
                 const std::vector<std::string>& keys = {});

// A table of a query: a handle opened under its full name and a description under its table
// name. Releases the RowsetRecord, the handle and the description.
class TestTable {
  public:
    // A description of these columns, the selected and key words as they say.
    TestTable(const std::string& opened, const std::string& tableName,
              const std::vector<TestColumn>& columns, uint16_t kind = kTableKindTable);
    // Takes over an opened handle and its description.
    TestTable(TableHandle* handle, FieldList* list) : handle_(handle), list_(list) {}
    ~TestTable();
    TestTable(const TestTable&) = delete;
    TestTable& operator=(const TestTable&) = delete;

    TableHandle* handle() const { return handle_; }
    FieldList* list() const { return list_; }
    // The position of a column in the description.
    uint16_t position(const std::string& column) const;

  private:
    TableHandle* handle_ = nullptr;
    FieldList* list_ = nullptr;
};

// The records of one query and the texts and values they point at.
class TestQuery {
  public:
    void addTable(const TestTable& table);
    // A link of field pairs by column name.
    LinkRecord& link(const TestTable& from, const TestTable& to,
                     const std::vector<std::pair<std::string, std::string>>& pairs,
                     uint16_t lookupType);
    SelectionItem& item(const char* alias, const char* field, uint16_t valueType, bool include);
    // A range of the item; null bounds are absent.
    void range(SelectionItem& item, void* lower, bool lowerInclusive, void* upper,
               bool upperInclusive);
    void equal(SelectionItem& item, void* value) { range(item, value, true, value, true); }
    SummaryItem& summary(const char* field, const char* alias, uint16_t aggregate,
                         bool expression, uint16_t valueType = kLegacyNumber);
    void expression(const char* name, const char* sql);
    void sortBy(const char* field, const char* alias, bool ascending);
    void groupBy(const char* field, const char* alias);
    SqlClauseAdditions& additions() {
        if (!additions_) additions_.emplace();
        return *additions_;
    }
    ExecuteOptions& options() {
        if (!options_) options_.emplace();
        return *options_;
    }
    SelectionTreeNode* node(uint16_t kind, std::vector<SelectionTreeNode*> children);
    SelectionTreeNode* leaf(uint16_t item);

    // A mutable copy that lives as long as the query.
    char* text(const std::string& text);
    // A value of the query's own.
    template <typename Value>
    void* value(Value v) {
        values_.emplace_back(sizeof v);
        std::memcpy(values_.back().data(), &v, sizeof v);
        return values_.back().data();
    }
    // A date-time value: day number and seconds of the day.
    void* dateTime(uint32_t day, uint32_t seconds) {
        const uint32_t words[2] = {day, seconds};
        values_.emplace_back(sizeof words);
        std::memcpy(values_.back().data(), words, sizeof words);
        return values_.back().data();
    }

    // The parts of the query in `layout`; the pointers stay valid until the query changes.
    QueryParts parts(uint16_t layout);

    std::vector<TableHandle*> tables;
    std::vector<FieldList*> lists;
    std::deque<LinkRecord> linkRecords;
    std::deque<SelectionItem> items;
    std::deque<SummaryItem> summaries;
    std::deque<ExpressionItem> expressions;
    std::vector<SortEntry> sortEntries;
    std::vector<GroupEntry> groupEntries;
    bool withSort = false;
    bool withGroup = false;
    int16_t suppressSummaries = 0;

  private:
    std::deque<std::vector<SelectionRange>> ranges_;
    std::deque<std::string> texts_;
    std::deque<std::vector<unsigned char>> values_;
    std::deque<SelectionTreeNode> nodes_;
    std::deque<std::vector<SelectionTreeNode*>> children_;
    std::optional<SqlClauseAdditions> additions_;
    std::optional<ExecuteOptions> options_;
    std::vector<LinkRecord*> linkPointers_;
    std::vector<SelectionItem*> itemPointers_;
    std::vector<SummaryItem*> summaryPointers_;
    std::vector<ExpressionItem*> expressionPointers_;
    SortList sort_;
    GroupList group_;
};

// The display record's texts; absent where the record holds null.
struct DisplayTexts {
    std::optional<std::string> selectKeyword, selectList, fromKeyword, fromList, whereKeyword,
        whereText, orderByKeyword, orderByList, groupByKeyword, groupByList;
};

// What one build gave: its status, the executed statement, the display texts.
struct BuildResult {
    LegacyStatus status = kLegacyOk;
    ExecutedStatement statement;
    QueryLengths measured;
    QueryClauses clauses;
    DisplayTexts display;
};

// Builds the query in `layout` as the execute entry does: the display keywords, then the texts;
// the record's texts are copied out and released.
BuildResult BuildQuery(TestQuery& query, uint16_t layout);

// The SQL text tests need the driver's strings (aliases, link operators).
using SqlTextTest = DriverLanguagesTest;

}  // namespace legacytest
