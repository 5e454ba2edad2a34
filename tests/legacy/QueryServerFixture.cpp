// QueryServerFixture.cpp - the fixture's tables on the legacy heap, released before the
// connection they were opened on.
#include "QueryServerFixture.h"

#include "olddb/LegacyEntryPoints.h"

namespace legacytest {

// Runs queries against two small tables through the legacy execute and read entries. SetUp creates
// the tables, prepares the logon record and connects; open then adds a described table, execute
// unpacks a TestQuery into the entry's arguments, and read fills one table's RecordBuffers from
// the current record. reconnect and TearDown both clear tables_ before they let go of the
// connection. sentBefore_ marks how many commands had arrived at the last reconnect or open, so
// sent() leaves out the setup traffic.
const char* const kCustomersAndOrders =
    "create table customers (id int not null primary key, name varchar(40) not null, "
    "city varchar(20) null);"
    "create table orders (id int not null primary key, custid int not null, amount money null, "
    "orderdate datetime not null, note varchar(20) null);"
    "insert into customers values (1, 'Adams Hardware', 'Leeds');"
    "insert into customers values (2, 'O''Brien & Sons', 'Cork');"
    "insert into customers values (3, 'Baker Supplies', null);"
    "insert into customers values (4, 'Grüner Markt', 'Graz');"
    "insert into orders values (10, 1, 150.00, \"Jan 5 2020 10:00:00\", 'first');"
    "insert into orders values (11, 1, 50.00, \"Feb 14 2020 09:15:30\", null);"
    "insert into orders values (12, 2, 250.50, \"Mar 3 2020 14:00:00\", 'rush');"
    "insert into orders values (13, 4, 1999.99, \"Aug 1 2021 08:00:00\", 'abc  ')";

namespace {

constexpr const char* kTextSize = "set textsize 2147483647";

}  // namespace

// Sizes are taken from the list as it stands, so its columns must be marked first, and the list
// must outlive the buffers. Null words start at 0xFFFF, which tells a word not written from 0 (a
// value) and 1 (null).
RecordBuffers::RecordBuffers(const FieldList& described)
    : list(described),
      row(described.selectedRowSize),
      nulls(described.fieldCount, 0xFFFF),
      key(described.keySize),
      keyNulls(described.fieldCount, 0xFFFF) {}

const FieldDescription& RecordBuffers::field(const char* column) const {
    const FieldDescription* fields = list.fields;
    for (uint16_t i = 0; i < list.fieldCount; ++i)
        if (std::strcmp(fields[i].name, column) == 0) return fields[i];
    ADD_FAILURE() << "no column " << column;
    return fields[0];
}

size_t RecordBuffers::selectedIndex(const char* column) const {
    return markedBefore(column, false);
}

size_t RecordBuffers::keyIndex(const char* column) const { return markedBefore(column, true); }

// The count is the column's place among the marked ones: with id and note selected in orders, note
// gives 1, although three unmarked columns lie between. An unknown name gives the count of all
// marked columns.
size_t RecordBuffers::markedBefore(const char* column, bool keys) const {
    const FieldDescription* fields = list.fields;
    size_t index = 0;
    for (uint16_t i = 0; i < list.fieldCount && std::strcmp(fields[i].name, column) != 0; ++i)
        if ((keys ? fields[i].keyField : fields[i].selected) != 0) ++index;
    return index;
}

void QueryServerTest::SetUp() {
    LegacyServerTest::SetUp();
    // A fatal failure in the base SetUp returns from that method alone, so it has to be asked for
    // here.
    if (HasFatalFailure()) return;
    runSql(kCustomersAndOrders);
    logon_.queryOptionsRecord = kDefaultQueryOptions;
    // The logon points at its own options record, so a test can change queryOptionsRecord after
    // SetUp and have later calls see it.
    logon_.queryOptions = &logon_.queryOptionsRecord;
    reconnect(0);
}

void QueryServerTest::TearDown() {
    char mode[] = "GROUPBY";
    SQLFreeQueryText(&record_, mode, nullptr);
    tables_.clear();
    connection_.reset();
    LegacyServerTest::TearDown();
}

void QueryServerTest::reconnect(uint16_t asynchronous) {
    tables_.clear();
    connection_ = connect(asynchronous);
    ASSERT_NE(connection_, nullptr) << utf8(takeError());
    ASSERT_EQ(connection_->ExecuteSql(kTextSize, error_, 0), kLegacyOk) << utf8(takeError());
    // Counted after the text size statement, which therefore stays out of sent().
    sentBefore_ = commandsReceived(*connection_).size();
}

TestTable& QueryServerTest::open(const char* name, const std::vector<std::string>& selected,
                                 const std::vector<std::string>& keys) {
    char empty[] = "";
    char* text[1] = {empty};
    uint16_t opened = 0;
    TableHandle* table = nullptr;
    EXPECT_EQ(SQLOpenTable(connection_.get(), &logon_, name, kTableKindTable, text, &opened,
                           &table, error_),
              kLegacyOk);
    FieldList* list = nullptr;
    EXPECT_EQ(SQLDescribeTable(table, 1, &list, error_), kLegacyOk) << utf8(takeError());
    // The table is kept even when describing it failed. Each TestTable has its own heap block, so
    // the reference returned holds while more tables are opened, until tables_ is cleared.
    tables_.push_back(std::make_unique<TestTable>(table, list));
    if (list != nullptr) MarkColumns(*list, selected, keys);
    sentBefore_ = commandsReceived(*connection_).size();
    return *tables_.back();
}

LegacyStatus QueryServerTest::execute(TestQuery& query, int16_t execute, uint16_t layout,
                                      IndexList** indexes) {
    // The layout goes both into the parts and to the entry, so that the two agree.
    const QueryParts parts = query.parts(layout);
    return SQLExecuteQueryEx(
        connection_.get(), &logon_, parts.tables, parts.fieldLists, nullptr,
        const_cast<SortList*>(parts.sort), 0, indexes, parts.tableCount, parts.items,
        parts.itemCount, parts.links, parts.linkCount, execute, layout,
        const_cast<SqlClauseAdditions*>(parts.additions), &record_, parts.suppressSummaries,
        parts.summaries, parts.summaryCount, const_cast<GroupList*>(parts.group),
        parts.expressions, parts.expressionCount, const_cast<ExecuteOptions*>(parts.options),
        error_);
}

LegacyStatus QueryServerTest::read(const TestTable& table, RecordBuffers& buffers,
                                   uint16_t& recordRead, TestQuery* computed) {
    uint32_t unused = 99;
    // 99 is neither 0 nor 1, so a count the entry did not write shows up in the caller's checks.
    recordRead = 99;
    SummaryItem** items = nullptr;
    uint16_t count = 0;
    ExecuteOptions* options = nullptr;
    if (computed != nullptr) {
        const QueryParts parts = computed->parts(0);
        items = parts.summaries;
        count = parts.summaryCount;
        options = &computed->options();
    }
    const LegacyStatus status = SQLReadRecordEx(
        connection_.get(), table.handle(), buffers.row.data(), buffers.nulls.data(),
        buffers.key.data(), buffers.keyNulls.data(), &recordRead, &unused, items, count, options,
        error_);
    EXPECT_EQ(unused, 0u);
    return status;
}

std::vector<std::string> QueryServerTest::sent() const {
    std::vector<std::string> texts = commandsReceived(*connection_);
    texts.erase(texts.begin(), texts.begin() + static_cast<ptrdiff_t>(sentBefore_));
    return texts;
}

}  // namespace legacytest
