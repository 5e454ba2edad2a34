// HaldenFixture.cpp - the test server: a folder of its own under the test's work folder, its
// own interfaces file, a login with a default database.
#include "HaldenFixture.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "server/InterfacesFile.h"

namespace haldentest {
namespace {

// SetUp builds a server, a database and a login through the hal_ctl calls, and the helpers then
// drive that server through the client's ct_ and cs_ calls. newContext collects the contexts in
// contexts_, from which TearDown drops them; connections are allocated from context_. A statement
// goes out through send; resultTypes then reads its results to the end, while query stops at the
// first row result so that rows can bind and fetch. Messages stay on the connection, where the
// functions for the last message find them after the call.
std::filesystem::path uniqueFolder() {
    std::filesystem::path base = n3vtest::workFolder();
    if (base.empty()) base = n3vtest::platformPath(std::filesystem::temp_directory_path());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    // A repeated or parallel run of the same test has the same first two parts; the random number
    // is what keeps their folders apart.
    std::string name =
        std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(random());
    return base / "halden" / name;
}

}  // namespace

void HaldenTest::SetUp() {
    hal_ctl_reset();
    directory_ = uniqueFolder();
    std::filesystem::create_directories(directory_);
    // The client library's engine and this program's own copy (for the tests of its parts) both
    // read the test's interfaces file.
    hal_ctl_set_interfaces_file((directory_ / "interfaces").string().c_str());
    halden::overrideInterfacesFile((directory_ / "interfaces").string());
    clientCharacterSet_ = std::make_unique<n3vtest::ScopedVariable>(
        "HALDEN_CLIENT_CHARSET", std::to_string(kTestCharacterSet).c_str());
    ASSERT_EQ(hal_ctl_create_server_with_charset(kServer, (directory_ / "server").string().c_str(),
                                                 kTestCharacterSet),
              1);
    ASSERT_EQ(hal_ctl_create_database(kServer, kDatabase), 1);
    // The database has to exist by now: a login whose default database is missing is refused with
    // 0.
    ASSERT_EQ(hal_ctl_add_login(kServer, kUser, kPassword, kDatabase), 1);
    context_ = newContext();
    ASSERT_NE(context_, nullptr);
}

// googletest calls this even when an ASSERT in SetUp failed, so each step must also work on a
// half-built fixture, with no contexts or no variable set.
void HaldenTest::TearDown() {
    for (HalContext* context : contexts_) {
        // No helper closes a connection, so one may still be open with results pending: hence the
        // forced exit, ahead of the drop.
        ct_exit(context, HAL_EXIT_FORCED);
        cs_ctx_drop(context);
    }
    contexts_.clear();
    hal_ctl_reset();
    hal_ctl_set_interfaces_file(nullptr);
    halden::overrideInterfacesFile("");
    clientCharacterSet_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

HalContext* HaldenTest::newContext() {
    HalContext* context = nullptr;
    if (cs_ctx_alloc(HAL_VERSION_CURRENT, &context) != HAL_SUCCEED) return nullptr;
    if (ct_init(context, HAL_VERSION_CURRENT) != HAL_SUCCEED) {
        cs_ctx_drop(context);
        return nullptr;
    }
    // Only a context that ct_init accepted is listed, so TearDown never calls ct_exit on one that
    // was not initialised; a failed one was dropped above.
    contexts_.push_back(context);
    return context;
}

HalConnection* HaldenTest::newConnection(const char* user, const char* password) {
    HalConnection* connection = nullptr;
    EXPECT_EQ(ct_con_alloc(context_, &connection), HAL_SUCCEED);
    // ASSERT needs a function that returns void, so the failure is recorded with EXPECT and the
    // null has to be caught by hand.
    if (connection == nullptr) return nullptr;
    // Inline messages start before the login is tried, so that the texts of a refused login can
    // still be read from the connection.
    EXPECT_EQ(ct_diag(connection, HAL_DIAG_INLINE, HAL_UNUSED, HAL_UNUSED, nullptr), HAL_SUCCEED);
    EXPECT_EQ(ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_USER, const_cast<char*>(user),
                           HAL_NUL_TERMINATED, nullptr),
              HAL_SUCCEED);
    EXPECT_EQ(ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_PASSWORD,
                           const_cast<char*>(password), HAL_NUL_TERMINATED, nullptr),
              HAL_SUCCEED);
    return connection;
}

HalConnection* HaldenTest::connect(bool asynchronous) {
    HalConnection* connection = newConnection();
    if (connection == nullptr) return nullptr;
    if (asynchronous) {
        int32_t mode = HAL_IO_ASYNCHRONOUS;
        EXPECT_EQ(ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_NETWORK_IO, &mode, HAL_UNUSED,
                               nullptr),
                  HAL_SUCCEED);
        int32_t zero = 0;
        EXPECT_EQ(ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_POLL_SUPPRESSED, &zero,
                               HAL_UNUSED, nullptr),
                  HAL_SUCCEED);
    }
    EXPECT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED)
        << lastServerText(connection) << lastClientText(connection);
    return connection;
}

HalCommand* HaldenTest::newCommand(HalConnection* connection) {
    HalCommand* command = nullptr;
    EXPECT_EQ(ct_cmd_alloc(connection, &command), HAL_SUCCEED);
    return command;
}

// A failed ASSERT leaves this function only; the caller runs on unless it asks HasFatalFailure, as
// rows does after query.
void HaldenTest::send(HalCommand* command, const std::string& sql) {
    ASSERT_EQ(
        ct_command(command, HAL_LANGUAGE_COMMAND, sql.c_str(), HAL_NUL_TERMINATED, HAL_UNUSED),
        HAL_SUCCEED);
    ASSERT_EQ(ct_send(command), HAL_SUCCEED);
}

std::vector<int32_t> HaldenTest::resultTypes(HalCommand* command, const std::string& sql) {
    std::vector<int32_t> types;
    send(command, sql);
    for (int guard = 0; guard < 100; ++guard) {
        int32_t type = 0;
        int32_t answer = ct_results(command, &type);
        if (answer != HAL_SUCCEED) {
            // The closing answer goes into the same list as the types, so even a statement without
            // results leaves one entry, and a normal end, HAL_END_OF_RESULTS, can be told from a
            // failure.
            types.push_back(answer);
            break;
        }
        types.push_back(type);
        if (type != HAL_RESULT_ROWS) continue;
        int32_t rows = 0;
        // Nothing is bound, so the values are dropped; the rows are only read so that ct_results
        // can go on to the next result.
        while (ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows) == HAL_SUCCEED) {
        }
    }
    return types;
}

void HaldenTest::query(HalCommand* command, const std::string& sql) {
    send(command, sql);
    int32_t type = 0;
    for (int guard = 0; guard < 100; ++guard) {
        // With no row result ct_results comes to HAL_END_OF_RESULTS, which fails here. On success
        // the rows are still unread, and the caller has to fetch or cancel them.
        ASSERT_EQ(ct_results(command, &type), HAL_SUCCEED) << sql;
        if (type == HAL_RESULT_ROWS) return;
        ASSERT_NE(type, HAL_RESULT_FAILED) << sql;
    }
}

void HaldenTest::runSql(const std::string& sql) {
    runSqlWithoutGrants(sql);
    ASSERT_EQ(hal_ctl_grant_all_to_public(kServer, kDatabase), 1);
}

void HaldenTest::runSqlWithoutGrants(const std::string& sql) {
    char error[512];
    ASSERT_EQ(hal_ctl_run_sql(kServer, kDatabase, sql.c_str(), error, sizeof error), 1)
        << sql << ": " << error;
}

HaldenTest::Rows HaldenTest::rows(HalCommand* command, const std::string& sql,
                                  std::vector<HalDataFormat>* columns) {
    constexpr int32_t kTextRoom = 512;
    Rows found;
    query(command, sql);
    // The ASSERT in query returned from query only. Without this check a failed statement would go
    // on to be described and bound.
    if (::testing::Test::HasFatalFailure()) return found;
    int32_t count = 0;
    EXPECT_EQ(ct_res_info(command, HAL_INFO_COLUMN_COUNT, &count, sizeof count, nullptr),
              HAL_SUCCEED);
    // ct_bind is given addresses inside these vectors and ct_fetch writes through them, so neither
    // may be resized once binding starts.
    std::vector<std::vector<char>> buffers(static_cast<size_t>(count),
                                           std::vector<char>(kTextRoom));
    std::vector<int16_t> indicators(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        HalDataFormat described{};
        EXPECT_EQ(ct_describe(command, i + 1, &described), HAL_SUCCEED);
        if (columns != nullptr) columns->push_back(described);
        HalDataFormat text{};
        text.datatype = HAL_DT_CHAR;
        text.format = HAL_FMT_NUL_TERMINATED;
        text.maxLength = kTextRoom;
        // One row per fetch: each is copied into found before the next fetch overwrites the
        // buffers.
        text.count = 1;
        EXPECT_EQ(ct_bind(command, i + 1, &text, buffers[static_cast<size_t>(i)].data(), nullptr,
                          &indicators[static_cast<size_t>(i)]),
                  HAL_SUCCEED);
    }
    int32_t read = 0;
    for (int guard = 0; guard < 10000; ++guard) {
        int32_t answer = ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &read);
        if (answer == HAL_END_OF_DATA) break;
        EXPECT_EQ(answer, HAL_SUCCEED) << sql;
        if (answer != HAL_SUCCEED) break;
        std::vector<std::string> row;
        // An indicator of -1 marks a null. A column holding the text NULL would look the same in
        // the result.
        for (size_t i = 0; i < buffers.size(); ++i)
            row.push_back(indicators[i] == -1 ? "NULL" : std::string(buffers[i].data()));
        found.push_back(std::move(row));
    }
    // Cancelling what is left frees the command for the next statement, so a test can use one
    // command throughout.
    EXPECT_EQ(ct_cancel(nullptr, command, HAL_CANCEL_ALL), HAL_SUCCEED);
    return found;
}

std::string HaldenTest::failure(HalConnection* connection, HalCommand* command,
                                const std::string& sql) {
    std::vector<int32_t> types = resultTypes(command, sql);
    EXPECT_NE(std::find(types.begin(), types.end(), HAL_RESULT_FAILED), types.end()) << sql;
    return lastServerText(connection);
}

std::string HaldenTest::lastServerText(HalConnection* connection) {
    int32_t count = messageCount(connection, HAL_MESSAGE_SERVER);
    HalServerMessage message{};
    // Messages are numbered from 1, so the count is also the index of the last: of three messages,
    // number 3 is read.
    if (count == 0 ||
        ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_SERVER, count, &message) != HAL_SUCCEED)
        return "";
    return message.text;
}

int32_t HaldenTest::lastServerNumber(HalConnection* connection) {
    int32_t count = messageCount(connection, HAL_MESSAGE_SERVER);
    HalServerMessage message{};
    if (count == 0 ||
        ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_SERVER, count, &message) != HAL_SUCCEED)
        return 0;
    return message.number;
}

std::string HaldenTest::lastClientText(HalConnection* connection) {
    int32_t count = messageCount(connection, HAL_MESSAGE_CLIENT);
    HalClientMessage message{};
    if (count == 0 ||
        ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_CLIENT, count, &message) != HAL_SUCCEED)
        return "";
    return message.text;
}

int32_t HaldenTest::messageCount(HalConnection* connection, int32_t type) {
    int32_t count = -1;
    if (ct_diag(connection, HAL_DIAG_COUNT, type, HAL_UNUSED, &count) != HAL_SUCCEED) return -1;
    return count;
}

int32_t HaldenTest::waitForCompletion(HalConnection* connection, HalCommand** completed,
                                      int32_t* id) {
    HalCommand* command = nullptr;
    int32_t completionId = 0;
    int32_t status = 0;
    for (int step = 0; step < kMaxPollSteps; ++step) {
        int32_t answer =
            ct_poll(nullptr, connection, kPollStepMs, nullptr, &command, &completionId, &status);
        if (answer == HAL_TIMED_OUT) continue;
        EXPECT_EQ(answer, HAL_SUCCEED);
        if (completed != nullptr) *completed = command;
        if (id != nullptr) *id = completionId;
        // This is the status of the finished operation, not the answer of ct_poll, which only says
        // that the poll worked.
        return status;
    }
    ADD_FAILURE() << "no completion within " << kMaxPollSteps * kPollStepMs << " ms";
    return HAL_TIMED_OUT;
}

}  // namespace haldentest
