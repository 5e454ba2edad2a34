// LegacyServerFixture.cpp - the test server in the test's scratch folder, beside the driver's
// language folder, and the connections, statements and command texts of the tests on it.
#include "LegacyServerFixture.h"

#include <algorithm>

#include "ReceivedCommands.h"
#include "platform/CodePage.h"

namespace legacytest {

// Gives each test a fresh server with one database and one login, and removes it afterwards. A
// test usually calls connect, starts work on the record it gets, polls with waitUntilDone and
// compares the command texts the server noted. Failure messages collect in the shared buffer
// error_, which takeError reads and empties. The control calls act on state common to the whole
// program, so setup and teardown both reset it.
void LegacyServerTest::SetUp() {
    DriverLanguagesTest::SetUp();
    // A fatal failure in the base setup only returns from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    hal_ctl_reset();
    const std::string interfaces = scratch_.write("interfaces", "");
    hal_ctl_set_interfaces_file(interfaces.c_str());
    ASSERT_EQ(hal_ctl_create_server(kServer, (scratch_.path() / "server").string().c_str()), 1);
    ASSERT_EQ(hal_ctl_create_database(kServer, kDatabase), 1);
    // The login names the database as its default, so the database is created first.
    ASSERT_EQ(hal_ctl_add_login(kServer, kUser, kPassword, kDatabase), 1);
}

void LegacyServerTest::TearDown() {
    hal_ctl_reset();
    hal_ctl_set_interfaces_file(nullptr);
    DriverLanguagesTest::TearDown();
}

std::unique_ptr<ConnectionRecord> LegacyServerTest::connect(uint16_t asynchronous,
                                                            const char* password,
                                                            const char* server) {
    auto connection = std::make_unique<ConnectionRecord>(CreateConnectionOwner("", nullptr));
    connection->SetAsynchronous(asynchronous);
    if (connection->AllocConnection() != 1) {
        ADD_FAILURE() << "no client connection";
        return nullptr;
    }
    EXPECT_EQ(connection->SetLogonStrings(server, kDatabase, kUser, password), kLegacyOk);
    // On a refused logon the record is destroyed on return, and only the text in error_ tells the
    // test why.
    if (connection->ConnectServer(connection->LogonStrings(), error_) != kLegacyOk) return nullptr;
    connection->Command().SetClientContext(&connection->Context());
    EXPECT_EQ(connection->CmdAlloc(), 1);
    return connection;
}

void LegacyServerTest::runSql(const std::string& sql, const char* server) {
    char error[512] = {};
    ASSERT_EQ(hal_ctl_run_sql(server, kDatabase, sql.c_str(), error, sizeof error), 1)
        << sql << ": " << error;
    // The grant follows every run, so that tables the statements have just created are covered
    // too.
    ASSERT_EQ(hal_ctl_grant_all_to_public(server, kDatabase), 1);
}

std::vector<std::string> LegacyServerTest::commandsReceived(
    const ConnectionRecord& connection) const {
    return commandsOf(hal_ctl_connection_id(connection.handle()));
}

std::vector<std::string> LegacyServerTest::commandsOf(int32_t id) {
    return n3vtest::CommandTextsOf(id);
}

std::vector<LegacyStatus> LegacyServerTest::waitUntilDone(ConnectionRecord& connection) {
    std::vector<LegacyStatus> answers;
    for (int wait = 0; wait < kMaxWaits; ++wait) {
        answers.push_back(connection.WaitForResults(error_, connection.Command().handle()));
        // The final answer is part of the list, so a wait that ends at once gives one element. If
        // the limit runs out, the last element is still kLegacyStillExecuting.
        if (answers.back() != kLegacyStillExecuting) return answers;
    }
    ADD_FAILURE() << "still executing after " << kMaxWaits << " waits";
    return answers;
}

std::u16string LegacyServerTest::takeError() {
    std::u16string text(error_);
    // The whole array is cleared, so a later check for an empty text can't meet an old message.
    std::fill(std::begin(error_), std::end(error_), u'\0');
    return text;
}

std::u16string utf16(const std::string& text) {
    return platform::narrowToWide(platform::kUtf8CodePage, text);
}

std::string utf8(const std::u16string& text) {
    return platform::wideToNarrow(platform::kUtf8CodePage, text);
}

std::string inCodePage(uint32_t codePage, const std::u16string& text) {
    return platform::wideToNarrow(codePage, text);
}

}  // namespace legacytest
