// ProcedureExecutionTest.cpp - a query over one stored procedure on a server of the test's own:
// its call texts in both layouts, its rowset word by word, the rows its description left on the
// command read without sending the call again, and the failures that close the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ParamTestValues.h"
#include "QueryServerFixture.h"
#include "halden/control.h"
#include "n3v/ExtParams.h"
#include "n3v/LegacyHeap.h"
#include "n3v/ProcedureExecution.h"
#include "n3v/SqlAssembly.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LongValueRef.h"
#include "olddb/OlderQueryRecords.h"
#include "olddb/ParamSqlTypes.h"
#include "olddb/RowsetRecord.h"

namespace legacytest {
namespace {

using Texts = std::vector<std::string>;

// The quote in O'Brien is doubled, because the value is written inside a quoted literal. Tests
// count this text among the commands received and script a failure on an exact match of it, so it
// has to change together with giveCustomerAndName.
constexpr const char* kCall = "sales.dbo.getnotes 5, 'O''Brien'";
constexpr const char* kDisplayGroupBy = "\r\nGROUP BY\r\n    ";

// A body of more than one piece of a long value.
std::string longBody() {
    // The running number makes the pieces differ, so a piece lost, repeated or swapped while a
    // long value is read changes the text. The loop ends at exactly 5000 bytes: 10 notes of 8
    // bytes, 90 of 9 and 411 of 10, the last being "note 510; ".
    std::string body;
    for (int i = 0; body.size() < 5000; ++i) body += "note " + std::to_string(i) + "; ";
    return body;
}

// One parameter of a list as the driver interface fills it.
struct Given {
    int16_t type;
    std::string bytes;  // none when empty
    bool null = false;
};

// Adds a parameter list of its own to the connection, tables and display record of the base
// fixture. Values are given first, then a procedure table is opened or made, then the execute
// entry or the path under it is run with both.
class ProcedureExecutionTest : public QueryServerTest {
  protected:
    // A fatal assertion in the base SetUp returns from that function alone, so the failure is
    // asked for here before any SQL is run on a connection that may not be there.
    void SetUp() override {
        QueryServerTest::SetUp();
        if (HasFatalFailure()) return;
        // Notes 1 and 2 belong to customer 5 and note 3 to customer 6, so a call with 5 that
        // returned note 3 would show that its parameter was not applied.
        runSql("create table notes (id int not null, custid int not null, body text null);"
               "insert into notes values (1, 5, '" + longBody() + "');"
               "insert into notes values (2, 5, 'short');"
               "insert into notes values (3, 6, 'another customer''s')");
        // The order by fixes the sequence in which the tests compare the rows, and the who column
        // stands between the two that are selected.
        runSql("create procedure getnotes @custid int, @who varchar(20) as "
               "select id, @who as who, body from notes where custid = @custid order by id");
    }
    void TearDown() override {
        FreeExtParamList(parameters_);
        QueryServerTest::TearDown();
    }

    // The fixture's parameter list, made anew of these values.
    void give(const std::vector<Given>& values) {
        // The previous list goes first, so a test can call this repeatedly, as the loop over the
        // call texts does. On the first call the pointer is still null.
        FreeExtParamList(parameters_);
        parameters_ = NewExtParamList();
        for (const Given& value : values) {
            ExtParamFields fields;
            fields.sqlType = value.type;
            // Empty bytes are passed as a null pointer with length 0, not as a pointer to an empty
            // text.
            fields.value = value.bytes.empty() ? nullptr : value.bytes.data();
            fields.length = static_cast<uint32_t>(value.bytes.size());
            fields.nullable = 1;
            // The null flag is independent of the bytes: a value can be flagged null and still
            // carry a 5 or an x, which the call text then has to ignore.
            fields.null = value.null ? 1 : 0;
            // A failed assertion leaves this function but not the test that called it, and the
            // list then holds the values appended so far.
            ASSERT_TRUE(AppendExtParamInfo(*parameters_, NewExtParamInfo(fields)));
        }
    }
    // 5 and O'Brien, the values the call is made with.
    void giveCustomerAndName() {
        give({{kSqlInteger, bytesOf(int32_t{5})}, {kSqlVarChar, textBytes("O'Brien")}});
    }

    // The procedure opened as the driver interface opens it, described with the fixture's
    // values; its id and body selected, the column between them not, so that each selected
    // column is read at its own place in the result.
    TestTable& openProcedure() {
        // The values must have been given before this is called, because describing the procedure
        // sends its call with them and leaves the rows on the command.
        char empty[] = "";
        char* text[1] = {empty};
        uint16_t opened = 0;
        TableHandle* table = nullptr;
        // The table is opened under the Proc(...) form of the name, while the call that the server
        // receives names sales.dbo.getnotes without it.
        EXPECT_EQ(SQLOpenTable(connection_.get(), &logon_, "sales.dbo.Proc(getnotes)",
                               kTableKindProcedure, text, &opened, &table, error_),
                  kLegacyOk);
        FieldList* list = nullptr;
        EXPECT_EQ(SQLDescribeProcedure(table, 1, &list, parameters_, error_), kLegacyOk)
            << utf8(takeError());
        // The fixture owns the table through a pointer, so the reference returned stays good when
        // more tables are added. The list may be null after a failed describe, which is why
        // callers assert on it first.
        tables_.push_back(std::make_unique<TestTable>(table, list));
        if (list != nullptr) MarkColumns(*list, {"id", "body"});
        return *tables_.back();
    }

    // A procedure table of the test's own on the fixture's connection, its columns as given.
    TestTable& procedureOf(const std::vector<TestColumn>& columns) {
        tables_.push_back(std::make_unique<TestTable>("sales.dbo.getnotes", "getnotes", columns,
                                                      kTableKindProcedure));
        TableHandle* table = tables_.back()->handle();
        // This table was never opened through the driver interface, so the connection and the
        // command that the path works on are set by hand.
        table->connection = connection_.get();
        table->command = &connection_->Command();
        return *tables_.back();
    }
    TestTable& plainProcedure() { return procedureOf({{"id"}}); }

    // SQLExecuteQueryEx over the one procedure table with the fixture's values.
    LegacyStatus executeQuery(const TestTable& table, uint16_t layout) {
        // The entry takes parallel arrays of tables, field lists and parameter lists; here they
        // have one element, with no sort, items or links beside them.
        TableHandle* tables[1] = {table.handle()};
        FieldList* lists[1] = {table.list()};
        return SQLExecuteQueryEx(connection_.get(), &logon_, tables, lists, &parameters_,
                                 nullptr, 0, nullptr, 1, nullptr, 0, nullptr, 0, 1, layout,
                                 nullptr, &record_, 0, nullptr, 0, nullptr, nullptr, 0, nullptr,
                                 error_);
    }
    // The procedure path itself, with the already-running flag as given.
    LegacyStatus runPath(const TestTable& table, uint16_t layout, int16_t running) {
        // With running at 1 the rows are taken as already there and nothing is sent; with 0 the
        // path sends the call itself. Going past the entry means that the caller prepares the
        // display record.
        return ExecuteProcedure(connection_.get(), table.handle(), table.list(), parameters_,
                                layout, running, nullptr, &record_, error_);
    }
    // The display record as the execute entry hands it to the path: with its keywords.
    void displayKeywords() {
        char mode[] = "GROUPBY";
        // The old texts are released before the record is overwritten, since the fresh record no
        // longer points to them.
        SQLFreeQueryText(&record_, mode, nullptr);
        record_ = SqlTextRecord{};
        ASSERT_EQ(SetDisplayKeywords(1, &record_, nullptr), kLegacyOk);
    }

    // Tests take this before and after a run to prove that nothing was sent, whatever the status
    // says.
    size_t commandCount() const { return commandsReceived(*connection_).size(); }

    // The ids and bodies of the records to the end of the rows.
    struct Note {
        int32_t id;
        std::string body;
        // Lets whole vectors of notes be compared in one expectation.
        bool operator==(const Note& other) const { return id == other.id && body == other.body; }
    };
    std::vector<Note> readNotes(const TestTable& table) {
        RecordBuffers buffers(*table.list());
        std::vector<Note> notes;
        readToEnd(table, buffers, 10, [&](const RecordBuffers& record) {
            // The body is fetched inside the callback, while the buffers still hold the reference
            // that belongs to this record.
            notes.push_back({record.value<int32_t>("id"), bodyOf(table, record)});
        });
        return notes;
    }
    // The record buffer holds a reference to the long value, not its text, so the text takes a
    // second read through the table. A null column gives "(null)" and a read that yields no value
    // "(none)", so the two differ in a failure message.
    std::string bodyOf(const TestTable& table, const RecordBuffers& buffers) {
        if (buffers.null("body") != 0) return "(null)";
        LongValueRef reference = buffers.value<LongValueRef>("body");
        void* value = nullptr;
        EXPECT_EQ(SQLReadLongValue(table.handle(), &reference, &value, error_), kLegacyOk);
        if (value == nullptr) return "(none)";
        // The text is copied as a zero-terminated string before the value it came from is freed.
        std::string text(static_cast<const char*>(value));
        SQLFreeLongValue(nullptr, &value, nullptr);
        return text;
    }

    // Null until a test gives values, and null again in the case that runs without a list.
    ExtParamList* parameters_ = nullptr;
};

// Describing a procedure already runs it. Executing it afterwards has to take over those waiting
// rows, because a second call would repeat whatever the procedure does.
TEST_F(ProcedureExecutionTest, TheRowsTheDescriptionLeftAreReadAndTheCallIsReceivedOnce) {
    giveCustomerAndName();
    TestTable& procedure = openProcedure();
    ASSERT_NE(procedure.list(), nullptr);
    ASSERT_EQ(executeQuery(procedure, 0), kLegacyOk) << utf8(takeError());
    const Texts received = commandsReceived(*connection_);
    EXPECT_EQ(std::count(received.begin(), received.end(), kCall), 1) << "the describe's call";
    EXPECT_EQ(received.back(), kCall) << "nothing sent after it";
    // No text is left on the command, so nothing remains to be sent later.
    EXPECT_EQ(connection_->Command().KeptText(), nullptr);

    // Note 1 has to come back with all 5000 bytes, and note 3 of the other customer not at all.
    EXPECT_EQ(readNotes(procedure), (std::vector<Note>{{1, longBody()}, {2, "short"}}));
}

TEST_F(ProcedureExecutionTest, CallTextsInBothLayouts) {
    struct Case {
        const char* name;
        std::vector<Given> values;
        // Tells a list without values from no list at all; both give the bare procedure name.
        bool withList;
        const char* call;
    };
    // The marker is copied by its length, so its content does not decide where it ends.
    const std::string marker(kNullMarker, kNullMarkerLength);
    // The two kinds of null are written differently. A null flag gives a bare NULL even for a
    // varchar, while a null marker in the bytes goes through the type's own formatting: 'NULL' in
    // quotes for the varchar, NULL without them for the integer.
    const Case cases[] = {
        {"a number and a quoted name",
         {{kSqlInteger, bytesOf(int32_t{5})}, {kSqlVarChar, textBytes("O'Brien")}},
         true,
         "sales.dbo.getnotes 5, 'O''Brien'"},
        {"a date", {{kSqlDate, bytesOf(ParamDate{2020, 1, 5})}}, true,
         "sales.dbo.getnotes '2020-01-05'"},
        {"null flags whatever the type",
         {{kSqlInteger, bytesOf(int32_t{5}), true},
          {kSqlVarChar, textBytes("x"), true},
          {kSqlBinary, "", true}},
         true,
         "sales.dbo.getnotes NULL, NULL, NULL"},
        {"null markers quoted as their type quotes",
         {{kSqlVarChar, marker}, {kSqlInteger, marker}},
         true,
         "sales.dbo.getnotes 'NULL', NULL"},
        {"binary", {{kSqlBinary, textBytes("0A1B")}}, true, "sales.dbo.getnotes 0x0A1B"},
        {"an empty list", {}, true, "sales.dbo.getnotes"},
        {"no list", {}, false, "sales.dbo.getnotes"},
    };
    TestTable& procedure = plainProcedure();
    for (const Case& c : cases) {
        give(c.values);
        if (!c.withList) {
            FreeExtParamList(parameters_);
            // The pointer is cleared after the release because the next give and TearDown release
            // it again.
            parameters_ = nullptr;
        }
        const size_t before = commandCount();

        // The record is made anew for each case, since the path replaces the keywords it finds
        // there.
        displayKeywords();
        ASSERT_EQ(runPath(procedure, 1, 1), kLegacyOk) << c.name;
        // The display text begins with EXEC, while the text for the server, checked further down,
        // is the call alone.
        EXPECT_STREQ(record_.selectKeyword, (std::string("EXEC ") + c.call).c_str()) << c.name;
        EXPECT_EQ(packed(record_.procedureFlag), 1) << c.name;
        // A call has no FROM, WHERE or ORDER BY, so the keywords set beforehand must be gone and
        // their lists empty. The GROUP BY keyword is the one that stays.
        for (SqlTextField field :
             {kSelectListField, kFromKeywordField, kFromListField, kWhereKeywordField,
              kWhereTextField, kOrderByKeywordField, kOrderByListField})
            EXPECT_EQ(GetSqlText(record_, field), nullptr) << c.name << " at " << field;
        EXPECT_EQ(packed(record_.reserved8), 0) << c.name;
        EXPECT_STREQ(GetSqlText(record_, kGroupByKeywordField), kDisplayGroupBy) << c.name;

        // Built on its own, the call stays on the command as kept text. That gives the next run
        // something to drop: with its running flag set it must clear the text without sending it.
        ASSERT_EQ(BuildExecText(*procedure.handle(), parameters_, nullptr, &record_, 0, error_),
                  kLegacyOk)
            << c.name;
        EXPECT_STREQ(connection_->Command().KeptText(), c.call) << c.name;
        ASSERT_EQ(runPath(procedure, 0, 1), kLegacyOk) << c.name;
        EXPECT_EQ(connection_->Command().KeptText(), nullptr) << c.name;
        EXPECT_EQ(commandCount(), before) << c.name << ": nothing sent";
    }
}

TEST_F(ProcedureExecutionTest, TheOlderEntryHandsBackTheCallWithItsFlag) {
    TestTable& procedure = plainProcedure();
    ParamArray values{};
    // The older entry takes its parameters as a ParamArray, which has to lead to the same call
    // text as the newer list does.
    ParamValue* customer = NewParamValue(kSqlInteger, 0, 0, "@custid");
    const std::string five = bytesOf(int32_t{5});
    ASSERT_TRUE(SetParamValueBytes(*customer, five.data(), five.size()));
    ASSERT_TRUE(AppendParamValue(values, customer));
    ParamArray* pointer = &values;
    TableHandle* tables[1] = {procedure.handle()};
    FieldList* lists[1] = {procedure.list()};
    OlderSqlTextRecord older{};
    EXPECT_EQ(SQLExecuteQuery(connection_.get(), &logon_, tables, lists, &pointer, nullptr, 0,
                              nullptr, 1, nullptr, 0, nullptr, 0, 1, 1, nullptr, &older, error_),
              kLegacyOk)
        << utf8(takeError());
    EXPECT_STREQ(older.selectKeyword, "EXEC sales.dbo.getnotes 5");
    EXPECT_EQ(packed(older.procedureFlag), 1);
    EXPECT_EQ(packed(older.fromKeyword), nullptr);
    // The text handed back is the caller's to release; the parameter array is cleared separately.
    HeapRelease(older.selectKeyword);
    ClearParamArray(values);
}

TEST_F(ProcedureExecutionTest, TheRowsetDescribesEachMarkedFieldAtItsPosition) {
    // The who column is neither selected nor a key. It leaves a gap, so the selected columns are
    // expected at 1, 3 and 4 and a plain running count would fail.
    TestTable& procedure = procedureOf({
        {"id", kLegacyInt32, HAL_DT_INT, 4, 4, true, true},
        {"who", kLegacyString, HAL_DT_VARCHAR, 21, 20, false, false},
        {"body", kLegacyMemo, HAL_DT_TEXT, 10, 32767, true, false},
        {"amount", kLegacyNumber, HAL_DT_MONEY, 8, 8, true, true},
    });
    const FieldList& list = *procedure.list();
    // An earlier query's record is replaced.
    ASSERT_EQ(BuildProcedureRowset(*procedure.handle(), list), kLegacyOk);
    // Both are set to zero so that the 1 expected below can come from this run alone.
    procedure.handle()->firstTable = procedure.handle()->lastTable = 0;
    displayKeywords();
    ASSERT_EQ(runPath(procedure, 1, 1), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(packed(procedure.handle()->firstTable), 1);
    EXPECT_EQ(packed(procedure.handle()->lastTable), 1);

    const RowsetRecord* record = procedure.handle()->rowset;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(packed(record->selectedRowSize), packed(list.selectedRowSize));
    EXPECT_EQ(packed(record->selectedCount), 3);
    EXPECT_EQ(packed(record->keyRowSize), packed(list.keySize));
    EXPECT_EQ(packed(record->keyCount), 2);
    EXPECT_EQ(packed(record->recordsRead), 0u);
    EXPECT_EQ(packed(record->keyText), nullptr);
    EXPECT_EQ(packed(record->keyField), nullptr);
    // All four fields are counted here, who included, against three selected and two keys.
    EXPECT_EQ(packed(record->procedureFieldCount), 4);
    EXPECT_EQ(packed(record->recordEstimate), 0);

    using Words = std::vector<uint16_t>;
    // Flattens a column's seven words into one vector, so that a single expectation compares them
    // all and a failure prints them together.
    const auto words = [](const RowsetColumn& column) {
        return Words{column.resultColumn,  column.fieldPosition, column.bufferOffset,
                     column.bufferLength,  column.valueType,     column.serverDatatype,
                     column.declaredLength};
    };
    const FieldDescription* fields = list.fields;
    const RowsetColumn* selected = packed(record->selectedColumns);
    EXPECT_EQ(words(selected[0]), (Words{1, 1, fields[0].selectedOffset, 4, kLegacyInt32,
                                         HAL_DT_INT, 4}));
    EXPECT_EQ(words(selected[1]), (Words{3, 3, fields[2].selectedOffset, 10, kLegacyMemo,
                                         HAL_DT_TEXT, 32767}));
    EXPECT_EQ(words(selected[2]), (Words{4, 4, fields[3].selectedOffset, 8, kLegacyNumber,
                                         HAL_DT_MONEY, 8}));
    const RowsetColumn* keys = packed(record->keyColumns);
    // A key column is one byte longer than the same column among the selected ones: 5 against 4
    // for id, 9 against 8 for amount.
    EXPECT_EQ(words(keys[0]), (Words{1, 1, fields[0].keyOffset, 5, kLegacyInt32, HAL_DT_INT, 4}));
    EXPECT_EQ(words(keys[1]), (Words{4, 4, fields[3].keyOffset, 9, kLegacyNumber, HAL_DT_MONEY,
                                     8}));
    // This array runs parallel to the selected columns, so body, the second of them, is at index
    // 1.
    MemoFile* const* memoFiles = packed(record->memoFiles);
    EXPECT_EQ(memoFiles[0], nullptr);
    EXPECT_NE(memoFiles[1], nullptr) << "the long column's";
    EXPECT_EQ(memoFiles[2], nullptr);

    // More fields marked than the list counts would pass the arrays: refused, no record left.
    procedure.list()->keyFieldCount = 1;
    EXPECT_EQ(runPath(procedure, 0, 1), kLegacyBadArgument);
    EXPECT_EQ(procedure.handle()->rowset, nullptr);
}

TEST_F(ProcedureExecutionTest, ARowsetOrCallThatCannotBeAllocatedClosesTheRows) {
    giveCustomerAndName();
    TestTable& procedure = procedureOf({{"id"}, {"body", kLegacyMemo, HAL_DT_TEXT, 10, 100}});
    for (uint16_t layout : {uint16_t{1}, uint16_t{0}}) {
        uint32_t failures = 0;
        // Each round lets one more allocation through before the failure, so every allocation of
        // the path fails once. Rounds 0 to 4 fail and round 5 succeeds; the limit of 20 only ends
        // the loop if success never comes.
        for (uint32_t after = 0; after < 20; ++after) {
            // The keywords are set before the failure is armed, so their own allocations are not
            // counted.
            if (layout != 0) displayKeywords();
            const size_t before = commandCount();
            FailNextHeapAllocations(1, after);
            const LegacyStatus status = runPath(procedure, layout, 0);
            // Disarmed at once, or a failure that the run did not use up would strike a later
            // allocation.
            FailNextHeapAllocations(0);
            if (status == kLegacyOk) break;
            ++failures;
            EXPECT_EQ(status, kLegacyOutOfMemory) << layout << " after " << after;
            EXPECT_EQ(procedure.handle()->rowset, nullptr) << layout << " after " << after;
            EXPECT_EQ(commandCount(), before) << layout << " after " << after;
            // In the other layout the record may still hold the text of the display run that
            // succeeded, so it is checked here alone.
            if (layout != 0) {
                EXPECT_EQ(packed(record_.selectKeyword), nullptr) << after;
            }
        }
        // The record, its three arrays, and the call.
        EXPECT_EQ(failures, 5u) << layout;
        EXPECT_NE(procedure.handle()->rowset, nullptr) << layout;
    }
}

TEST_F(ProcedureExecutionTest, ARefusedValueClosesTheRowsAndSendsNothing) {
    // The first value is good and the second is not a number although its type is numeric, so the
    // refusal comes after part of the call could have been written.
    give({{kSqlInteger, bytesOf(int32_t{5})},
          {kSqlNumeric, textBytes("1; delete from notes")}});
    TestTable& procedure = plainProcedure();
    const size_t before = commandCount();
    // The runs say that the call is not yet running, so a value let through would show up as a
    // command received.
    for (uint16_t layout : {uint16_t{1}, uint16_t{0}}) {
        if (layout != 0) displayKeywords();
        EXPECT_EQ(runPath(procedure, layout, 0), kLegacyBadArgument) << layout;
        EXPECT_EQ(procedure.handle()->rowset, nullptr) << layout;
        EXPECT_EQ(commandCount(), before) << layout;
    }
    EXPECT_EQ(packed(record_.selectKeyword), nullptr);
}

TEST_F(ProcedureExecutionTest, ACallNotYetRunningIsSentAndAFailedSendClosesTheRows) {
    giveCustomerAndName();
    TestTable& procedure = openProcedure();
    ASSERT_NE(procedure.list(), nullptr);
    // The describe has sent the call once and left its rows. With the flag at 0 the path must send
    // it again, which makes two, and the rows read afterwards are those of one call, not of both.
    ASSERT_EQ(runPath(procedure, 0, 0), kLegacyOk) << utf8(takeError());
    const Texts received = commandsReceived(*connection_);
    EXPECT_EQ(std::count(received.begin(), received.end(), kCall), 2) << "sent again";
    EXPECT_EQ(connection_->Command().KeptText(), nullptr);
    EXPECT_EQ(readNotes(procedure).size(), 2u);

    const int32_t script = hal_ctl_script(kCall, HAL_CTL_MATCH_EXACT, 1);
    // The message is scripted before the failed result, and its text must reach the caller
    // unchanged.
    ASSERT_EQ(hal_ctl_script_message(script, 2812, 16, 62, "Stored procedure not found."), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_FAILED), 1);
    EXPECT_EQ(runPath(procedure, 0, 0), kLegacyFailed);
    EXPECT_EQ(takeError(), u"Stored procedure not found.");
    // The successful run above left a rowset record, so a null here shows that the failed send
    // removed it.
    EXPECT_EQ(procedure.handle()->rowset, nullptr);
}

}  // namespace
}  // namespace legacytest
