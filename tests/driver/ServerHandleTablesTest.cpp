// ServerHandleTablesTest.cpp - the server handle's table methods against the stand-in server: a
// handle logged on through the legacy logon entry opens a table or a stored procedure named by a
// TableInfo, describes it, and releases what it was given; empty entries and empty places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbInterface.h"
#include "PreQEN3VDll.h"
#include "ScratchFolder.h"
#include "ServerHandle.h"
#include "SlotOverride.h"
#include "halden/control.h"
#include "n3v/LegacyText.h"
#include "olddb/FieldList.h"
#include "olddb/IndexList.h"
#include "olddb/LegacyLogonRecord.h"
#include "olddb/TableHandle.h"

namespace {

constexpr const char* kServer = "handleserver";
constexpr const char* kDatabase = "sales";
constexpr const char* kUser = "report";
constexpr const char* kPassword = "table pass";

// A server with a table and a procedure, and a handle logged on to it as the logon export does.
class ServerHandleTables : public ::testing::Test {
  protected:
    // The order matters: the entry points are bound before anything is called through them, the
    // server needs its database before the login and the SQL, and the logon comes last, when the
    // objects it will use exist and are granted.
    void SetUp() override {
        char16_t errorText[kErrorTextChars] = {};
        g_preQEN3VDll.BindEntryPoints(nullptr, errorText);
        hal_ctl_reset();
        hal_ctl_set_interfaces_file(scratch_.write("interfaces", "").c_str());
        ASSERT_EQ(hal_ctl_create_server(kServer, (scratch_.path() / "server").string().c_str()), 1);
        ASSERT_EQ(hal_ctl_create_database(kServer, kDatabase), 1);
        ASSERT_EQ(hal_ctl_add_login(kServer, kUser, kPassword, kDatabase), 1);
        // The table comes before the procedure that selects from it. Its two columns, id and note,
        // are what the description test expects.
        runSql("create table orders (id int, note varchar(8))");
        runSql("create procedure getorders as select id from orders");

        // A reference into the handle, so filling it sets the handle's own record. The logon then
        // stores the connection through connectionPlace(), which is what the table methods work
        // with.
        LegacyLogonRecord& logon = *handle_.logonRecord();
        SafeStrCpy(logon.serverName, sizeof logon.serverName, kServer);
        SafeStrCpy(logon.databaseName, sizeof logon.databaseName, kDatabase);
        SafeStrCpy(logon.userName, sizeof logon.userName, kUser);
        // The password is not part of the record filled above; it goes to the logon as a separate,
        // writable buffer.
        char password[512] = {};
        SafeStrCpy(password, sizeof password, kPassword);
        char16_t logonError[kLogonErrorTextChars] = {};
        const LegacyLogonOptions options;
        ASSERT_EQ(g_preQEN3VDll.SQLLogOnSQLServerWithExtendableOptions(
                      &logon, handle_.connectionPlace(), password, 1, &options, logonError),
                  kLegacyOk);
    }
    void TearDown() override {
        // Closed before logging off, because an open table refers to the handle's connection.
        // Tests that have already closed theirs leave null places, for which this call answers
        // success.
        handle_.closeTableAndDescription(&table_, &description_, error_);
        handle_.logOff();
        hal_ctl_reset();
        hal_ctl_set_interfaces_file(nullptr);
    }

    // Runs statements as the server, and grants what the database holds to the login.
    void runSql(const char* sql) {
        char error[512] = {};
        ASSERT_EQ(hal_ctl_run_sql(kServer, kDatabase, sql, error, sizeof error), 1) << error;
        // The handle's login uses what the server made.
        ASSERT_EQ(hal_ctl_grant_all_to_public(kServer, kDatabase), 1);
    }

    // Keeps the caller's pointer and does not copy the text, so the string behind it has to
    // outlive the TableInfo. The pointer is not const, which is why the tests pass data() of a
    // local, modifiable string.
    static TableInfo tableInfo(char16_t* serverName, uint32_t tableType) {
        TableInfo table;
        table.serverName = serverName;
        table.tableType = tableType;
        return table;
    }

    n3vtest::ScratchFolder scratch_;
    DbServerHandle handle_;
    // The table and its description are members and not locals, so TearDown can still release them
    // when an assertion ends a test early.
    TableHandle* table_ = nullptr;
    FieldList* description_ = nullptr;
    char16_t error_[kErrorTextChars] = {};
};

TEST_F(ServerHandleTables, AProceduresNameIsWrappedOnceAndOpenedAsAProcedure) {
    // A procedure's last name part is wrapped in "Proc(...)" when the name is qualified:
    // "sales.dbo.getorders" opens as "sales.dbo.Proc(getorders)". A name already wrapped stays as
    // it is, and so does the unqualified "getorders". Tables and views keep their names and share
    // kind 1, while procedures have kind 2.
    const struct {
        std::u16string name;
        uint32_t tableType;
        const char* opened;
        uint16_t kind;
    } cases[] = {
        {u"sales.dbo.getorders", kTableTypeProcedure, "sales.dbo.Proc(getorders)", 2},
        {u"sales.dbo.Proc(getorders)", kTableTypeProcedure, "sales.dbo.Proc(getorders)", 2},
        {u"getorders", kTableTypeProcedure, "getorders", 2},
        {u"sales.dbo.orders", kTableTypeTable, "sales.dbo.orders", 1},
        {u"sales.dbo.orders", kTableTypeView, "sales.dbo.orders", 1},
    };
    for (const auto& c : cases) {
        // The case array is const, so the name is copied into a string whose data() is writable
        // and which lives through the round.
        std::u16string name = c.name;
        const TableInfo table = tableInfo(name.data(), c.tableType);
        ASSERT_EQ(handle_.openTable(&table, &table_, error_), kLegacyOk) << c.opened;
        ASSERT_NE(table_, nullptr);
        EXPECT_STREQ(table_->name, c.opened);
        EXPECT_EQ(table_->tableKind, c.kind) << c.opened;
        EXPECT_EQ(table_->connection, handle_.connection());
        EXPECT_EQ(table_->dateOption, kDefaultQueryOptions.dateOption);
        EXPECT_EQ(handle_.closeTable(&table_, error_), kLegacyOk);
        // The place is emptied by the close, which lets the next round open into the same member.
        EXPECT_EQ(table_, nullptr);
    }
}

TEST_F(ServerHandleTables, ATableIsOpenedDescribedAndReleased) {
    std::u16string name = u"sales.dbo.orders";
    const TableInfo table = tableInfo(name.data(), kTableTypeTable);
    // One call fills both places; the matching release further down takes both as well.
    ASSERT_EQ(handle_.openTableAndDescribe(&table, &table_, &description_, error_), kLegacyOk);
    ASSERT_NE(description_, nullptr);
    ASSERT_EQ(description_->fieldCount, 2);
    const FieldDescription* fields = description_->fields;
    EXPECT_STREQ(fields[0].name, "id");
    EXPECT_STREQ(fields[1].name, "note");
    EXPECT_STREQ(description_->tablePart, "orders");

    IndexList* indexes = nullptr;
    // Fetched directly through the entry point with the handle's table and description, then
    // released through the handle, so a list from the entry can be freed by the method.
    ASSERT_EQ(g_preQEN3VDll.SQLGetIndexList(table_, description_, &indexes, error_), kLegacyOk);
    EXPECT_EQ(indexes->count, 2);
    EXPECT_EQ(handle_.freeIndexList(&indexes, error_), kLegacyOk);
    EXPECT_EQ(indexes, nullptr);

    EXPECT_EQ(handle_.closeTableAndDescription(&table_, &description_, error_), kLegacyOk);
    EXPECT_EQ(table_, nullptr);
    EXPECT_EQ(description_, nullptr);
}

// The open and the describe are one step for the caller: when it fails, both places are null and
// there is nothing to close. The message must still be in error_ after that cleanup.
TEST_F(ServerHandleTables, ATableThatCannotBeDescribedIsClosedAgain) {
    std::u16string name = u"sales.dbo.missing";
    const TableInfo table = tableInfo(name.data(), kTableTypeTable);
    EXPECT_EQ(handle_.openTableAndDescribe(&table, &table_, &description_, error_), kLegacyFailed);
    EXPECT_EQ(table_, nullptr);
    EXPECT_EQ(description_, nullptr);
    EXPECT_NE(error_[0], u'\0') << "the description's message";
}

// The first half runs with the entry points bound: a null place and a place that holds null both
// count as nothing to do. A null TableInfo is different and is a bad argument.
TEST_F(ServerHandleTables, EmptyPlacesAnswerSuccessAndEmptyEntriesNotSupported) {
    EXPECT_EQ(handle_.closeTable(&table_, error_), kLegacyOk);
    EXPECT_EQ(handle_.closeTable(nullptr, error_), kLegacyOk);
    EXPECT_EQ(handle_.freeTableDescription(&description_, error_), kLegacyOk);
    EXPECT_EQ(handle_.freeTableDescription(nullptr, error_), kLegacyOk);
    EXPECT_EQ(handle_.closeTableAndDescription(&table_, &description_, error_), kLegacyOk);
    IndexList* indexes = nullptr;
    EXPECT_EQ(handle_.freeIndexList(&indexes, error_), kLegacyOk);
    EXPECT_EQ(handle_.openTable(nullptr, &table_, error_), kLegacyBadArgument);

    std::u16string name = u"orders";
    const TableInfo table = tableInfo(name.data(), kTableTypeTable);
    // From here to the end of the test body the entries are empty. The overrides are locals, so
    // they are gone before TearDown closes and logs off.
    SlotOverride<SQLOpenTableSlot> open(g_preQEN3VDll.SQLOpenTable, nullptr);
    SlotOverride<SQLCloseTableSlot> close(g_preQEN3VDll.SQLCloseTable, nullptr);
    SlotOverride<SQLDescribeTableSlot> describe(g_preQEN3VDll.SQLDescribeTable, nullptr);
    SlotOverride<SQLFreeTableDescriptionSlot> free(g_preQEN3VDll.SQLFreeTableDescription, nullptr);
    SlotOverride<SQLFreeIndexListSlot> freeIndexes(g_preQEN3VDll.SQLFreeIndexList, nullptr);
    // The TableInfo is valid this time, so the answer can only come from the empty entry.
    EXPECT_EQ(handle_.openTable(&table, &table_, error_), kLegacyNotSupported);
    EXPECT_EQ(handle_.openTableAndDescribe(&table, &table_, &description_, error_),
              kLegacyNotSupported);
    // The same call with the same null place answered success above. The empty entry therefore
    // takes precedence over the empty place, and a change to the order of those two checks would
    // show here.
    EXPECT_EQ(handle_.closeTable(&table_, error_), kLegacyNotSupported);
    EXPECT_EQ(handle_.describeTable(table_, &description_, error_), kLegacyNotSupported);
    EXPECT_EQ(handle_.freeTableDescription(&description_, error_), kLegacyNotSupported);
    EXPECT_EQ(handle_.closeTableAndDescription(&table_, &description_, error_),
              kLegacyNotSupported);
    EXPECT_EQ(handle_.freeIndexList(&indexes, error_), kLegacyNotSupported);
}

}  // namespace
