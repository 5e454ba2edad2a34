// HaldenFixture.h - a server of the test's own for tests that go through the client entry
// points: a temporary server directory with a login and a database, and the calls every such
// test repeats (connect, send, walk results, read the last message).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "halden/client.h"
#include "halden/control.h"

namespace haldentest {

inline constexpr const char* kServer = "testserver";
inline constexpr const char* kUser = "report";
inline constexpr const char* kPassword = "s3cret pass";
inline constexpr const char* kDatabase = "sales";
inline constexpr int32_t kPollStepMs = 100;
inline constexpr int kMaxPollSteps = 100;  // every asynchronous wait ends within ten seconds

struct Step {
    int32_t answer;
    int32_t resultType;  // meaningful when answer is HAL_SUCCEED
};

// The test server keeps its texts in UTF-8 and the test's client sends and receives UTF-8, so
// that the texts of the tests' sources are the texts the server holds; tests of character sets
// make servers and clients of their own.
inline constexpr int32_t kTestCharacterSet = 65001;

class HaldenTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new context with ct_init done; dropped by TearDown.
    HalContext* newContext();
    // An allocated connection with inline messages started and the login properties set.
    HalConnection* newConnection(const char* user = kUser, const char* password = kPassword);
    // A connected connection with a command.
    HalConnection* connect(bool asynchronous = false);
    HalCommand* newCommand(HalConnection* connection);

    // Sends the text on a synchronous command: ct_command and ct_send.
    void send(HalCommand* command, const std::string& sql);
    // Sends and reads every result and row: the answers and result types of ct_results, with
    // HAL_END_OF_RESULTS last, and the rows fetched per row result.
    std::vector<int32_t> resultTypes(HalCommand* command, const std::string& sql);
    // Sends, and steps to the first row result (failing the test when there is none).
    void query(HalCommand* command, const std::string& sql);
    // Runs statements in the test database as the server itself; what the database then holds
    // is granted to public, so that the test's login may use it (tests of permissions use
    // runSqlWithoutGrants).
    void runSql(const std::string& sql);
    void runSqlWithoutGrants(const std::string& sql);

    // Sends, and reads the first row result: every value bound as NUL-terminated text ("NULL"
    // for a null), and the columns' descriptions. The command's other results are cancelled.
    using Rows = std::vector<std::vector<std::string>>;
    Rows rows(HalCommand* command, const std::string& sql,
              std::vector<HalDataFormat>* columns = nullptr);
    // Sends a statement that must fail; the text of its server message.
    std::string failure(HalConnection* connection, HalCommand* command, const std::string& sql);

    // The last message of a kind ("" when there is none) and the number of messages.
    std::string lastServerText(HalConnection* connection);
    int32_t lastServerNumber(HalConnection* connection);
    std::string lastClientText(HalConnection* connection);
    int32_t messageCount(HalConnection* connection, int32_t type);

    // Polls in 100 ms steps until the outstanding operation completes; the completion status.
    int32_t waitForCompletion(HalConnection* connection, HalCommand** completed = nullptr,
                              int32_t* id = nullptr);

    std::filesystem::path directory_;
    std::unique_ptr<n3vtest::ScopedVariable> clientCharacterSet_;
    HalContext* context_ = nullptr;
    std::vector<HalContext*> contexts_;
};

}  // namespace haldentest
