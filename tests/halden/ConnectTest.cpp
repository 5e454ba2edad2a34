// ConnectTest.cpp - logging in to the test server as the driver does: properties, ct_connect
// with right and wrong passwords, unknown servers, the default database and "use".
#include <string>

#include "HaldenFixture.h"

namespace haldentest {
namespace {

using ConnectTest = HaldenTest;

// The select names no database and no "use" is sent, so it finds the table only if the login
// starts in the database where runSql made it. A clean login must also leave no message of either
// kind.
TEST_F(ConnectTest, RightPasswordConnectsToTheDefaultDatabase) {
    runSql("create table only_in_sales (id int); insert into only_in_sales values (7)");
    HalConnection* connection = connect();
    HalCommand* command = newCommand(connection);
    query(command, "select id from only_in_sales");
    int32_t id = 0;
    int32_t received = 0;
    ASSERT_EQ(ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &received), HAL_SUCCEED);
    // The only column of the row is read whole in one call, hence HAL_END_OF_DATA.
    EXPECT_EQ(ct_get_data(command, 1, &id, sizeof id, &received), HAL_END_OF_DATA);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(messageCount(connection, HAL_MESSAGE_SERVER), 0);
    EXPECT_EQ(messageCount(connection, HAL_MESSAGE_CLIENT), 0);
}

TEST_F(ConnectTest, WrongUserOrPasswordFailsWithLoginFailed) {
    struct Login {
        const char* user;
        const char* password;
    };
    // Wrong, empty and unknown names or passwords, and the right name in capitals, since login
    // names are case-sensitive. All get the same text and number, so the answer does not tell
    // which part was wrong.
    const Login kWrong[] = {
        {kUser, "wrong"}, {kUser, ""}, {"nobody", kPassword}, {"", ""}, {"REPORT", kPassword}};
    for (const Login& login : kWrong) {
        HalConnection* connection = newConnection(login.user, login.password);
        EXPECT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_FAIL) << login.user;
        EXPECT_EQ(lastServerText(connection), "Login failed.") << login.user;
        EXPECT_EQ(lastServerNumber(connection), 30001);
        HalServerMessage message{};
        // Messages are numbered from 1.
        ASSERT_EQ(ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_SERVER, 1, &message), HAL_SUCCEED);
        EXPECT_EQ(message.severity, 14);
        // The length of "Login failed." without a terminator.
        EXPECT_EQ(message.textLength, 13);
        EXPECT_STREQ(message.server, kServer);
        // A connection whose login failed is still allocated and has to be dropped, which works
        // without ct_close.
        EXPECT_EQ(ct_con_drop(connection), HAL_SUCCEED);
    }
}

TEST_F(ConnectTest, UnknownServerGivesAClientMessage) {
    HalConnection* connection = newConnection();
    EXPECT_EQ(ct_connect(connection, "nosuchserver", HAL_NUL_TERMINATED), HAL_FAIL);
    // The client library reports this itself, as no server was reached; the server message count
    // therefore stays 0.
    EXPECT_NE(lastClientText(connection).find("'nosuchserver'"), std::string::npos)
        << lastClientText(connection);
    EXPECT_EQ(messageCount(connection, HAL_MESSAGE_SERVER), 0);

    // A name in the interfaces file whose directory has no server in it.
    ASSERT_EQ(hal_ctl_create_server("other", (directory_ / "other").string().c_str()), 1);
    // Leaves the name registered but takes away the file that makes the directory a server, so the
    // lookup works and the opening fails.
    std::filesystem::remove(directory_ / "other" / "master.db");
    EXPECT_EQ(ct_connect(connection, "other", HAL_NUL_TERMINATED), HAL_FAIL);
    EXPECT_NE(lastClientText(connection).find("cannot be reached"), std::string::npos)
        << lastClientText(connection);
}

TEST_F(ConnectTest, ServerNameMayCarryItsLength) {
    HalConnection* connection = newConnection();
    // The explicit length must stop the name before "garbage"; reading up to the terminator would
    // look for an unknown server.
    std::string padded = std::string(kServer) + "garbage";
    EXPECT_EQ(
        ct_connect(connection, padded.c_str(), static_cast<int32_t>(std::string(kServer).size())),
        HAL_SUCCEED);
    // A refused second connect leaves the open connection usable, as the ct_close that follows
    // shows. After closing, the same handle connects again without its user and password being set
    // anew.
    EXPECT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_FAIL);  // already open
    EXPECT_EQ(ct_close(connection, HAL_UNUSED), HAL_SUCCEED);
    EXPECT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
}

TEST_F(ConnectTest, UseSwitchesDatabasesAndRefusesUnknownOnes) {
    // The new database has a table but not yet the login as a user, so the steps below can show
    // each refusal before access is given.
    ASSERT_EQ(hal_ctl_create_database(kServer, "inventory"), 1);
    char error[256];
    ASSERT_EQ(hal_ctl_run_sql(kServer, "inventory",
                              "create table parts (name varchar(20)); "
                              "insert into parts values ('bolt')",
                              error, sizeof error),
              1)
        << error;
    HalConnection* connection = connect();
    HalCommand* command = newCommand(connection);
    EXPECT_EQ(resultTypes(command, "select * from parts"),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    EXPECT_EQ(lastServerText(connection), "Invalid object name 'parts'.");
    // A login works in the databases it is a user of.
    EXPECT_EQ(resultTypes(command, "use inventory"),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    EXPECT_EQ(lastServerText(connection),
              "Server user id 2 is not a valid user in database 'inventory'.");
    // Two separate rights: sp_adduser lets the login into the database with "use", and the grant
    // lets it read the table.
    ASSERT_EQ(
        hal_ctl_run_sql(kServer, "inventory", "sp_adduser report; grant select on parts to report",
                        error, sizeof error),
        1)
        << error;
    EXPECT_EQ(resultTypes(command, "use inventory"),
              (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    EXPECT_EQ(resultTypes(command, "select * from parts"),
              (std::vector<int32_t>{HAL_RESULT_ROWS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));

    // A failed "use" must leave the current database alone; the select from parts further down
    // proves it, because that table exists only in inventory.
    EXPECT_EQ(resultTypes(command, "use nosuchdb"),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    EXPECT_EQ(lastServerText(connection), "Database 'nosuchdb' does not exist.");
    EXPECT_EQ(lastServerNumber(connection), 30002);
    // A quoted name that looks like a path is refused too, even though it ends in the name of an
    // existing database.
    EXPECT_EQ(resultTypes(command, "use [../sales]"),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    // Still in the database it had.
    EXPECT_EQ(resultTypes(command, "select * from parts"),
              (std::vector<int32_t>{HAL_RESULT_ROWS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    // master is attached under its name in every database.
    EXPECT_EQ(resultTypes(command, "use sales; select name from master..sysdatabases"),
              (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_RESULT_ROWS,
                                    HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
}

TEST_F(ConnectTest, StatementsCannotAttachOrWriteFiles) {
    HalConnection* connection = connect();
    HalCommand* command = newCommand(connection);
    // Both statements that could create a file name the same path, so the one check at the end of
    // the test covers them.
    std::string attach = "attach database '" + (directory_ / "stolen.db").string() + "' as stolen";
    EXPECT_EQ(resultTypes(command, attach),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    EXPECT_EQ(lastServerText(connection), "not authorized");
    std::string vacuum = "vacuum into '" + (directory_ / "stolen.db").string() + "'";
    EXPECT_EQ(resultTypes(command, vacuum),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    EXPECT_EQ(resultTypes(command, "pragma temp_store_directory = '/'"),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    EXPECT_FALSE(std::filesystem::exists(directory_ / "stolen.db"));
}

// The password column of the logins, as a login sees it.
std::vector<std::string> loginPasswords(HalCommand* command) {
    // Expects a query whose first column is the password to have been sent already, and reads its
    // rows until ct_fetch no longer succeeds.
    std::vector<std::string> passwords;
    int32_t rows = 0;
    while (ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows) == HAL_SUCCEED) {
        char hash[256] = {};
        int32_t received = 0;
        // One byte less than the zeroed buffer is offered, so the text stays terminated whatever
        // its length.
        ct_get_data(command, 1, hash, sizeof hash - 1, &received);
        // A null column arrives with length 0, which would otherwise look like an empty string.
        passwords.push_back(received == 0 ? "(null)" : hash);
    }
    return passwords;
}

TEST_F(ConnectTest, PasswordsAreKeptAsSaltedHashesThatOnlyTheAdministratorReads) {
    // Gets the same password as the fixture's login, so that two different hashes can only come
    // from the salt.
    ASSERT_EQ(hal_ctl_add_login(kServer, "second", kPassword, nullptr), 1);
    const char* kLoginsQuery =
        "select password from master..syslogins where name in ('report', 'second') order by suid";
    HalCommand* command = newCommand(connect());
    query(command, kLoginsQuery);
    // The rows themselves are visible to an ordinary login; only the password values are replaced
    // by null.
    EXPECT_EQ(loginPasswords(command), (std::vector<std::string>{"(null)", "(null)"}));

    // Needed before the login below, since "sa" cannot connect until a password has been set.
    ASSERT_EQ(hal_ctl_set_password(kServer, "sa", "admin pass"), 1);
    HalConnection* administrator = newConnection("sa", "admin pass");
    ASSERT_EQ(ct_connect(administrator, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
    HalCommand* adminCommand = newCommand(administrator);
    query(adminCommand, kLoginsQuery);
    std::vector<std::string> hashes = loginPasswords(adminCommand);
    ASSERT_EQ(hashes.size(), 2u);
    for (const std::string& hash : hashes) {
        // "$6$" is the crypt prefix of SHA-512 hashes; rfind from position 0 matches only at the
        // start of the text.
        EXPECT_EQ(hash.rfind("$6$", 0), 0u) << hash;
        EXPECT_EQ(hash.find(kPassword), std::string::npos);
    }
    EXPECT_NE(hashes[0], hashes[1]);  // the same password, salted differently
}

TEST_F(ConnectTest, AdministratorHasNoPasswordUntilOneIsSet) {
    // No password works while none is set, not even an empty one or the login's own name.
    for (const char* password : {"", "*", "sa"}) {
        HalConnection* connection = newConnection("sa", password);
        EXPECT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_FAIL) << password;
        EXPECT_EQ(lastServerText(connection), "Login failed.");
    }
    // Setting a password answers 0 for an unknown login, a null login and an unknown server.
    EXPECT_EQ(hal_ctl_set_password(kServer, "nobody", "x"), 0);
    EXPECT_EQ(hal_ctl_set_password(kServer, nullptr, "x"), 0);
    EXPECT_EQ(hal_ctl_set_password("nosuchserver", "sa", "x"), 0);
}

TEST_F(ConnectTest, LoginWithoutDefaultDatabaseStartsInMaster) {
    // The null database means no default; sysdatabases is then found without the "master.." prefix
    // used elsewhere.
    ASSERT_EQ(hal_ctl_add_login(kServer, "plain", "pw", nullptr), 1);
    HalConnection* connection = newConnection("plain", "pw");
    ASSERT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
    HalCommand* command = newCommand(connection);
    EXPECT_EQ(resultTypes(command, "select name from sysdatabases"),
              (std::vector<int32_t>{HAL_RESULT_ROWS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
}

TEST_F(ConnectTest, InitRecordsTheVersionAndContextsCloseInOrder) {
    // One value is kept across contexts, so the second ct_init replaces the version recorded for
    // the first.
    EXPECT_EQ(hal_ctl_last_init_version(), HAL_VERSION_CURRENT);
    HalContext* context = nullptr;
    ASSERT_EQ(cs_ctx_alloc(HAL_VERSION_EARLIER, &context), HAL_SUCCEED);
    ASSERT_EQ(ct_init(context, HAL_VERSION_EARLIER), HAL_SUCCEED);
    EXPECT_EQ(hal_ctl_last_init_version(), HAL_VERSION_EARLIER);
    HalConnection* connection = nullptr;
    ASSERT_EQ(ct_con_alloc(context, &connection), HAL_SUCCEED);
    // A plain exit refuses while connections exist; the forced one drops them, after which their
    // handles are no longer accepted.
    EXPECT_EQ(ct_exit(context, HAL_UNUSED), HAL_FAIL);  // a connection is still there
    EXPECT_EQ(ct_exit(context, HAL_EXIT_FORCED), HAL_SUCCEED);
    EXPECT_EQ(ct_con_drop(connection), HAL_FAIL);  // dropped with the context
    EXPECT_EQ(ct_exit(context, HAL_UNUSED), HAL_FAIL);
    // Exiting does not free the context, so it still has to be dropped, and in this order.
    EXPECT_EQ(cs_ctx_drop(context), HAL_SUCCEED);
}

TEST_F(ConnectTest, DroppingAnUnexitedContextReleasesItsConnections) {
    HalContext* context = nullptr;
    ASSERT_EQ(cs_ctx_alloc(HAL_VERSION_CURRENT, &context), HAL_SUCCEED);
    ASSERT_EQ(ct_init(context, HAL_VERSION_CURRENT), HAL_SUCCEED);
    HalConnection* connection = nullptr;
    ASSERT_EQ(ct_con_alloc(context, &connection), HAL_SUCCEED);
    ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_USER, const_cast<char*>(kUser),
                 HAL_NUL_TERMINATED, nullptr);
    ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_PASSWORD, const_cast<char*>(kPassword),
                 HAL_NUL_TERMINATED, nullptr);
    ASSERT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
    HalCommand* command = newCommand(connection);
    // Leaves a command sent with its results unread, so the drop has to deal with a busy, open
    // connection and no ct_exit before it.
    send(command, "select 1");
    EXPECT_EQ(cs_ctx_drop(context), HAL_SUCCEED);
    // The old handles must be answered with HAL_FAIL, so the library has to recognise them as
    // dropped.
    EXPECT_EQ(ct_send(command), HAL_FAIL);  // dropped with its context
    EXPECT_EQ(ct_con_drop(connection), HAL_FAIL);
}

}  // namespace
}  // namespace haldentest
