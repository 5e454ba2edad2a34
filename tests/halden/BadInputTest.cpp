// BadInputTest.cpp - every entry point given what it cannot use: null, dropped or foreign handles,
// null buffers, unknown codes, columns out of range, zero lengths. Each answers 0, with a client
// message where there is a connection to hold it, and nothing crashes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "HaldenFixture.h"

namespace haldentest {
namespace {

// One refused call with the label that names it when it fails. The lambdas capture by reference,
// so a table of these must run while the variables it uses are still in scope.
struct BadCall {
    const char* what;
    std::function<int32_t()> call;
};

using BadInputTest = HaldenTest;

TEST_F(BadInputTest, NullDroppedAndForeignHandlesAnswerZero) {
    HalConnection* dropped = newConnection();
    HalCommand* droppedCommand = newCommand(dropped);
    ASSERT_EQ(ct_con_drop(dropped), HAL_SUCCEED);  // drops its command too
    // This is readable, zeroed memory that the library never handed out as a handle. The casts
    // below pass it off as a connection, a command and a context.
    struct Foreign {
        char bytes[64] = {};
    } foreign;
    auto* alien = reinterpret_cast<HalConnection*>(&foreign);
    auto* alienCommand = reinterpret_cast<HalCommand*>(&foreign);
    auto* alienContext = reinterpret_cast<HalContext*>(&foreign);
    HalConnection* connectionOut = nullptr;
    HalCommand* commandOut = nullptr;
    int32_t value = 0;
    char buffer[16];
    HalDataFormat format{};
    format.datatype = HAL_DT_INT;

    // The same table runs for a null, a dropped and a foreign connection. It is rebuilt in each
    // pass, so its lambdas refer to the handle of that pass.
    for (HalConnection* connection : {static_cast<HalConnection*>(nullptr), dropped, alien}) {
        const BadCall calls[] = {
            {"ct_con_drop", [&] { return ct_con_drop(connection); }},
            {"ct_con_props",
             [&] {
                 return ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_USER, buffer, 1, nullptr);
             }},
            {"ct_connect", [&] { return ct_connect(connection, kServer, HAL_NUL_TERMINATED); }},
            {"ct_close", [&] { return ct_close(connection, HAL_CLOSE_FORCED); }},
            {"ct_options",
             [&] {
                 return ct_options(connection, HAL_ACTION_SET, HAL_OPT_ROW_COUNT, &value,
                                   HAL_UNUSED, nullptr);
             }},
            {"ct_diag",
             [&] { return ct_diag(connection, HAL_DIAG_INLINE, HAL_UNUSED, HAL_UNUSED, nullptr); }},
            {"ct_poll",
             [&] { return ct_poll(nullptr, connection, 0, nullptr, nullptr, nullptr, nullptr); }},
            {"ct_cmd_alloc", [&] { return ct_cmd_alloc(connection, &commandOut); }},
            {"ct_cancel", [&] { return ct_cancel(connection, nullptr, HAL_CANCEL_ALL); }},
        };
        for (const BadCall& c : calls) EXPECT_EQ(c.call(), HAL_FAIL) << c.what;
    }
    // The dropped command was never dropped by itself: it went with its connection, and its old
    // handle must be refused all the same.
    for (HalCommand* command : {static_cast<HalCommand*>(nullptr), droppedCommand, alienCommand}) {
        const BadCall calls[] = {
            {"ct_cmd_drop", [&] { return ct_cmd_drop(command); }},
            {"ct_command",
             [&] {
                 return ct_command(command, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED,
                                   HAL_UNUSED);
             }},
            {"ct_send", [&] { return ct_send(command); }},
            {"ct_results", [&] { return ct_results(command, &value); }},
            {"ct_res_info",
             [&] {
                 return ct_res_info(command, HAL_INFO_COLUMN_COUNT, &value, HAL_UNUSED, nullptr);
             }},
            {"ct_describe", [&] { return ct_describe(command, 1, &format); }},
            {"ct_bind", [&] { return ct_bind(command, 1, &format, buffer, nullptr, nullptr); }},
            {"ct_fetch",
             [&] { return ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &value); }},
            {"ct_get_data", [&] { return ct_get_data(command, 1, buffer, sizeof buffer, &value); }},
        };
        for (const BadCall& c : calls) EXPECT_EQ(c.call(), HAL_FAIL) << c.what;
        // ct_cancel accepts either a connection or a command. The table above covers the first
        // form and this line the second.
        EXPECT_EQ(ct_cancel(nullptr, command, HAL_CANCEL_ALL), HAL_FAIL);
    }
    // Only null and foreign contexts are tried in this process. Dropped ones are left to the
    // child-process test further down.
    for (HalContext* context : {static_cast<HalContext*>(nullptr), alienContext}) {
        EXPECT_EQ(ct_init(context, HAL_VERSION_CURRENT), HAL_FAIL);
        EXPECT_EQ(ct_exit(context, HAL_UNUSED), HAL_FAIL);
        EXPECT_EQ(ct_con_alloc(context, &connectionOut), HAL_FAIL);
        EXPECT_EQ(ct_poll(context, nullptr, 0, nullptr, nullptr, nullptr, nullptr), HAL_FAIL);
        EXPECT_EQ(cs_ctx_drop(context), HAL_FAIL);
    }
    // From here the context is the live one, so only the other argument can cause the failure: no
    // place for the result, an unknown version, an unknown option. The last call names neither a
    // connection nor a command.
    EXPECT_EQ(ct_con_alloc(context_, nullptr), HAL_FAIL);
    EXPECT_EQ(ct_init(context_, 1), HAL_FAIL);
    EXPECT_EQ(ct_exit(context_, 12345), HAL_FAIL);
    EXPECT_EQ(ct_cancel(nullptr, nullptr, HAL_CANCEL_ALL), HAL_FAIL);
}

TEST_F(BadInputTest, ConnectionCallsWithBadArgumentsLeaveAClientMessage) {
    HalConnection* connection = newConnection();
    HalCommand* out = nullptr;
    // The number serves as the unknown I/O mode in the table below, and it must stay a value that
    // is no valid mode.
    int32_t value = 1234;
    char user[] = "someone";
    const BadCall calls[] = {
        {"unknown action",
         [&] {
             return ct_con_props(connection, 33, HAL_PROP_USER, user, HAL_NUL_TERMINATED, nullptr);
         }},
        {"unknown property",
         [&] {
             return ct_con_props(connection, HAL_ACTION_SET, 9999, &value, HAL_UNUSED, nullptr);
         }},
        {"null user",
         [&] {
             return ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_USER, nullptr,
                                 HAL_NUL_TERMINATED, nullptr);
         }},
        {"negative length",
         [&] {
             return ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_PASSWORD, user, -5, nullptr);
         }},
        {"unknown I/O mode",
         [&] {
             return ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_NETWORK_IO, &value,
                                 HAL_UNUSED, nullptr);
         }},
        {"null I/O mode",
         [&] {
             return ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_NETWORK_IO, nullptr,
                                 HAL_UNUSED, nullptr);
         }},
        {"null server", [&] { return ct_connect(connection, nullptr, HAL_NUL_TERMINATED); }},
        {"empty server", [&] { return ct_connect(connection, kServer, 0); }},
        {"close unopened", [&] { return ct_close(connection, HAL_CLOSE_FORCED); }},
        {"unknown option",
         [&] { return ct_options(connection, HAL_ACTION_SET, 1, &value, HAL_UNUSED, nullptr); }},
        {"null row count",
         [&] {
             return ct_options(connection, HAL_ACTION_SET, HAL_OPT_ROW_COUNT, nullptr, HAL_UNUSED,
                               nullptr);
         }},
        {"unknown cancel", [&] { return ct_cancel(connection, nullptr, 6003); }},
        {"null command place", [&] { return ct_cmd_alloc(connection, nullptr); }},
    };
    // Messages pile up on the connection from call to call, so the count is taken afresh before
    // each one. Exactly one more must follow, which catches a silent refusal as well as one
    // reported twice.
    for (const BadCall& c : calls) {
        int32_t before = messageCount(connection, HAL_MESSAGE_CLIENT);
        EXPECT_EQ(c.call(), HAL_FAIL) << c.what;
        EXPECT_EQ(messageCount(connection, HAL_MESSAGE_CLIENT), before + 1) << c.what;
    }
    // Connecting still works after all the refusals, so none of them has damaged the connection.
    ASSERT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
    int32_t before = messageCount(connection, HAL_MESSAGE_CLIENT);
    // Two refusals that need an open connection: an unknown close option, and a user name set once
    // the login is over. Together they must add exactly two messages.
    EXPECT_EQ(ct_close(connection, 5), HAL_FAIL);
    EXPECT_EQ(
        ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_USER, user, HAL_NUL_TERMINATED, nullptr),
        HAL_FAIL);
    EXPECT_EQ(messageCount(connection, HAL_MESSAGE_CLIENT), before + 2);
    (void)out;
}

TEST_F(BadInputTest, CommandCallsWithBadArgumentsLeaveAClientMessage) {
    HalConnection* connection = connect();
    // `fresh` never sends anything and stands for calls made too early. `command` stands on a
    // fetched row and gets the calls whose state is right but whose arguments are wrong.
    HalCommand* fresh = newCommand(connection);
    HalCommand* command = newCommand(connection);
    query(command, "select 1, 'two'");
    int32_t rows = 0;
    // The row has two columns, so columns 0 and 3 in the table lie just outside the valid range on
    // either side.
    ASSERT_EQ(ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows), HAL_SUCCEED);
    int32_t value = 0;
    char buffer[16];
    HalDataFormat format{};
    format.datatype = HAL_DT_INT;
    // Binds column 2, the text 'two', with a format built from the arguments. Each use spoils a
    // single value of a format that is otherwise plain, for instance a count of 2 with a length of
    // 8 that fits the 16-byte buffer.
    auto withFormat = [&](int32_t datatype, int32_t maxLength, int32_t count, int32_t fmt) {
        HalDataFormat f{};
        f.datatype = datatype;
        f.maxLength = maxLength;
        f.count = count;
        f.format = fmt;
        return ct_bind(command, 2, &f, buffer, nullptr, nullptr);
    };
    const BadCall calls[] = {
        {"send without text", [&] { return ct_send(fresh); }},
        {"results before send", [&] { return ct_results(fresh, &value); }},
        {"fetch without rows",
         [&] { return ct_fetch(fresh, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &value); }},
        {"describe without rows", [&] { return ct_describe(fresh, 1, &format); }},
        {"unknown command type",
         [&] { return ct_command(fresh, 149, "select 1", HAL_NUL_TERMINATED, HAL_UNUSED); }},
        {"unknown command option",
         [&] {
             return ct_command(fresh, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED, 5);
         }},
        {"null text",
         [&] {
             return ct_command(fresh, HAL_LANGUAGE_COMMAND, nullptr, HAL_NUL_TERMINATED,
                               HAL_UNUSED);
         }},
        {"empty text",
         [&] { return ct_command(fresh, HAL_LANGUAGE_COMMAND, "select 1", 0, HAL_UNUSED); }},
        {"negative length",
         [&] { return ct_command(fresh, HAL_LANGUAGE_COMMAND, "select 1", -3, HAL_UNUSED); }},
        {"command while results pend",
         [&] {
             // The text itself is valid. The refusal comes from the results of the earlier query,
             // which have not been read to their end.
             return ct_command(command, HAL_LANGUAGE_COMMAND, "select 2", HAL_NUL_TERMINATED,
                               HAL_UNUSED);
         }},
        {"send while results pend", [&] { return ct_send(command); }},
        {"null result type", [&] { return ct_results(command, nullptr); }},
        {"unknown info kind",
         [&] { return ct_res_info(command, 804, &value, HAL_UNUSED, nullptr); }},
        {"null info buffer",
         [&] { return ct_res_info(command, HAL_INFO_COLUMN_COUNT, nullptr, HAL_UNUSED, nullptr); }},
        {"describe column 0", [&] { return ct_describe(command, 0, &format); }},
        {"describe column 3", [&] { return ct_describe(command, 3, &format); }},
        {"describe null format", [&] { return ct_describe(command, 1, nullptr); }},
        {"bind column 0", [&] { return ct_bind(command, 0, &format, buffer, nullptr, nullptr); }},
        {"bind column 3", [&] { return ct_bind(command, 3, &format, buffer, nullptr, nullptr); }},
        {"bind null format",
         [&] { return ct_bind(command, 1, nullptr, buffer, nullptr, nullptr); }},
        {"bind null buffer",
         [&] { return ct_bind(command, 1, &format, nullptr, nullptr, nullptr); }},
        {"bind length 0", [&] { return withFormat(HAL_DT_CHAR, 0, 1, HAL_FMT_DEFAULT); }},
        {"bind many rows", [&] { return withFormat(HAL_DT_CHAR, 8, 2, HAL_FMT_DEFAULT); }},
        {"bind unknown format", [&] { return withFormat(HAL_DT_CHAR, 8, 1, 7); }},
        {"bind unknown datatype", [&] { return withFormat(99, 8, 1, HAL_FMT_DEFAULT); }},
        {"bind without conversion",
         [&] {
             // Column 1 is the integer 1, and a date is a known datatype, so what is refused is
             // the conversion between the two and not the type as such.
             HalDataFormat dateFormat{};
             dateFormat.datatype = HAL_DT_DATETIME;
             return ct_bind(command, 1, &dateFormat, buffer, nullptr, nullptr);
         }},
        {"fetch with a type", [&] { return ct_fetch(command, 1, HAL_UNUSED, HAL_UNUSED, &value); }},
        {"get data column 0",
         [&] { return ct_get_data(command, 0, buffer, sizeof buffer, &value); }},
        {"get data column 3",
         [&] { return ct_get_data(command, 3, buffer, sizeof buffer, &value); }},
        {"get data null buffer",
         [&] { return ct_get_data(command, 1, nullptr, sizeof buffer, &value); }},
        {"get data length 0", [&] { return ct_get_data(command, 1, buffer, 0, &value); }},
        {"get data negative length", [&] { return ct_get_data(command, 1, buffer, -1, &value); }},
        {"get data without a row",
         [&] { return ct_get_data(fresh, 1, buffer, sizeof buffer, &value); }},
    };
    for (const BadCall& c : calls) {
        // Both commands belong to the same connection, so the messages of `fresh` and `command`
        // are counted in one place.
        int32_t before = messageCount(connection, HAL_MESSAGE_CLIENT);
        EXPECT_EQ(c.call(), HAL_FAIL) << c.what;
        EXPECT_EQ(messageCount(connection, HAL_MESSAGE_CLIENT), before + 1) << c.what;
    }
    // The command still reads its row.
    EXPECT_EQ(ct_get_data(command, 1, &value, sizeof value, &rows), HAL_END_OF_COLUMN);
    // The refused reads of column 1 have used up nothing of it: its value is still delivered
    // whole. The answer was end of column and not end of data because column 2 follows.
    EXPECT_EQ(value, 1);
}

TEST_F(BadInputTest, DiagnosticsRefuseWithoutAddingMessages) {
    HalConnection* connection = nullptr;
    // The connection is allocated directly here because the test needs one whose diagnostics have
    // not been started yet.
    ASSERT_EQ(ct_con_alloc(context_, &connection), HAL_SUCCEED);
    int32_t count = 0;
    EXPECT_EQ(ct_diag(connection, HAL_DIAG_COUNT, HAL_MESSAGE_CLIENT, HAL_UNUSED, &count),
              HAL_FAIL);  // not started
    // Starting the inline diagnostics is what makes the later counts and reads possible. The same
    // count was refused just before.
    ASSERT_EQ(ct_diag(connection, HAL_DIAG_INLINE, HAL_UNUSED, HAL_UNUSED, nullptr), HAL_SUCCEED);
    HalClientMessage message{};
    const BadCall calls[] = {
        {"unknown operation",
         [&] { return ct_diag(connection, 99, HAL_MESSAGE_CLIENT, HAL_UNUSED, &count); }},
        {"unknown type",
         [&] { return ct_diag(connection, HAL_DIAG_COUNT, 4702, HAL_UNUSED, &count); }},
        {"null count",
         [&] {
             return ct_diag(connection, HAL_DIAG_COUNT, HAL_MESSAGE_CLIENT, HAL_UNUSED, nullptr);
         }},
        {"index 0",
         [&] { return ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_CLIENT, 0, &message); }},
        {"index past the end",
         [&] { return ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_CLIENT, 2, &message); }},
        {"null record",
         [&] { return ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_CLIENT, 1, nullptr); }},
        {"clear unknown type",
         [&] { return ct_diag(connection, HAL_DIAG_CLEAR, 1, HAL_UNUSED, nullptr); }},
    };
    // The refused connect leaves the single message that the table works against: index 2 is then
    // the first one past the end, and index 1 is valid, so the null record is the only thing wrong
    // in its call.
    ct_connect(connection, nullptr, HAL_NUL_TERMINATED);  // one client message to read
    for (const BadCall& c : calls) {
        EXPECT_EQ(c.call(), HAL_FAIL) << c.what;
        // A count that stays at 1 shows two things: a refused diagnostic call adds no message of
        // its own, and clearing an unknown type removes none.
        EXPECT_EQ(messageCount(connection, HAL_MESSAGE_CLIENT), 1) << c.what;
    }
    ASSERT_EQ(ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_CLIENT, 1, &message), HAL_SUCCEED);
    EXPECT_STREQ(message.text, "ct_connect(): a server name is needed.");
    // The stored message comes back unchanged after all the refused calls, text and number alike.
    EXPECT_EQ(message.number, 101);
}

// Calls that would have ended the process (an exception let out, a pointer followed) run in a
// child: each answers its failure, and the child ends normally with no failure counted. A
// failing call is named on the child's standard error.
class ChildProcessBadInputTest : public HaldenTest {
  protected:
    // In this style GoogleTest starts the test program again for the child and runs the test anew
    // up to the EXPECT_EXIT statement, instead of going on in a forked copy. The child therefore
    // sets up its own library state, connections and threads, which a fork alone would not carry
    // over.
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Runs every call even after one has gone wrong, and returns how many did not fail as they should.
// The callers pass this number on as the exit code of the child, so 0 means that all were refused.
int failedCalls(const std::vector<BadCall>& calls) {
    int failures = 0;
    for (const BadCall& c : calls) {
        if (c.call() == HAL_FAIL) continue;
        std::fprintf(stderr, "%s did not fail\n", c.what);
        ++failures;
    }
    return failures;
}

// The failures of calls with lengths beyond any buffer: each must answer 0 without reading.
int hugeLengthFailures(HalContext* context, HalConnection* connection, HalCommand* command,
                       HalConnection* unconnected) {
    // This is the largest int32_t. The texts passed with it are only a few bytes long, so a call
    // that believed the length would read far beyond them.
    constexpr int32_t kHuge = 0x7fffffff;
    HalDataFormat source{}, destination{};
    source.datatype = HAL_DT_CHAR;
    // cs_convert has no length argument for its source, so the excessive length travels in the
    // source format instead.
    source.maxLength = kHuge;
    destination.datatype = HAL_DT_INT;
    int32_t value = 0, length = 0;
    char user[] = "someone";
    const std::vector<BadCall> calls = {
        {"ct_command",
         [&] { return ct_command(command, HAL_LANGUAGE_COMMAND, "select 1", kHuge, HAL_UNUSED); }},
        {"ct_con_props",
         [&] {
             // The user name and the server name go to the connection that is not open, since both
             // belong to the time before the login. An open one would refuse them for that reason
             // and prove nothing about the length.
             return ct_con_props(unconnected, HAL_ACTION_SET, HAL_PROP_USER, user, kHuge, nullptr);
         }},
        {"ct_connect", [&] { return ct_connect(unconnected, kServer, kHuge); }},
        {"cs_convert",
         [&] { return cs_convert(context, &source, "12", &destination, &value, &length); }},
    };
    int failures = failedCalls(calls);
    HalClientMessage message{};
    int32_t count = 0;
    // Of the calls above only ct_command touches `connection`, so its newest message must be the
    // one about the long command. The count doubles as the index of that message, as indexes start
    // at 1.
    ct_diag(connection, HAL_DIAG_COUNT, HAL_MESSAGE_CLIENT, HAL_UNUSED, &count);
    ct_diag(connection, HAL_DIAG_GET, HAL_MESSAGE_CLIENT, count, &message);
    // If there is no message at all, the count is 0, the read at index 0 is refused and the record
    // keeps its empty text. The search then fails and the case is counted as a failure.
    if (std::string(message.text).find("longer than") == std::string::npos) {
        std::fprintf(stderr, "no message for the long command: '%s'\n", message.text);
        ++failures;
    }
    return failures;
}

// The failures of calls given a context that is none (any more): each must answer 0 without
// following the pointer, and the live context must stay usable.
int contextFailures(const std::vector<HalContext*>& contexts, HalContext* live) {
    HalConnection* connection = nullptr;
    HalDataFormat format{};
    // The same integer format serves as source and destination, which makes the conversion itself
    // valid and leaves the context as the only reason to refuse it.
    format.datatype = HAL_DT_INT;
    int32_t value = 7, out = 0, length = 0;
    HalDateRecord date{};
    HalDateTime stamp{0, 0};
    int failures = 0;
    for (HalContext* context : contexts) {
        // The table is built anew for each candidate, so that its lambdas refer to the context of
        // the current pass.
        const std::vector<BadCall> calls = {
            {"ct_init", [&] { return ct_init(context, HAL_VERSION_CURRENT); }},
            {"ct_exit", [&] { return ct_exit(context, HAL_EXIT_FORCED); }},
            {"ct_con_alloc", [&] { return ct_con_alloc(context, &connection); }},
            {"ct_poll",
             [&] { return ct_poll(context, nullptr, 0, nullptr, nullptr, nullptr, nullptr); }},
            {"cs_convert",
             [&] { return cs_convert(context, &format, &value, &format, &out, &length); }},
            {"cs_dt_crack", [&] { return cs_dt_crack(context, HAL_DT_DATETIME, &stamp, &date); }},
            {"cs_ctx_drop", [&] { return cs_ctx_drop(context); }},
        };
        failures += failedCalls(calls);
    }
    // One of the candidates may point into the live context, so a careless call could have changed
    // or dropped it. Allocating a connection shows that it still works.
    if (ct_con_alloc(live, &connection) != HAL_SUCCEED) {
        std::fprintf(stderr, "the live context was harmed\n");
        ++failures;
    }
    return failures;
}

TEST_F(ChildProcessBadInputTest, HugeLengthsAreRefusedWithAMessage) {
    HalConnection* connection = connect();
    HalCommand* command = newCommand(connection);
    HalConnection* unconnected = newConnection();
    // The calls run inside std::exit, so the parent sees their failures as the exit code. A crash
    // ends the child without a normal exit and fails the expectation too. The empty pattern
    // accepts whatever the child printed.
    EXPECT_EXIT(std::exit(hugeLengthFailures(context_, connection, command, unconnected)),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(ChildProcessBadInputTest, GarbageAndDroppedContextsAnswerZero) {
    HalContext* dropped = newContext();
    ASSERT_NE(dropped, nullptr);
    ASSERT_EQ(cs_ctx_drop(dropped), HAL_SUCCEED);
    HalContext* fresh = newContext();  // a new context does not take the dropped one's place
    // If the new context had taken the old address, the dropped handle would name a live context
    // again. The calls on it would then succeed, and the last of them would drop the context that
    // has to survive.
    ASSERT_NE(fresh, dropped);
    struct Foreign {
        char bytes[64] = {};
    } onStack;
    // Together with the stack object this gives two zeroed blocks of different origin, so the
    // refusal cannot hang on where the memory lies.
    std::vector<char> onHeap(64, '\0');
    // The candidates go from plausible to absurd: a former context, plain data on the stack and on
    // the heap, the address of a function, a place one byte into a live context, and a made-up
    // number. The one-byte offset matters because a check that accepted any address inside a
    // context would let it through.
    const std::vector<HalContext*> contexts = {
        dropped,
        reinterpret_cast<HalContext*>(&onStack),
        reinterpret_cast<HalContext*>(onHeap.data()),
        reinterpret_cast<HalContext*>(reinterpret_cast<uintptr_t>(&cs_convert)),
        reinterpret_cast<HalContext*>(reinterpret_cast<uintptr_t>(fresh) + 1),
        reinterpret_cast<HalContext*>(uintptr_t{0xDEADBEEF}),
    };
    EXPECT_EXIT(std::exit(contextFailures(contexts, fresh)), ::testing::ExitedWithCode(0), "");
}

TEST_F(BadInputTest, MemoryRunningOutInsideACallFailsItWithAMessage) {
    HalConnection* connection = connect();
    HalCommand* command = newCommand(connection);
    // Arms a failure for the next allocation of this kind, so it must directly precede the call
    // under test. Any other library call in between could use it up.
    ASSERT_EQ(hal_ctl_fail_next_allocation(HAL_CTL_ALLOC_TEXT), 1);
    EXPECT_EQ(ct_command(command, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED, HAL_UNUSED),
              HAL_FAIL);
    // The failure comes back as an ordinary refusal with its own message, which shows that the
    // call kept the allocation error inside and still had the means to report it.
    EXPECT_EQ(lastClientText(connection), "ct_command(): no memory for the call.");
    // The connection goes on.
    EXPECT_EQ(rows(command, "select 1"), (Rows{{"1"}}));
}

}  // namespace
}  // namespace haldentest
