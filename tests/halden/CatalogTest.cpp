// CatalogTest.cpp - the catalog queries of the logon, the table list and its count, the owner
// lookup and the describing of tables and views, as the client sends them, with permissions
// that change what the table list returns; and the catalog kept current by the server's DDL.
#include <algorithm>

#include "SalesFixture.h"

namespace haldentest {
namespace {

using CatalogTest = SalesTest;

// The condition c.uid=user_id() narrows sysusers to the current user's row, so each object is
// listed once, whoever owns it. The trailing space matters, because tableListText may append its
// type filter directly.
constexpr const char* kListStart =
    "SELECT a.name, user_name (a.uid), a.type FROM sysusers c, sysobjects a WHERE c.uid=user_id() ";
// Here sysusers is joined on the object's owner instead of the current user, which still gives one
// row per object, so the count matches the length of the list for the same filters.
constexpr const char* kCountStart =
    "SELECT COUNT(*) FROM sysusers c, sysobjects a WHERE a.uid = c.uid ";
// The test ranks grants by whom they name: an entry for uid 0 weighs 0, one for a uid above the
// user's, such as a group's, weighs 2, and the user's own weighs 4. The weights are even, so the
// lowest bit of the maximum is still that of the winning protecttype, and an odd one permits. With
// an odd p for a grant and p+1 for a revocation, a public grant gives p and the user's own
// revocation p+5, which is even and refuses.
constexpr const char* kPermissionStart =
    " AND (suser_id()=1 OR a.uid=user_id() OR ((SELECT max(sign(b.uid)*(2-sign(b.uid-user_id()))*2"
    "+protecttype) FROM sysprotects b, sysusers c, sysobjects a";
// Both =* joins bind to the a and c of the subquery's own FROM clause, not to the outer query, so
// the result is the same for every object listed. When no entry matches, max gives NULL, the
// comparison is not true, and only owned objects or the suser_id()=1 branch remain.
constexpr const char* kPermissionEnd =
    " WHERE b.id=*a.id AND (b.uid=0 OR b.uid=user_id() OR b.uid=*c.gid) AND (action=193 OR "
    "action=224))&1)=1) ";

// The table list as the client writes it: the filters, then the permission test.
std::string tableListText(const char* start, const std::string& creator, const std::string& name,
                          const std::string& kinds) {
    // The creator and name go between quotes unchanged, so a quote inside them must already be
    // doubled by the caller. Both are LIKE patterns, and an empty one leaves its filter out.
    std::string text = start;
    if (!creator.empty()) text += " AND user_name (a.uid) LIKE '" + creator + "'";
    if (!name.empty()) text += " AND a.name LIKE '" + name + "'";
    // No space is put before AND: it follows either the trailing space of the start text or the
    // closing quote of a filter, and both end the previous token.
    text += "AND a.type IN " + kinds;
    return text + kPermissionStart + kPermissionEnd;
}

// The same permission test with a subquery that reads the outer query's object and user.
constexpr const char* kPerObjectList =
    "SELECT a.name, user_name (a.uid), a.type FROM sysusers c, sysobjects a WHERE c.uid=user_id() "
    "AND a.type IN ('U','V','P') AND (suser_id()=1 OR a.uid=user_id() OR ((SELECT "
    "max(sign(b.uid)*(2-sign(b.uid-user_id()))*2+protecttype) FROM sysprotects b WHERE b.id=a.id "
    "AND (b.uid=0 OR b.uid=user_id() OR b.uid=c.gid) AND (action=193 OR action=224))&1)=1)";

// Three logins read the same lists: command_ as report, clerk_ as a member of the group staff, and
// administrator_ as sa. The grants differ between tests, while the objects stay the six that SetUp
// leaves.
class TableListTest : public CatalogTest {
  protected:
    // The order counts: the login clerk and the group staff must exist before sp_adduser names
    // them, and sa needs its password before it can connect. The table report_notes is created
    // through command_, so report owns it and sees it without a grant.
    void SetUp() override {
        CatalogTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before its connection is used.
        if (HasFatalFailure()) return;
        ASSERT_EQ(hal_ctl_add_login(kServer, "clerk", "clerk pass", nullptr), 1);
        // The list starts from no grants at all.
        runSqlWithoutGrants(
            "revoke all on customers from public; revoke all on orders from public;"
            "revoke all on order_details from public; revoke all on custorders from public;"
            "revoke execute on getorders from public");
        runSqlWithoutGrants("sp_addgroup staff");
        runSqlWithoutGrants("sp_adduser clerk, clerk, staff");
        ASSERT_EQ(hal_ctl_set_password(kServer, "sa", "admin pass"), 1);
        EXPECT_EQ(
            resultTypes(command_, "create table report_notes (n int)"),
            (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
        clerk_ = loginCommand("clerk", "clerk pass");
        administrator_ = loginCommand("sa", "admin pass");
    }

    // Opens a separate connection for the login and moves it to sales, which clerk needs because
    // it was added without a default database. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    HalCommand* loginCommand(const char* user, const char* password) {
        HalConnection* connection = newConnection(user, password);
        EXPECT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
        HalCommand* command = newCommand(connection);
        EXPECT_EQ(
            resultTypes(command, "use sales"),
            (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
        return command;
    }

    // The names the list gives, sorted.
    std::vector<std::string> names(HalCommand* command, const std::string& sql) {
        // The list has no ORDER BY, so sorting makes the comparison independent of row order.
        // Duplicates are kept, so an object listed twice fails the test.
        std::vector<std::string> found;
        for (const auto& row : rows(command, sql)) found.push_back(row[0]);
        std::sort(found.begin(), found.end());
        return found;
    }

    // Both commands are set at the end of SetUp and stay null if it stops early, in which case the
    // test body does not run.
    HalCommand* clerk_ = nullptr;
    HalCommand* administrator_ = nullptr;
};

using Names = std::vector<std::string>;

// Runs the client's text and the per-object variant side by side after each change of grants. The
// two differ wherever a single grant opens the whole list in the client's text but only one object
// in the variant.
TEST_F(TableListTest, ListsWhatEachLoginMaySeeAsTheTextSays) {
    // Must stay in sorted order, as names() returns it. The catalog tables are missing because
    // type 'S' is not among the kinds asked for.
    const Names kEverything = {"customers",     "custorders", "getorders",
                               "order_details", "orders",     "report_notes"};
    const std::string kAll = tableListText(kListStart, "", "", "('~','U','V','P')");
    // Steps build on each other: a change starts from the grants the previous step left and first
    // takes back what that step gave, so reordering or removing one changes the expectations after
    // it.
    struct Step {
        const char* change;  // run by dbo before the lists are read
        Names report, clerk;
        Names reportPerObject, clerkPerObject;
    };
    // The expectations also show that revoking an existing grant leaves no refusal behind: in the
    // third step report has just lost its own grant on orders, yet the group's grant still opens
    // the list for it. Revoking from report what only public holds, as in the fourth step, does
    // outweigh the public grant.
    const Step kSteps[] = {
        // Owned objects only.
        {nullptr, {"report_notes"}, {}, {"report_notes"}, {}},
        // A grant to the user: the text's subquery reads its own sysobjects, so any grant of
        // the user's opens the whole list; per object only the granted one.
        {"grant select on orders to report", kEverything, {}, {"orders", "report_notes"}, {}},
        // A group's grant: the text's subquery matches any user's group.
        {"revoke select on orders from report; grant select on orders to staff",
         kEverything,
         kEverything,
         {"report_notes"},
         {"orders"}},
        // A grant to public, and a revocation of the user's own that outweighs it.
        {"revoke select on orders from staff; grant select on customers to public; "
         "revoke select on customers from report",
         {"report_notes"},
         kEverything,
         {"report_notes"},
         {"customers"}},
        // Execute on the procedure counts too.
        {"revoke select on customers from public; grant execute on getorders to clerk",
         {"report_notes"},
         kEverything,
         {"report_notes"},
         {"getorders"}},
    };
    for (const Step& step : kSteps) {
        if (step.change != nullptr) runSqlWithoutGrants(step.change);
        // The label names the failing step, since all steps share the same five checks.
        std::string label = step.change != nullptr ? step.change : "no grants";
        EXPECT_EQ(names(command_, kAll), step.report) << label;
        EXPECT_EQ(names(clerk_, kAll), step.clerk) << label;
        EXPECT_EQ(names(command_, kPerObjectList), step.reportPerObject) << label;
        EXPECT_EQ(names(clerk_, kPerObjectList), step.clerkPerObject) << label;
        // The system administrator sees everything, whatever is granted.
        EXPECT_EQ(names(administrator_, kAll), kEverything) << label;
    }
}

TEST_F(TableListTest, FiltersAndTheCountTwin) {
    // This one grant opens the whole list for report, so whatever is absent below was removed by
    // the filters and not by the permission test.
    runSqlWithoutGrants("grant select on orders to report");
    std::vector<HalDataFormat> columns;
    Rows found =
        rows(command_, tableListText(kListStart, "dbo", "ord%", "('~','U','V','P')"), &columns);
    // The pattern is anchored at the start of the name, so 'ord%' finds order_details and orders
    // but not custorders.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Rows{{"order_details", "dbo", "U"}, {"orders", "dbo", "U"}}));
    // Stops the test before the indexing below could run past the end of the vector.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_STREQ(columns[0].name, "name");
    EXPECT_STREQ(columns[1].name, "");  // user_name (a.uid): an expression
    EXPECT_EQ(columns[1].datatype, HAL_DT_VARCHAR);
    EXPECT_STREQ(columns[2].name, "type");
    EXPECT_EQ(columns[2].datatype, HAL_DT_CHAR);
    EXPECT_EQ(names(command_, tableListText(kListStart, "report", "", "('~','U')")),
              (Names{"report_notes"}));
    EXPECT_EQ(names(command_, tableListText(kListStart, "", "", "('~','V')")),
              (Names{"custorders"}));
    EXPECT_EQ(names(command_, tableListText(kListStart, "", "", "('~','P')")),
              (Names{"getorders"}));
    EXPECT_EQ(names(command_, tableListText(kListStart, "", "sys%", "('~','S')")),
              (Names{"syscolumns", "syscomments", "sysobjects", "sysprotects", "sysusers"}));
    // The entry '~' matches no object's type, so it keeps the IN list valid even when no kind is
    // chosen and adds nothing to the result.
    EXPECT_EQ(names(command_, tableListText(kListStart, "", "", "('~')")), Names{});
    EXPECT_EQ(rows(command_, tableListText(kCountStart, "", "ord%", "('~','U','V')")),
              (Rows{{"2"}}));
    // Without a grant the count is still one row holding 0, not an empty result.
    EXPECT_EQ(rows(clerk_, tableListText(kCountStart, "", "", "('~','U','V')")), (Rows{{"0"}}));
    // The five are the tables customers, orders, order_details and report_notes and the view
    // custorders; getorders is left out because 'P' is not asked for.
    EXPECT_EQ(rows(administrator_, tableListText(kCountStart, "", "", "('~','U','V')")),
              (Rows{{"5"}}));
}

TEST_F(CatalogTest, LogonQueries) {
    std::vector<HalDataFormat> columns;
    // The names are qualified with master.dbo, so the query does not depend on the connection's
    // current database.
    Rows databases = rows(command_, "SELECT name FROM master.dbo.sysdatabases ", &columns);
    std::sort(databases.begin(), databases.end());
    EXPECT_EQ(databases, (Rows{{"master"}, {"sales"}}));
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_STREQ(columns[0].name, "name");
    EXPECT_EQ(columns[0].datatype, HAL_DT_VARCHAR);
    EXPECT_EQ(rows(command_, "SELECT dbname FROM master.dbo.syslogins WHERE name = 'report'"),
              (Rows{{"sales"}}));
    // The control call takes the name as it is, while the SQL text below has to double the quote
    // to find the same login.
    ASSERT_EQ(hal_ctl_add_login(kServer, "o'neil", "pw", "sales"), 1);
    EXPECT_EQ(rows(command_, "SELECT dbname FROM master.dbo.syslogins WHERE name = 'o''neil'"),
              (Rows{{"sales"}}));
    // An unknown login gives no rows rather than an error.
    EXPECT_EQ(rows(command_, "SELECT dbname FROM master.dbo.syslogins WHERE name = 'nobody'"),
              Rows{});
    // None of these returns rows, so each must report exactly success, done and the end of
    // results. The last one leaves the connection in master, so queries on sales objects would not
    // belong after it.
    for (const char* statement : {"use sales", "set textsize 2147483647", "use master"}) {
        EXPECT_EQ(resultTypes(command_, statement),
                  (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}))
            << statement;
    }
}

// The lookup carries no permission test; only name, owner and type decide. A wrong owner or a
// wrong type gives an empty result, not an error.
TEST_F(CatalogTest, OwnerLookup) {
    struct LookupCase {
        const char* name;
        // Must not be null, because its first character is read to decide whether the owner
        // condition is added.
        const char* owner;  // "" when none is given
        // Starts with a comma because it is appended directly after '~' in the IN list.
        const char* kinds;
        Rows expected;
    };
    const LookupCase kCases[] = {
        {"orders", "dbo", ",'U'", {{"dbo"}}},
        {"orders", "", ",'U'", {{"dbo"}}},
        {"orders", "report", ",'U'", {}},
        {"orders", "dbo", ",'P'", {}},
        {"getorders", "dbo", ",'P'", {{"dbo"}}},
        {"custorders", "", ",'V'", {{"dbo"}}},
        {"custorders", "", ",'U','V','S','P'", {{"dbo"}}},
        {"sysobjects", "", ",'S'", {{"dbo"}}},
        {"O''Brien", "", ",'U'", {}},
    };
    for (const LookupCase& c : kCases) {
        // The quote opened before the name is closed by whichever piece follows. With an owner the
        // text reads name = 'orders' AND user_name(uid) = 'dbo' AND type IN ('~','U'); without one
        // the last piece closes the name's own quote.
        std::string sql =
            std::string("SELECT user_name(uid) FROM sysobjects WHERE name = '") + c.name +
            (*c.owner != '\0' ? std::string("' AND user_name(uid) = '") + c.owner : "") +
            "' AND type IN ('~'" + c.kinds + ")";
        EXPECT_EQ(rows(command_, sql), c.expected) << sql;
    }
}

TEST_F(CatalogTest, DescribingTablesAndViews) {
    struct ColumnCase {
        const char* name;
        int32_t datatype;
        int32_t maxLength;
    };
    const ColumnCase kOrders[] = {{"id", HAL_DT_INT, 4},        {"custid", HAL_DT_INT, 4},
                                  {"amount", HAL_DT_MONEY, 8},  {"orderdate", HAL_DT_DATETIME, 8},
                                  {"note", HAL_DT_VARCHAR, 40}, {"code", HAL_DT_BINARY, 2}};
    std::vector<HalDataFormat> columns;
    // The condition 0 = 1 is never true, so the server sends the column formats and no rows, which
    // is how a table is described without reading its data.
    EXPECT_EQ(rows(command_, "SELECT * FROM sales.dbo.orders WHERE 0 = 1", &columns), Rows{});
    ASSERT_EQ(columns.size(), std::size(kOrders));
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_STREQ(columns[i].name, kOrders[i].name);
        EXPECT_EQ(columns[i].datatype, kOrders[i].datatype) << kOrders[i].name;
        EXPECT_EQ(columns[i].maxLength, kOrders[i].maxLength) << kOrders[i].name;
    }
    // Emptied so that the checks below cannot be met by the formats of the previous query.
    columns.clear();
    EXPECT_EQ(rows(command_, "SELECT * FROM sales.dbo.custorders WHERE 0 = 1", &columns), Rows{});
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_STREQ(columns[0].name, "name");
    EXPECT_EQ(columns[0].datatype, HAL_DT_VARCHAR);
    EXPECT_EQ(columns[2].datatype, HAL_DT_MONEY);
    // A view keeps its definition's literals and conversions in the text the engine keeps.
    runSql(
        "create view dated as select o.id, convert(varchar(12), o.orderdate, 101) as day,"
        " \"Jan 5, 2020\" as since from orders o where o.code = 0x0A1B");
    // Only the order with code 0x0A1B passes the filter. Style 101 gives month/day/year, and the
    // double-quoted text is taken as a value, not as a column name, and comes back in the full
    // date form.
    EXPECT_EQ(rows(command_, "SELECT * FROM dated"),
              (Rows{{"10", "01/05/2020", "2020-01-05 00:00:00.000"}}));
    // The view keeps its outer join.
    EXPECT_EQ(rows(command_, "SELECT v.name, v.id FROM sales.dbo.custorders v WHERE v.id IS NULL"),
              (Rows{{"Baker", "NULL"}}));
}

// Reads the catalog with plain queries before and after DDL. The columns id and custid are both
// four-byte integers to the client, yet their stored type and status differ, so both fields are
// compared here.
TEST_F(CatalogTest, DdlKeepsTheCatalogCurrent) {
    EXPECT_EQ(rows(command_,
                   "select c.name, c.type, c.length, c.status from syscolumns c, sysobjects o "
                   "where c.id = o.id and o.name = 'orders' order by c.colid"),
              (Rows{{"id", "56", "4", "0"},
                    {"custid", "38", "4", "8"},
                    {"amount", "110", "8", "8"},
                    {"orderdate", "111", "8", "8"},
                    {"note", "39", "40", "8"},
                    {"code", "45", "2", "8"}}));
    EXPECT_EQ(rows(command_,
                   "select c.name, c.type, c.prec, c.scale from syscolumns c where c.id = "
                   "object_id('order_details') and c.name = 'price'"),
              (Rows{{"price", "108", "10", "2"}}));
    EXPECT_EQ(
        rows(command_, "select type, user_name(uid) from sysobjects where name = 'custorders'"),
        (Rows{{"V", "dbo"}}));
    // The definition is kept as it was written, with the *= join operator intact, so the stored
    // text can be compared word for word.
    EXPECT_EQ(
        rows(command_, "select t.text from syscomments t where t.id = object_id('custorders')"),
        (Rows{{"create view custorders as select c.name, o.id, o.amount from customers c, "
               "orders o where c.id *= o.custid"}}));
    // The report login's own table, then gone again.
    EXPECT_EQ(resultTypes(command_, "create table mine (n int, d smalldatetime)"),
              (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    // The table was created through report's connection, so report owns it, unlike the fixture's
    // objects, which belong to dbo.
    EXPECT_EQ(rows(command_, "select user_name(uid), type from sysobjects where name = 'mine'"),
              (Rows{{"report", "U"}}));
    // One row each for n and d.
    EXPECT_EQ(rows(command_, "select count(*) from syscolumns where id = object_id('mine')"),
              (Rows{{"2"}}));
    EXPECT_EQ(resultTypes(command_, "drop table report.mine"),
              (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    // Dropping the table must remove its catalog row as well; the query after it checks that the
    // name no longer resolves.
    EXPECT_EQ(rows(command_, "select count(*) from sysobjects where name = 'mine'"), (Rows{{"0"}}));
    EXPECT_EQ(failure(connection_, command_, "select * from mine"), "Invalid object name 'mine'.");
}

// The cases in the table run on report's connection, and the three after it go through the control
// call, which gets past the ownership check and so reaches other refusals.
TEST_F(CatalogTest, RefusedDefinitionsAndChanges) {
    struct RefusedCase {
        const char* sql;
        const char* message;
    };
    // New tables here are named bad or notmine, the names the last query counts; a case that would
    // create a table under another name must extend that query.
    const RefusedCase kCases[] = {
        {"create table bad (n blob)", "Unknown datatype 'blob' of column 'n'."},
        {"create table bad (n varchar(0))", "Unknown datatype 'varchar(0)' of column 'n'."},
        {"create table orders (n int)",
         "There is already an object named 'orders' in the database."},
        {"create table master..elsewhere (n int)",
         "Objects are created in the current database; 'master..elsewhere' is in another."},
        {"create table dbo.notmine (n int)",
         "Objects are created with their creator as owner; 'dbo.notmine' names another."},
        {"create table bad (n int identity)",
         "Identity columns are not supported: near 'identity'."},
        {"alter table orders add extra int",
         "This server keeps its catalog itself: 'alter table' is not supported."},
        {"create trigger t on orders for insert as select 1",
         "This server keeps its catalog itself: 'create trigger' is not supported."},
        {"drop table orders", "Only the owner of 'orders' may change it."},
        {"grant select on orders to report", "Only the owner of 'orders' may change it."},
        {"drop table nosuch", "Invalid object name 'nosuch'."},
        {"delete from sysobjects", "not authorized"},
        {"update sysusers set uid = 1", "not authorized"},
        {"insert into sysprotects values (1, 3, 193, 1, 1)", "not authorized"},
        {"create database other",
         "CREATE DATABASE permission denied: only the system administrator creates databases."},
    };
    // All cases share one connection, so a refused statement must also leave it usable for the
    // next.
    for (const RefusedCase& c : kCases)
        EXPECT_EQ(failure(connection_, command_, c.sql), c.message) << c.sql;
    char error[256];
    // A result of 0 means the statement was refused, and the reason is then written to the buffer.
    EXPECT_EQ(hal_ctl_run_sql(kServer, kDatabase, "drop table sysusers", error, sizeof error), 0);
    EXPECT_STREQ(error, "'sysusers' is a catalog table and cannot be dropped.");
    EXPECT_EQ(hal_ctl_run_sql(kServer, kDatabase, "grant select on orders to nobody", error,
                              sizeof error),
              0);
    EXPECT_STREQ(error, "'nobody' is no user or group of this database.");
    EXPECT_EQ(hal_ctl_run_sql(kServer, kDatabase, "grant execute on orders to report", error,
                              sizeof error),
              0);
    EXPECT_STREQ(error, "'execute' cannot be granted on 'orders'.");
    // Nothing of the refused statements is left behind.
    EXPECT_EQ(rows(command_, "select count(*) from sysobjects where name in ('bad', 'notmine')"),
              (Rows{{"0"}}));
}

// The steps depend on each other: the database comes first, then the login that defaults to it,
// then the group and the user in it, and only then can keeper connect.
TEST_F(CatalogTest, ServerStatementsForDatabasesUsersAndGroups) {
    char error[256];
    ASSERT_EQ(hal_ctl_run_sql(kServer, kDatabase, "create database archive", error, sizeof error),
              1)
        << error;
    // A name alone begins a call only as a batch's first statement.
    EXPECT_EQ(
        hal_ctl_run_sql(kServer, "archive", "select 1; sp_addgroup readers", error, sizeof error),
        0);
    // The call is refused without adding the group, since adding readers again further down
    // succeeds.
    EXPECT_STREQ(error, "near \"sp_addgroup\": syntax error");
    ASSERT_EQ(hal_ctl_run_sql(kServer, "archive", "sp_addlogin 'keeper', 'keeper pass', archive",
                              error, sizeof error),
              1)
        << error;
    EXPECT_EQ(hal_ctl_run_sql(kServer, "archive", "sp_addlogin keeper, other", error, sizeof error),
              0);
    EXPECT_STREQ(error, "A login named 'keeper' already exists.");
    // With exec a call may stand anywhere in the batch. The group is added first because
    // sp_adduser names it, here through named parameters.
    ASSERT_EQ(hal_ctl_run_sql(kServer, "archive",
                              "exec sp_addgroup readers; exec sp_adduser @loginame = keeper, "
                              "@grpname = readers; create table old (n int)",
                              error, sizeof error),
              1)
        << error;
    EXPECT_EQ(hal_ctl_run_sql(kServer, "archive", "sp_adduser keeper", error, sizeof error), 0);
    EXPECT_STREQ(error, "A user or group named 'keeper' already exists in the database.");
    EXPECT_EQ(hal_ctl_run_sql(kServer, "archive", "sp_addgroup", error, sizeof error), 0);
    EXPECT_STREQ(error,
                 "Procedure 'sp_addgroup' expects parameter '@grpname', which was not supplied.");
    // No use statement is needed, because the login was added with archive as its default
    // database.
    HalConnection* keeper = newConnection("keeper", "keeper pass");
    ASSERT_EQ(ct_connect(keeper, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
    HalCommand* command = newCommand(keeper);
    // Groups are rows of sysusers too, so the user's gid is looked up as a uid to find the group's
    // name.
    EXPECT_EQ(rows(command,
                   "select db_name(), user_name(), suser_name(), u.name from sysusers u "
                   "where u.uid = (select gid from sysusers where uid = user_id())"),
              (Rows{{"archive", "keeper", "keeper", "readers"}}));
    EXPECT_EQ(failure(keeper, command, "sp_addgroup writers"),
              "Only the database owner may add groups.");
    EXPECT_EQ(failure(keeper, command, "sp_addlogin other, pw"),
              "Only the system administrator may add logins.");
    // The 3 is keeper's server user id, so a login added earlier in the fixture or in this test
    // may change the message.
    EXPECT_EQ(failure(keeper, command, "use sales"),
              "Server user id 3 is not a valid user in database 'sales'.");
}

}  // namespace
}  // namespace haldentest
