// RowsetHandleTest.cpp - the rowset road on entries of the test's own: which execute entry a
// query takes, fields bound to described columns (the "Expr" form, names that match no column),
// bindings by position and by name, and the answers of reading where the legacy driver has no
// entry, no value or too small a buffer.
#include "RowsetHandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DbBindingHandle.h"
#include "DbInterface.h"
#include "HostMemory.h"
#include "PreQEN3VDll.h"
#include "ServerHandle.h"
#include "SlotOverride.h"
#include "olddb/FieldList.h"
#include "olddb/QueryRecords.h"

namespace {

// The columns every fake table is described with: id (int), an unnamed computed column
// (number), name (string of 10).
char kId[] = "id";
char kEmpty[] = "";
// These names are arrays because the records take a plain char*. They are static, so descriptions
// borrow them and the code that frees a description leaves them alone.
char kName[] = "name";
char kTablePart[] = "orders";

// Each call allocates a fresh list that belongs to the caller: fakeFreeDescription releases it on
// the rowset road, TearDown in the hand-made rowset. No column is marked as selected here.
FieldList* makeDescription() {
    auto* columns = new FieldDescription[3];
    columns[0].name = kId;
    columns[0].valueType = kLegacyInt32;
    columns[0].bufferLength = 4;
    columns[1].name = kEmpty;
    columns[1].valueType = kLegacyNumber;
    columns[1].bufferLength = 8;
    columns[2].name = kName;
    columns[2].valueType = kLegacyString;
    // Ten characters and the terminator, which is why the buffer is one longer than the declared
    // length.
    columns[2].bufferLength = 11;
    columns[2].declaredLength = 10;
    auto* list = new FieldList;
    list->tablePart = kTablePart;
    list->fieldCount = 3;
    list->fields = columns;
    return list;
}

// Which execute entry ran, and with what.
struct Calls {
    // Entry numbers in the order of the calls: 18 to 21 for the execute entries, 45 for the end of
    // a query.
    std::vector<int> entries;
    // The fakes pass on what they were given, so -1 remains only while no execute entry has run.
    int16_t executeFlag = -1;
    uint16_t summaryCount = 0;
} g_calls;

// The address serves as a handle that is not null. The fakes never look behind it.
TableHandle* fakeHandle() {
    static int token;
    return reinterpret_cast<TableHandle*>(&token);
}

// One table is reported as opened and only the first handle is filled, which fits the queries on
// one table used here.
LegacyStatus DB_API fakeOpen(ConnectionRecord*, LegacyLogonRecord*, const char*, uint16_t, char**,
                             uint16_t* opened, TableHandle** table, ErrorTextBuffer) {
    *opened = 1;
    *table = fakeHandle();
    return kLegacyOk;
}
LegacyStatus DB_API fakeClose(ConnectionRecord*, TableHandle** table, ErrorTextBuffer) {
    *table = nullptr;
    return kLegacyOk;
}
LegacyStatus DB_API fakeDescribe(TableHandle*, uint32_t, FieldList** description, ErrorTextBuffer) {
    *description = makeDescription();
    return kLegacyOk;
}
// A name column of 65535 bytes: with the others, a row of more than 65535.
LegacyStatus DB_API describeWide(TableHandle*, uint32_t, FieldList** description,
                                 ErrorTextBuffer) {
    *description = makeDescription();
    (*description)->fields[2].bufferLength = 65535;
    return kLegacyOk;
}
// The fields go first because the list holds the only pointer to them. The caller's pointer is
// cleared afterwards.
LegacyStatus DB_API fakeFreeDescription(FieldList** description, ErrorTextBuffer) {
    delete[] (*description)->fields;
    delete *description;
    *description = nullptr;
    return kLegacyOk;
}
// It is recorded like the execute entries, so the tests can check that a query is ended after it
// ran, and also when no execute entry was there.
LegacyStatus DB_API fakeCloseQuery(TableHandle*, ErrorTextBuffer) {
    g_calls.entries.push_back(45);
    return kLegacyOk;
}
// The only fake that records the summary count; tests that check this count must offer entry 19
// and not 20.
LegacyStatus DB_API fakeExecuteEx(ConnectionRecord*, LegacyLogonRecord*, TableHandle**,
                                  FieldList**, ExtParamList**, SortList*, uint32_t, IndexList**,
                                  uint16_t, SelectionItem**, uint16_t, LinkRecord**, uint16_t,
                                  int16_t execute, uint16_t, SqlClauseAdditions*, SqlTextRecord*,
                                  int16_t, SummaryItem**, uint16_t summaryCount, GroupList*,
                                  ExpressionItem**, uint16_t, ExecuteOptions*, ErrorTextBuffer) {
    g_calls.entries.push_back(19);
    g_calls.executeFlag = execute;
    g_calls.summaryCount = summaryCount;
    return kLegacyOk;
}
LegacyStatus DB_API fakeExecuteEx2(ConnectionRecord*, LegacyLogonRecord*, TableHandle**,
                                   FieldList**, void*, SortList*, uint32_t, IndexList**, uint16_t,
                                   SelectionItem**, uint16_t, LinkRecord**, uint16_t,
                                   int16_t execute, uint16_t, SqlClauseAdditions*, SqlTextRecord*,
                                   int16_t, SummaryItem**, uint16_t, GroupList*, ExpressionItem**,
                                   uint16_t, ExecuteOptions*, ErrorTextBuffer) {
    g_calls.entries.push_back(20);
    g_calls.executeFlag = execute;
    return kLegacyOk;
}
// This entry takes the older clause and text records and has no summary parameters. The same lack
// of summary parameters in entry 21 fits the 0 expected for summaryRecordsBuilt with both.
LegacyStatus DB_API fakeExecute(ConnectionRecord*, LegacyLogonRecord*, TableHandle**, FieldList**,
                                ParamArray**, SortList*, uint32_t, IndexList**, uint16_t,
                                SelectionItem**, uint16_t, LinkRecord**, uint16_t, int16_t execute,
                                uint16_t, OlderClauseAdditions*, OlderSqlTextRecord*,
                                ErrorTextBuffer) {
    g_calls.entries.push_back(18);
    g_calls.executeFlag = execute;
    return kLegacyOk;
}
LegacyStatus DB_API fakeExecuteLegacy(ConnectionRecord*, LegacyLogonRecord*, TableHandle**,
                                      FieldList**, IndexList**, uint16_t, SelectionItem**,
                                      uint16_t, LinkRecord**, uint16_t, int16_t execute, uint16_t,
                                      SqlClauseAdditions*, SqlTextRecord*, ErrorTextBuffer) {
    g_calls.entries.push_back(21);
    g_calls.executeFlag = execute;
    return kLegacyOk;
}
// Success without a value, which the reading test expects to come out as a null value and not as
// an error.
LegacyStatus DB_API fakeReadLongValue(TableHandle*, LongValueRef*, void** value, ErrorTextBuffer) {
    *value = nullptr;  // nothing read back
    return kLegacyOk;
}

// A query on one table, alias orders, with the fields given.
struct OneTableQuery {
    // The query, the pointer list and the fields refer to one another inside this object, so it
    // must stay where it was built and its vectors must not grow afterwards.
    TableInfo table;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo*> pointers;
    std::vector<std::u16string> names;
    QueryDescription query;
    TableInfo* tables[1] = {&table};

    explicit OneTableQuery(std::vector<std::u16string> fieldNames) : names(std::move(fieldNames)) {
        table.serverName = const_cast<char16_t*>(u"sales.dbo.orders");
        table.alias = const_cast<char16_t*>(u"orders");
        // All fields are created before the loop takes their addresses; adding them one at a time
        // could move the earlier ones and leave dangling pointers.
        fields.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            fields[i].table = &table;
            fields[i].name = names[i].data();
            pointers.push_back(&fields[i]);
        }
        query.tableCount = 1;
        query.tables = tables;
        query.fieldCount = static_cast<uint32_t>(pointers.size());
        query.fields = pointers.data();
    }
};

// The fixture replaces the legacy driver's entries with fakes and starts with no execute entry at
// all; each test then offers the ones it needs. A rowset local to a test is destroyed before these
// members, so its clean-up still meets the fakes.
class RowsetRoad : public ::testing::Test {
  protected:
    // The record of calls is global and would otherwise carry over from the test before.
    void SetUp() override { g_calls = Calls{}; }

    DbServerHandle server_;
    SlotOverride<SQLOpenTableSlot> open_{g_preQEN3VDll.SQLOpenTable, fakeOpen};
    SlotOverride<SQLCloseTableSlot> close_{g_preQEN3VDll.SQLCloseTable, fakeClose};
    SlotOverride<SQLDescribeTableSlot> describe_{g_preQEN3VDll.SQLDescribeTable, fakeDescribe};
    SlotOverride<SQLFreeTableDescriptionSlot> free_{g_preQEN3VDll.SQLFreeTableDescription,
                                                    fakeFreeDescription};
    SlotOverride<SQLGetIndexListSlot> indexes_{g_preQEN3VDll.SQLGetIndexList, nullptr};
    SlotOverride<SQLCloseQuerySlot> closeQuery_{g_preQEN3VDll.SQLCloseQuery, fakeCloseQuery};
    SlotOverride<SQLExecuteQuerySlot> execute18_{g_preQEN3VDll.SQLExecuteQuery, nullptr};
    SlotOverride<SQLExecuteQueryExSlot> execute19_{g_preQEN3VDll.SQLExecuteQueryEx, nullptr};
    SlotOverride<SQLExecuteQueryEx2Slot> execute20_{g_preQEN3VDll.SQLExecuteQueryEx2, nullptr};
    SlotOverride<SQLExecuteQueryLegacySlot> execute21_{g_preQEN3VDll.SQLExecuteQueryLegacy,
                                                       nullptr};
    char16_t error_[kErrorTextChars] = {};
};

TEST_F(RowsetRoad, TheBestExecuteEntryOfferedRuns) {
    // The rows take away one preferred entry after another, which shows the order 20, 19, 18, 21.
    // The row with 18 and 21 is the one that proves 21 comes last although both are there.
    struct Case {
        bool has18, has19, has20, has21;
        std::vector<int> expected;  // the entries called, the query's end included
        // 1 for entries 19 and 20, which take summary items, and 0 for 18 and 21. With no entry at
        // all it is still 1.
        uint16_t summaryRecordsBuilt;
        LegacyStatus status;
    };
    const Case cases[] = {
        {true, true, true, true, {20, 45}, 1, kLegacyOk},
        {true, true, false, true, {19, 45}, 1, kLegacyOk},
        {true, false, false, true, {18, 45}, 0, kLegacyOk},
        {false, false, false, true, {21, 45}, 0, kLegacyOk},
        {false, false, false, false, {45}, 1, kLegacyNotSupported},
    };
    for (const Case& c : cases) {
        // The loop runs inside one test, so SetUp does not clear the calls between the rows.
        g_calls = Calls{};
        SlotOverride<SQLExecuteQuerySlot> e18(g_preQEN3VDll.SQLExecuteQuery,
                                              c.has18 ? fakeExecute : nullptr);
        SlotOverride<SQLExecuteQueryExSlot> e19(g_preQEN3VDll.SQLExecuteQueryEx,
                                                c.has19 ? fakeExecuteEx : nullptr);
        SlotOverride<SQLExecuteQueryEx2Slot> e20(g_preQEN3VDll.SQLExecuteQueryEx2,
                                                 c.has20 ? fakeExecuteEx2 : nullptr);
        SlotOverride<SQLExecuteQueryLegacySlot> e21(g_preQEN3VDll.SQLExecuteQueryLegacy,
                                                    c.has21 ? fakeExecuteLegacy : nullptr);
        OneTableQuery one({u"id", u"name"});
        const BuildOptions options;
        SqlTextRecord record;
        {
            // The rowset has its own block because the checks after it, the closed rowset on the
            // server and the full list of calls, hold once it has been destroyed.
            DbRowsetHandle rowset(&server_);
            EXPECT_TRUE(server_.rowsetOpen());
            EXPECT_EQ(rowset.buildAndExecute(&one.query, &options, 0, &record, error_), c.status);
            EXPECT_EQ(rowset.summaryRecordsBuilt, c.summaryRecordsBuilt);
            // The description carries its own name again once the statement ran.
            EXPECT_STREQ(rowset.descriptions[0]->tablePart, kTablePart);
        }
        EXPECT_FALSE(server_.rowsetOpen());
        EXPECT_EQ(g_calls.entries, c.expected) << c.has18 << c.has19 << c.has20 << c.has21;
        // Sequential reading, or nothing called.
        EXPECT_EQ(g_calls.executeFlag, c.status == kLegacyOk ? 1 : -1);
    }
}

// The query names columns out of table order and names id twice. That separates the order of the
// fields, which columnEntries follows, from the order of the columns in the description.
TEST_F(RowsetRoad, FieldsBindToTheirColumnsAndTheExprFormToAnUnnamedOne) {
    SlotOverride<SQLExecuteQueryExSlot> e19(g_preQEN3VDll.SQLExecuteQueryEx, fakeExecuteEx);
    OneTableQuery one({u"name", u"Expr1001", u"id", u"id"});
    const BuildOptions options;
    SqlTextRecord record;
    DbRowsetHandle rowset(&server_);
    ASSERT_EQ(rowset.buildAndExecute(&one.query, &options, 0, &record, error_), kLegacyOk);
    const FieldList& description = *rowset.descriptions[0];
    ASSERT_EQ(rowset.columnEntries.size(), 4u);
    EXPECT_EQ(rowset.columnEntries[0], &description.fields[2]);
    // The digits after "Expr" are 1000 plus the column's index from zero: 1001 gives index 1, the
    // unnamed column.
    EXPECT_EQ(rowset.columnEntries[1], &description.fields[1]);
    EXPECT_EQ(rowset.columnEntries[2], &description.fields[0]);
    // A second field on a selected column has no column entry.
    EXPECT_EQ(rowset.columnEntries[3], nullptr);
    // Offsets in the order of binding: name (11 + 1), the number (8), id (4).
    EXPECT_EQ(description.fields[2].selectedOffset, 0);
    EXPECT_EQ(description.fields[1].selectedOffset, 12);
    EXPECT_EQ(description.fields[0].selectedOffset, 20);
    // The last column starts at 20 and takes 4 bytes, so the row ends at 24.
    EXPECT_EQ(description.selectedRowSize, 24);
    EXPECT_EQ(description.selectedCount, 3);
    // All four fields count as summary items, the repeated id too, while only three columns are
    // selected.
    EXPECT_EQ(g_calls.summaryCount, 4);
}

TEST_F(RowsetRoad, AFieldNoColumnMatchesFailsTheStatement) {
    SlotOverride<SQLExecuteQueryExSlot> e19(g_preQEN3VDll.SQLExecuteQueryEx, fakeExecuteEx);
    // "nosuch" is no column. Expr1000 leads to index 0, which has a name of its own, and Expr1003
    // to index 3, one past the last of the three columns.
    for (const char16_t* name : {u"nosuch", u"Expr1000", u"Expr1003"}) {
        OneTableQuery one({u"id", name});
        const BuildOptions options;
        SqlTextRecord record;
        DbRowsetHandle rowset(&server_);
        EXPECT_EQ(rowset.buildAndExecute(&one.query, &options, 0, &record, error_), kLegacyFailed)
            << std::string(name, name + 1);
        // Calls from earlier turns stay in the list, so it need not be empty; the check is that
        // the last one is not the execute entry.
        EXPECT_TRUE(g_calls.entries.empty() || g_calls.entries.back() != 19);
    }
}

TEST_F(RowsetRoad, ARowPast65535BytesIsRefused) {
    SlotOverride<SQLExecuteQueryExSlot> e19(g_preQEN3VDll.SQLExecuteQueryEx, fakeExecuteEx);
    // Takes the place of the fixture's describe entry for this test.
    SlotOverride<SQLDescribeTableSlot> describe(g_preQEN3VDll.SQLDescribeTable, describeWide);
    // The id takes 4 bytes and the name 65535, so the row needs at least 65539, more than 16 bits
    // can count.
    OneTableQuery one({u"id", u"name"});
    const BuildOptions options;
    SqlTextRecord record;
    DbRowsetHandle rowset(&server_);
    EXPECT_EQ(rowset.buildAndExecute(&one.query, &options, 0, &record, error_),
              kLegacyNotSupported);
}

// A rowset of three fields whose summary items the test names, read from one row buffer.
class HandMadeRowset : public ::testing::Test {
  protected:
    // Fills in by hand the state that binding and reading work on, so no query has to be built or
    // run. The vectors indexed by statement have one entry, those indexed by field have three, and
    // they must stay in step with the two counts.
    void SetUp() override {
        rowset_.fieldCount = 3;
        rowset_.statementCount = 1;
        description_ = makeDescription();
        rowset_.descriptions = {description_};
        rowset_.tableHandles = {nullptr};
        rowset_.indexLists = {nullptr};
        // 24 bytes hold the 4 of id, the 8 of the number and the 12 set aside for the name.
        rowset_.rowBuffers = {std::vector<uint8_t>(24)};
        rowset_.nullIndicators = {std::vector<uint16_t>(3)};
        rowset_.keyBuffers = {{}};
        rowset_.keyNullIndicators = {std::vector<uint16_t>(3)};
        // All three fields belong to statement 0, the only one.
        rowset_.statementNumbers = {0, 0, 0};
        for (uint16_t c = 0; c < 3; ++c) {
            description_->fields[c].selected = 1;
            rowset_.columnEntries.push_back(&description_->fields[c]);
        }
        // The number follows the 4 bytes of id, and the name starts at 4 + 8 = 12.
        description_->fields[1].selectedOffset = 4;
        description_->fields[2].selectedOffset = 12;
        // Sized before the loop below stores the addresses of the items.
        items_.resize(3);
        names_ = {"id", "Name(2)", "name"};
        for (size_t i = 0; i < 3; ++i) {
            items_[i].fieldName = names_[i].data();
            itemPointers_[i] = &items_[i];
        }
        rowset_.summaryItems = itemPointers_;
    }
    // The fixture's members outlive this call, so the rowset can still be detached here from the
    // array of items before its own destructor runs.
    void TearDown() override {
        rowset_.summaryItems = nullptr;  // the test's own
        delete[] description_->fields;
        delete description_;
    }

    // Checks the answer and keeps the binding, null or not, in bindings_, so a returned pointer
    // stays valid to the end of the test.
    DbBindingHandle* bind(const FieldRef& ref, DbError expected = kDbOk) {
        DbBindingHandle* binding = nullptr;
        EXPECT_EQ(DbBindToField(&rowset_, &ref, &binding, nullptr), expected);
        bindings_.emplace_back(binding);
        return binding;
    }

    DbRowsetHandle rowset_{nullptr};
    FieldList* description_ = nullptr;
    std::vector<SummaryItem> items_;
    SummaryItem* itemPointers_[3] = {};
    std::vector<std::string> names_;
    // Declared after rowset_ and therefore destroyed before it, so no binding outlives the rowset
    // it was made from.
    std::vector<std::unique_ptr<DbBindingHandle>> bindings_;
};

TEST_F(HandMadeRowset, NamesFindTheirFieldsWithTheOccurrenceSuffixOrBindTheFirst) {
    FieldRef byName;
    byName.name = u"Name";
    // Name and occurrence together are looked up as "Name(2)", which is the second item.
    byName.occurrence = 2;
    DbBindingHandle* second = bind(byName);
    EXPECT_EQ(second->summaryItem, &items_[1]);
    EXPECT_EQ(second->columnEntry, &description_->fields[1]);
    byName.name = u"name";
    // With occurrence 0 the plain name is used. It finds the third item, so the data lies at
    // offset 12 and the null indicator at index 2.
    byName.occurrence = 0;
    EXPECT_EQ(bind(byName)->data, rowset_.rowBuffers[0].data() + 12);
    EXPECT_EQ(bindings_.back()->nullIndicator, rowset_.nullIndicators[0].data() + 2);
    // A name that fits no item does not fail: the binding falls back to the first field, at offset
    // 0.
    byName.name = u"unknown";
    EXPECT_EQ(bind(byName)->data, rowset_.rowBuffers[0].data());

    // Without summary items, names are the columns'; Expr1001 names the unnamed second column.
    rowset_.summaryRecordsBuilt = 0;
    byName.name = u"Expr1001";
    DbBindingHandle* computed = bind(byName);
    EXPECT_EQ(computed->columnEntry, &description_->fields[1]);
    EXPECT_EQ(computed->nullIndicator, rowset_.nullIndicators[0].data() + 1);
}

// Positions count from one. Position 1 reads map[0], which is 2, and so ends at the third column.
TEST_F(HandMadeRowset, PositionsGoThroughTheColumnMapAndMustLieInTheFieldList) {
    uint32_t map[3] = {2, 0, 1};
    rowset_.columnMap = map;
    FieldRef byPosition;
    byPosition.mode = kFieldRefByPosition;
    byPosition.position = 1;
    EXPECT_EQ(bind(byPosition)->columnEntry, &description_->fields[2]);
    // The values just below and just above the valid range of 1 to 3. Both are refused and leave
    // the binding null.
    for (uint32_t outside : {0u, 4u}) {
        byPosition.position = outside;
        EXPECT_EQ(bind(byPosition, kDbMissingArgument), nullptr);
    }
    rowset_.columnMap = nullptr;
    // A field without a column to read cannot be bound.
    rowset_.columnEntries[1] = nullptr;
    // Without a map, position 2 goes straight to index 1, the entry just cleared. The position
    // itself is valid, so the answer is a different error from the one for a position out of
    // range.
    byPosition.position = 2;
    EXPECT_EQ(bind(byPosition, kDbFailed), nullptr);
}

// One binding on id is reused throughout, and its buffer and column type are changed between the
// reads, so the order of the steps matters.
TEST_F(HandMadeRowset, ReadingAnswersForBuffersBindingsAndLongValues) {
    FieldRef first;
    first.mode = kFieldRefByPosition;
    first.position = 1;
    DbBindingHandle* id = bind(first);
    void* value = nullptr;
    uint16_t isNull = 0;
    uint32_t type = 0, ownership = 0;
    // An adopted buffer smaller than the value.
    int16_t small = 0;
    id->callerBuffer = &small;
    // Two bytes for an integer of four: the read must fail instead of writing past the buffer.
    id->callerBufferSize = sizeof small;
    void* adopted = &small;
    EXPECT_EQ(DbReadFieldValue(&rowset_, id, 0, 0, &adopted, sizeof small, &isNull, &type,
                               &ownership, nullptr),
              kDbFailed);
    // A binding that points nowhere.
    DbBindingHandle nowhere;
    nowhere.columnEntry = &description_->fields[0];
    EXPECT_EQ(DbReadFieldValue(&rowset_, &nowhere, 0, 0, &value, 0, &isNull, &type, &ownership,
                               nullptr),
              kDbFailed);
    // The pointer was null before the read, so anything in it now was put there by the failed call
    // and is the host's to free.
    hostFree(value);
    value = nullptr;
    // A long value: without the entry 13; read back as nothing, a null value in the host's
    // pointer.
    description_->fields[0].valueType = kLegacyMemo;
    // Drops the small buffer adopted above, so that the long value is not measured against it.
    id->callerBuffer = nullptr;
    {
        SlotOverride<SQLReadLongValueSlot> none(g_preQEN3VDll.SQLReadLongValue, nullptr);
        EXPECT_EQ(DbReadFieldValue(&rowset_, id, 0, 0, &value, 0, &isNull, &type, &ownership,
                                   nullptr),
                  kDbNotSupported);
    }
    SlotOverride<SQLReadLongValueSlot> empty(g_preQEN3VDll.SQLReadLongValue, fakeReadLongValue);
    char16_t own[4] = u"abc";
    // The host offers its own buffer this time. The read must leave this pointer as it is and
    // report the null through the indicator and the ownership, not by clearing the pointer.
    value = own;
    EXPECT_EQ(DbReadFieldValue(&rowset_, id, 0, 0, &value, sizeof own, &isNull, &type, &ownership,
                               nullptr),
              kDbOk);
    EXPECT_EQ(isNull, 1);
    EXPECT_EQ(ownership, kValueInCallerBuffer);
    EXPECT_EQ(value, own);
    // The type is still reported although the value is null.
    EXPECT_EQ(type, kDbTypeMemo);

    // Without record entries a read answers 11.
    SlotOverride<SQLReadRecordSlot> read(g_preQEN3VDll.SQLReadRecord, nullptr);
    SlotOverride<SQLReadRecordExSlot> readEx(g_preQEN3VDll.SQLReadRecordEx, nullptr);
    EXPECT_EQ(DbReadRecord(&rowset_, kReadNextRecord, 0, nullptr, nullptr), kDbFailed);
    // Leaving sequential mode sends the read to the entry by key, so that one is removed as well
    // to get the same answer.
    rowset_.sequentialMode = 0;
    SlotOverride<SQLReadRecordByKeySlot> byKey(g_preQEN3VDll.SQLReadRecordByKey, nullptr);
    EXPECT_EQ(DbReadRecord(&rowset_, kReadNextRecord, 0, nullptr, nullptr), kDbFailed);
}

}  // namespace
