// PermissionsTest.cpp - SELECT, INSERT, UPDATE, DELETE and EXECUTE as granted and revoked, for
// the test's login and a clerk of a group, against the owner and the system administrator; the
// catalog tables every user reads; logins with a default database that must exist.
#include <string>
#include <vector>

#include "HaldenFixture.h"

namespace haldentest {
namespace {

// A statement's outcome is compared with what the login running it was granted. SetUp creates
// tables, views and procedures and leaves gaps in the grants: report may read customers but not
// the view namelist over it, and may read secretlist and run getsecrets but not read the table
// secrets beneath them. attempt reduces a statement to an empty text or its refusal, which the
// tests check, mostly against tables of cases. SetUp uses runSqlWithoutGrants, because runSql
// would grant everything to public and leave nothing to refuse.
class PermissionsTest : public HaldenTest {
  protected:
    void SetUp() override {
        HaldenTest::SetUp();
        // An ASSERT in the base class returned from its own SetUp only, so without this check the
        // statements below would run against a server that may not exist.
        if (HasFatalFailure()) return;
        runSqlWithoutGrants(
            "create table customers (id int, name varchar(20));"
            "insert into customers values (1, 'Adams');"
            "create table secrets (id int, note varchar(20));"
            "insert into secrets values (1, 'hidden');"
            "create view namelist as select name from customers;"
            "create view secretlist as select note from secrets");
        // In Transact-SQL a procedure's body runs to the end of its batch, so each is created in a
        // call of its own.
        runSqlWithoutGrants("create procedure getnames as select name from customers");
        runSqlWithoutGrants("create procedure getsecrets as select note from secrets");
        runSqlWithoutGrants(
            "grant select on customers to public; grant execute on getnames to public;"
            "grant select on secretlist to report; grant execute on getsecrets to report");
        ASSERT_EQ(hal_ctl_set_password(kServer, "sa", "admin pass"), 1);
        HalConnection* connection = connect();
        report_ = {connection, newCommand(connection)};
    }

    struct Login {
        HalConnection* connection = nullptr;
        HalCommand* command = nullptr;
    };

    Login login(const char* user, const char* password) {
        HalConnection* connection = newConnection(user, password);
        EXPECT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
        HalCommand* command = newCommand(connection);
        // A login added without a default database, such as clerk, is not placed in sales by its
        // login, so the switch is made for every user. resultTypes gives at least one entry, so
        // front() is valid.
        EXPECT_EQ(resultTypes(command, "use sales").front(), HAL_RESULT_SUCCEEDED);
        return {connection, command};
    }

    // "" when the statement ran, else the text of its server message.
    std::string attempt(const Login& login, const std::string& sql) {
        // The whole batch is read before it is judged, so a refusal is found even when earlier
        // statements of the batch ran.
        std::vector<int32_t> types = resultTypes(login.command, sql);
        for (int32_t type : types) {
            if (type == HAL_RESULT_FAILED) return lastServerText(login.connection);
        }
        return "";
    }

    Login report_;
};

TEST_F(PermissionsTest, TheLoginDoesWhatItWasGrantedAndNothingElse) {
    struct UseCase {
        const char* sql;
        const char* refusal;  // null: it runs
    };
    // The objects a statement reads are checked in a join or a subquery too: the count over
    // customers is refused because of secrets inside it. The grant on customers does not carry
    // over to namelist, which has none of its own. The insert from secretlist may read its source
    // and is refused for the missing INSERT.
    const UseCase kCases[] = {
        {"select name from customers", nullptr},
        {"select c.name from sales.dbo.customers c where c.id = 1", nullptr},
        {"delete from customers",
         "DELETE permission denied on object customers, database sales, owner dbo."},
        {"insert into customers values (2, 'Baker')",
         "INSERT permission denied on object customers, database sales, owner dbo."},
        {"update customers set name = 'x'",
         "UPDATE permission denied on object customers, database sales, owner dbo."},
        {"select note from secrets",
         "SELECT permission denied on object secrets, database sales, owner dbo."},
        {"select c.name from customers c, secrets s where c.id = s.id",
         "SELECT permission denied on object secrets, database sales, owner dbo."},
        {"select count(*) from customers where id in (select id from secrets)",
         "SELECT permission denied on object secrets, database sales, owner dbo."},
        {"select name from namelist",
         "SELECT permission denied on object namelist, database sales, owner dbo."},
        // A view or a procedure of the owner of what it reads needs no more than its own grant.
        {"select note from secretlist", nullptr},
        {"exec getsecrets", nullptr},
        {"exec getnames", nullptr},
        {"insert into customers select 10, note from secretlist",
         "INSERT permission denied on object customers, database sales, owner dbo."},
    };
    for (const UseCase& c : kCases) {
        std::string failed = attempt(report_, c.sql);
        EXPECT_EQ(failed, c.refusal == nullptr ? "" : c.refusal) << c.sql;
        if (c.refusal != nullptr) {
            EXPECT_EQ(lastServerNumber(report_.connection), 30011) << c.sql;
        }
    }
    // A refused statement changed nothing.
    EXPECT_EQ(rows(report_.command, "select id, name from customers"), (Rows{{"1", "Adams"}}));
    // The owner and the system administrator may do everything.
    Login administrator = login("sa", "admin pass");
    EXPECT_EQ(attempt(administrator, "delete from secrets where id = 1"), "");
    // report creates this table itself and so owns it, and needs no grant to change it.
    EXPECT_EQ(attempt(report_,
                      "create table mine (n int); insert into mine values (1);"
                      "update mine set n = 2; delete from mine"),
              "");
}

TEST_F(PermissionsTest, RevocationsAndGroupsAsTheServerWeighsThem) {
    ASSERT_EQ(hal_ctl_add_login(kServer, "clerk", "clerk pass", nullptr), 1);
    runSqlWithoutGrants("sp_addgroup staff");
    runSqlWithoutGrants("sp_adduser clerk, clerk, staff");
    Login clerk = login("clerk", "clerk pass");
    struct StepCase {
        const char* change;
        bool reportSelects, clerkSelects, clerkExecutes;
    };
    // Grants build up from step to step, so the order counts. After the third, report selects
    // through public and clerk through both staff and public. The fourth takes select from clerk
    // alone, who still executes through staff. The fifth removes what public and staff gave for
    // these statements, and both users are refused.
    const StepCase kSteps[] = {
        {nullptr, false, false, false},
        {"grant select on secrets to staff; grant execute on getsecrets to staff", false, true,
         true},
        {"grant select on secrets to public", true, true, true},
        // The user's own revocation outweighs what public and its group have.
        {"revoke select on secrets from clerk", true, false, true},
        {"revoke select on secrets from public; revoke execute on getsecrets from staff", false,
         false, false},
    };
    for (const StepCase& step : kSteps) {
        if (step.change != nullptr) runSqlWithoutGrants(step.change);
        std::string label = step.change != nullptr ? step.change : "no grants";
        EXPECT_EQ(attempt(report_, "select note from secrets").empty(), step.reportSelects)
            << label;
        EXPECT_EQ(attempt(clerk, "select note from secrets").empty(), step.clerkSelects) << label;
        EXPECT_EQ(attempt(clerk, "exec getsecrets").empty(), step.clerkExecutes) << label;
    }
}

TEST_F(PermissionsTest, EveryUserReadsTheCatalogAndOnlyTheAdministratorThePasswords) {
    const char* kCatalog[] = {
        "select count(*) from sysobjects",        "select count(*) from syscolumns",
        "select count(*) from sysusers",          "select count(*) from sysprotects",
        "select count(*) from syscomments",       "select count(*) from master.dbo.sysdatabases",
        "select count(*) from master..syslogins",
    };
    for (const char* sql : kCatalog) EXPECT_EQ(attempt(report_, sql), "") << sql;
    const std::string passwords =
        "select count(password) from master.dbo.syslogins where name in ('sa', 'report')";
    // count(password) counts only values that are not null. The query is not refused to report,
    // but both passwords come to it as null, giving 0; the administrator sees both and gets 2.
    EXPECT_EQ(rows(report_.command, passwords), (Rows{{"0"}}));
    EXPECT_EQ(rows(login("sa", "admin pass").command, passwords), (Rows{{"2"}}));
    // Read, never written, by any user but the server itself.
    EXPECT_NE(attempt(report_, "delete from sysprotects"), "");
}

TEST_F(PermissionsTest, ALoginsDefaultDatabaseMustExist) {
    // The refused call must leave no login behind: the connection fails, and the same name can
    // then be added with a database that exists.
    EXPECT_EQ(hal_ctl_add_login(kServer, "stray", "stray pass", "nosuchdb"), 0);
    // Made without connect or login, which would count the failed ct_connect against the test.
    HalConnection* stray = newConnection("stray", "stray pass");
    EXPECT_EQ(ct_connect(stray, kServer, HAL_NUL_TERMINATED), HAL_FAIL);
    EXPECT_EQ(hal_ctl_add_login(kServer, "stray", "stray pass", kDatabase), 1);
}

}  // namespace
}  // namespace haldentest
