// ControlTest.cpp - the test control interface: recorded command texts, scripted responses of
// any datatype with messages, failures, busy answers and delays, and each injected fault.
#include <chrono>
#include <cstring>
#include <string>

#include "HaldenFixture.h"

namespace haldentest {
namespace {

// Each test starts with one open connection and one command on it. fetch() and column() read only
// from command_, so a test that opens a second connection has to call the ct_ functions itself for
// that one.
class ControlTest : public HaldenTest {
  protected:
    void SetUp() override {
        HaldenTest::SetUp();
        // This is the first connection a test makes, which is why tests that look up recorded
        // texts can use the id 1 for it.
        connection_ = connect();
        command_ = newCommand(connection_);
    }

    // Moves command_ on by one row and hands back the bare return code. The row count is dropped,
    // because the tests tell a row, the end, a busy answer and a failure apart by the code alone.
    int32_t fetch() {
        int32_t rows = -1;
        return ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows);
    }

    // Returns the raw bytes of one column of the current row, so zero bytes inside a binary value
    // survive. The buffer starts at full capacity and is cut to the received length. A null
    // reports length 0 and gives an empty string; received starts at 0, so a call that fails
    // without setting it reads the same way. The return code is not checked here.
    std::string column(int32_t number, int32_t capacity = 64) {
        std::string value(static_cast<size_t>(capacity), '\0');
        int32_t received = 0;
        ct_get_data(command_, number, value.data(), capacity, &received);
        value.resize(static_cast<size_t>(received));
        return value;
    }

    std::string commandText(int32_t connection, int32_t index) {
        char text[256];
        if (hal_ctl_command_text(connection, index, text, sizeof text) < 0) return "<none>";
        return text;
    }

    HalConnection* connection_ = nullptr;
    HalCommand* command_ = nullptr;
};

// The commands of two connections are interleaved on purpose. With one shared list, index 2 of the
// first connection would be "select 'two'" instead of "use sales".
TEST_F(ControlTest, EveryCommandTextIsRecordedPerConnection) {
    HalConnection* second = connect();
    HalCommand* secondCommand = newCommand(second);
    resultTypes(command_, "select 1");
    resultTypes(secondCommand, "select 'two'");
    resultTypes(command_, "use sales");
    int32_t first = hal_ctl_connection_id(connection_);
    int32_t other = hal_ctl_connection_id(second);
    // Ids follow the order of connecting: SetUp's connection is 1 and the one made here is 2.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(hal_ctl_connection_count(), 2);
    EXPECT_EQ(hal_ctl_command_count(first), 2);
    EXPECT_EQ(commandText(first, 1), "select 1");
    EXPECT_EQ(commandText(first, 2), "use sales");
    EXPECT_EQ(commandText(other, 1), "select 'two'");
    EXPECT_EQ(commandText(first, 3), "<none>");
    char cut[4];
    // The answer is the full length, 9 for "use sales", although the four-byte buffer takes only
    // "use" and the terminator. Comparing the answer with the buffer size is how a caller notices
    // a cut text.
    EXPECT_EQ(hal_ctl_command_text(first, 2, cut, sizeof cut), 9);
    EXPECT_STREQ(cut, "use");
    // 0 stands for no connection; it lies below the first id, 1.
    EXPECT_EQ(hal_ctl_connection_id(nullptr), 0);
    // The reset forgets the recorded texts and sets the connection count back to 0, although both
    // connections are still open on the client side.
    hal_ctl_reset();
    EXPECT_EQ(hal_ctl_command_count(first), 0);
    EXPECT_EQ(hal_ctl_connection_count(), 0);
}

// Follows the number of open connections through allocate, connect, reset, close and drop. This
// number differs from hal_ctl_connection_count(), which a reset sets to 0.
TEST_F(ControlTest, OpenConnectionsAreThoseConnectedAndNeitherClosedNorDropped) {
    // SetUp has already opened a connection, so the later checks compare with this starting value
    // and not with fixed numbers.
    const int32_t open = hal_ctl_open_connection_count();
    HalConnection* allocated = newConnection();
    HalConnection* second = connect();
    EXPECT_EQ(hal_ctl_open_connection_count(), open + 1) << "allocated is not connected";
    hal_ctl_reset();
    EXPECT_EQ(hal_ctl_open_connection_count(), open + 1) << "the reset leaves connections open";
    ASSERT_EQ(ct_close(second, HAL_CLOSE_FORCED), HAL_SUCCEED);
    EXPECT_EQ(hal_ctl_open_connection_count(), open);
    // The connection allocated earlier starts to count only now, which brings the number back to
    // open + 1 after the close of the other one.
    ASSERT_EQ(ct_connect(allocated, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
    EXPECT_EQ(hal_ctl_open_connection_count(), open + 1);
    // There is no ct_close before this drop, so the drop itself has to take the connection out of
    // the count.
    ASSERT_EQ(ct_con_drop(allocated), HAL_SUCCEED) << "dropped while connected";
    EXPECT_EQ(hal_ctl_open_connection_count(), open);
}

// Builds a scripted result in the order the interface asks for: the result, its columns, a row,
// then the row's values from left to right. The bytes the client receives are then compared with
// what each datatype should store.
TEST_F(ControlTest, ScriptedRowsCarryDatatypesTheServerCannotMake) {
    int32_t script = hal_ctl_script("select canned", HAL_CTL_MATCH_EXACT, 0);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
    ASSERT_EQ(hal_ctl_script_column(script, "amount", HAL_DT_MONEY, 8, 0, 0), 1);
    ASSERT_EQ(hal_ctl_script_column(script, "price", HAL_DT_NUMERIC, 8, 10, 2), 1);
    ASSERT_EQ(hal_ctl_script_column(script, "at", HAL_DT_SMALLDATETIME, 4, 0, 0), 1);
    // The datatype is given as a bare number. ct_describe has to report the same 28, and the four
    // characters of "WXYZ" have to arrive unchanged as the column's four bytes.
    ASSERT_EQ(hal_ctl_script_column(script, "odd", 28, 4, 0, 0), 1);
    ASSERT_EQ(hal_ctl_script_column(script, "raw", HAL_DT_INT, 4, 0, 0), 1);
    ASSERT_EQ(hal_ctl_script_row(script), 1);
    // hal_ctl_script_text turns a text into the datatype of the next unfilled column, so the order
    // of these calls has to match the order of the columns above.
    ASSERT_EQ(hal_ctl_script_text(script, "12.34"), 1);
    // The column has scale 2, so the third decimal is rounded: -7.125 becomes -7.13, stored as the
    // magnitude 713 and a sign.
    ASSERT_EQ(hal_ctl_script_text(script, "-7.125"), 1);
    ASSERT_EQ(hal_ctl_script_text(script, "2003-07-04 13:05"), 1);
    ASSERT_EQ(hal_ctl_script_text(script, "WXYZ"), 1);
    int32_t raw = -5;
    // hal_ctl_script_value takes the bytes as they are, with no conversion from text. The same
    // four bytes of raw are expected back from column 5.
    ASSERT_EQ(hal_ctl_script_value(script, &raw, sizeof raw), 1);
    ASSERT_EQ(hal_ctl_script_value(script, &raw, sizeof raw), 0);  // more values than columns
    ASSERT_EQ(hal_ctl_script_row(script), 1);                      // a row of nulls
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);

    query(command_, "select canned");
    HalDataFormat format{};
    // Column numbers count from 1, so 2 is "price" and 4 is "odd".
    ASSERT_EQ(ct_describe(command_, 2, &format), HAL_SUCCEED);
    EXPECT_STREQ(format.name, "price");
    EXPECT_EQ(format.datatype, HAL_DT_NUMERIC);
    EXPECT_EQ(format.precision, 10);
    EXPECT_EQ(format.scale, 2);
    ASSERT_EQ(ct_describe(command_, 4, &format), HAL_SUCCEED);
    EXPECT_EQ(format.datatype, 28);
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    HalMoney money = 0;
    // column() returns a string of bytes, so the value is copied into a typed variable instead of
    // reading the string's memory through a cast pointer.
    std::memcpy(&money, column(1).data(), sizeof money);
    // Money is a whole number of ten-thousandths: 12.34 * 10000 = 123400.
    EXPECT_EQ(money, 123400);
    // The bytes are precision 10, scale 2, a sign byte that is 1 for this negative value, and a
    // five-byte magnitude with the highest byte first. The length 8 must be passed, since a plain
    // literal would end at the first zero byte.
    EXPECT_EQ(column(2), std::string("\x0A\x02\x01\x00\x00\x00\x02\xC9", 8));  // 713 = 0x2C9
    HalSmallDateTime when{};
    std::memcpy(&when, column(3).data(), sizeof when);
    // The time part counts minutes from midnight: 13:05 is 13 * 60 + 5 = 785.
    EXPECT_EQ(when.minutes, 13 * 60 + 5);
    EXPECT_EQ(column(4), "WXYZ");
    EXPECT_EQ(column(5), std::string(reinterpret_cast<const char*>(&raw), 4));
    ASSERT_EQ(fetch(), HAL_SUCCEED);
    // This is the row that was scripted without values: its columns are null, and column() shows a
    // null as an empty string.
    EXPECT_EQ(column(1), "");
    EXPECT_EQ(fetch(), HAL_END_OF_DATA);
    int32_t type = 0;
    // Once the rows have ended, ct_results moves on to the scripted DONE, and only the call after
    // that reports the end of the results.
    ASSERT_EQ(ct_results(command_, &type), HAL_SUCCEED);
    EXPECT_EQ(type, HAL_RESULT_DONE);
    EXPECT_EQ(ct_results(command_, &type), HAL_END_OF_RESULTS);
    EXPECT_EQ(commandText(1, 1), "select canned");  // scripted texts are recorded too
}

// Each of the three results holds one row that nobody reads. resultTypes() must still step from
// one to the next and reach DONE, so unread rows may not hold up ct_results.
TEST_F(ControlTest, OtherResultTypesAreSteppedPastWithoutAFetch) {
    int32_t script = hal_ctl_script("exec proc", HAL_CTL_MATCH_EXACT, 0);
    // A script may hold several results. The column, row and text calls apply to the result added
    // last, so the four calls have to stay together in each round.
    for (int32_t type : {HAL_RESULT_STATUS, HAL_RESULT_PARAMETERS, HAL_RESULT_ROWS}) {
        ASSERT_EQ(hal_ctl_script_result(script, type), 1);
        ASSERT_EQ(hal_ctl_script_column(script, "v", HAL_DT_INT, 4, 0, 0), 1);
        ASSERT_EQ(hal_ctl_script_row(script), 1);
        ASSERT_EQ(hal_ctl_script_text(script, "3"), 1);
    }
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    EXPECT_EQ(resultTypes(command_, "exec proc"),
              (std::vector<int32_t>{HAL_RESULT_STATUS, HAL_RESULT_PARAMETERS, HAL_RESULT_ROWS,
                                    HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
}

// The last argument of hal_ctl_script is the number of uses, here 1. The first matching command
// takes the scripted answer; the same text sent again goes to the server.
TEST_F(ControlTest, PrefixScriptsAnswerAsOftenAsTheirUses) {
    // Only the start of the command has to match, so the text with "where id = 5" at its end is
    // answered by this script.
    int32_t script = hal_ctl_script("select * from orders", HAL_CTL_MATCH_PREFIX, 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_SUCCEEDED), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    EXPECT_EQ(resultTypes(command_, "select * from orders where id = 5"),
              (std::vector<int32_t>{HAL_RESULT_SUCCEEDED, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    EXPECT_EQ(
        resultTypes(command_, "select * from orders where id = 5"),
        (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));  // the server's own answer
    EXPECT_EQ(lastServerText(connection_), "Invalid object name 'orders'.");
    // A script id of 0 means refused. Here the match kind 7 and the null text are turned down, and
    // so is a result for a script id that does not exist.
    EXPECT_EQ(hal_ctl_script("x", 7, 0), 0);
    EXPECT_EQ(hal_ctl_script(nullptr, HAL_CTL_MATCH_EXACT, 0), 0);
    EXPECT_EQ(hal_ctl_script_result(99999, HAL_RESULT_DONE), 0);
}

// Messages can be scripted before the first result and after a result, and both have to be there
// once the failed command has been run to its end.
TEST_F(ControlTest, ScriptedFailureCarriesItsServerMessages) {
    int32_t script = hal_ctl_script("update orders", HAL_CTL_MATCH_EXACT, 0);
    ASSERT_EQ(hal_ctl_script_message(script, 101, 10, 1, "before anything"), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_FAILED), 1);
    // 300 characters make a length that no longer fits in one byte, so both textLength and the
    // text itself are shown to come through whole.
    ASSERT_EQ(hal_ctl_script_message(script, 2601, 14, 3, std::string(300, 'm').c_str()), 1);
    EXPECT_EQ(resultTypes(command_, "update orders"),
              (std::vector<int32_t>{HAL_RESULT_FAILED, HAL_END_OF_RESULTS}));
    ASSERT_EQ(messageCount(connection_, HAL_MESSAGE_SERVER), 2);
    HalServerMessage message{};
    // Messages are numbered from 1 in the order they were scripted, so 2 is the one added after
    // the failed result and 1 the one before it.
    ASSERT_EQ(ct_diag(connection_, HAL_DIAG_GET, HAL_MESSAGE_SERVER, 2, &message), HAL_SUCCEED);
    EXPECT_EQ(message.number, 2601);
    EXPECT_EQ(message.severity, 14);
    EXPECT_EQ(message.state, 3);
    EXPECT_EQ(message.textLength, 300);
    EXPECT_EQ(std::string(message.text), std::string(300, 'm'));
    ASSERT_EQ(ct_diag(connection_, HAL_DIAG_GET, HAL_MESSAGE_SERVER, 1, &message), HAL_SUCCEED);
    EXPECT_STREQ(message.text, "before anything");
}

// Runs the same one-row script three times, with the busy answer at a different step each time.
// The step is called again right after HAL_BUSY and must succeed, which shows that the busy answer
// is given once and that nothing of the command is lost.
TEST_F(ControlTest, BusyIsAnsweredOnceAtTheScriptedStep) {
    for (int32_t at : {HAL_CTL_AT_SEND, HAL_CTL_AT_RESULTS, HAL_CTL_AT_FETCH}) {
        // The step number is part of the text, so each round is answered by its own script and not
        // by one left from an earlier round.
        std::string text = "select busy " + std::to_string(at);
        int32_t script = hal_ctl_script(text.c_str(), HAL_CTL_MATCH_EXACT, 0);
        ASSERT_EQ(hal_ctl_script_busy(script, at), 1);
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
        ASSERT_EQ(hal_ctl_script_column(script, "n", HAL_DT_INT, 4, 0, 0), 1);
        ASSERT_EQ(hal_ctl_script_row(script), 1);
        ASSERT_EQ(hal_ctl_script_text(script, "1"), 1);
        // The round before stopped at the end of the rows and never reached the end of the
        // results. Cancelling clears that rest before the command gets a new text.
        ASSERT_EQ(ct_cancel(nullptr, command_, HAL_CANCEL_ALL), HAL_SUCCEED);
        ASSERT_EQ(ct_command(command_, HAL_LANGUAGE_COMMAND, text.c_str(), HAL_NUL_TERMINATED,
                             HAL_UNUSED),
                  HAL_SUCCEED);
        EXPECT_EQ(ct_send(command_), at == HAL_CTL_AT_SEND ? HAL_BUSY : HAL_SUCCEED) << at;
        if (at == HAL_CTL_AT_SEND) {
            // Only ct_send is repeated, not ct_command: the text set before the busy answer is
            // still in place.
            EXPECT_EQ(ct_send(command_), HAL_SUCCEED);
        }
        int32_t type = 0;
        EXPECT_EQ(ct_results(command_, &type), at == HAL_CTL_AT_RESULTS ? HAL_BUSY : HAL_SUCCEED)
            << at;
        if (at == HAL_CTL_AT_RESULTS) {
            EXPECT_EQ(ct_results(command_, &type), HAL_SUCCEED);
        }
        // Checked after the possible second call, because type only counts once ct_results has
        // succeeded.
        EXPECT_EQ(type, HAL_RESULT_ROWS);
        EXPECT_EQ(fetch(), at == HAL_CTL_AT_FETCH ? HAL_BUSY : HAL_SUCCEED) << at;
        if (at == HAL_CTL_AT_FETCH) {
            EXPECT_EQ(fetch(), HAL_SUCCEED);
        }
        EXPECT_EQ(fetch(), HAL_END_OF_DATA);
    }
    // 9 is none of the three steps, so the call is refused with 0.
    EXPECT_EQ(hal_ctl_script_busy(1, 9), 0);
}

TEST_F(ControlTest, DelayHoldsTheFirstResults) {
    int32_t script = hal_ctl_script("select later", HAL_CTL_MATCH_EXACT, 0);
    ASSERT_EQ(hal_ctl_script_delay(script, 150), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_SUCCEEDED), 1);
    send(command_, "select later");
    // The clock starts after the command is sent, so the time measured is that of ct_results. Only
    // a lower bound is checked; a slow machine can lengthen the wait without failing the test.
    auto start = std::chrono::steady_clock::now();
    int32_t type = 0;
    EXPECT_EQ(ct_results(command_, &type), HAL_SUCCEED);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(type, HAL_RESULT_SUCCEEDED);
    EXPECT_EQ(hal_ctl_script_delay(script, -1), 0);
}

// One armed failure is used up by the next connect, and the same connection can then connect
// without being allocated again. The message kind decides whether the text arrives as a server or
// a client message.
TEST_F(ControlTest, ConnectFailsOnceWithTheGivenMessage) {
    ASSERT_EQ(hal_ctl_fail_connect(HAL_MESSAGE_SERVER, 4321, 17, "Server is shutting down."), 1);
    HalConnection* refused = newConnection();
    EXPECT_EQ(ct_connect(refused, kServer, HAL_NUL_TERMINATED), HAL_FAIL);
    EXPECT_EQ(lastServerText(refused), "Server is shutting down.");
    EXPECT_EQ(lastServerNumber(refused), 4321);
    EXPECT_EQ(ct_connect(refused, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);

    ASSERT_EQ(hal_ctl_fail_connect(HAL_MESSAGE_CLIENT, 99, 5, "network unreachable"), 1);
    HalConnection* unreachable = newConnection();
    EXPECT_EQ(ct_connect(unreachable, kServer, HAL_NUL_TERMINATED), HAL_FAIL);
    EXPECT_EQ(lastClientText(unreachable), "network unreachable");
    // A failure of the client kind must leave no server message behind, as if the server had never
    // been reached.
    EXPECT_EQ(messageCount(unreachable, HAL_MESSAGE_SERVER), 0);
    EXPECT_EQ(hal_ctl_fail_connect(4702, 1, 1, "x"), 0);
}

// Three rows are stored and the limit is 2, so the loss falls in the middle of the rows. The rest
// of the test walks through what still works on a lost connection and how it is brought back.
TEST_F(ControlTest, ConnectionIsLostAfterTheGivenRows) {
    runSql(
        "create table many (n int); insert into many values (1); insert into many values (2); "
        "insert into many values (3)");
    ASSERT_EQ(hal_ctl_lose_connection_after_rows(2), 1);
    query(command_, "select n from many");
    EXPECT_EQ(fetch(), HAL_SUCCEED);
    EXPECT_EQ(fetch(), HAL_SUCCEED);
    // A third row exists, so the failure comes from the loss; at the real end of the rows the code
    // would be HAL_END_OF_DATA.
    EXPECT_EQ(fetch(), HAL_FAIL);
    EXPECT_NE(lastClientText(connection_).find("lost"), std::string::npos);
    EXPECT_EQ(
        ct_command(command_, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED, HAL_UNUSED),
        HAL_FAIL);
    // The command refuses a new text until it is cancelled. After that ct_command succeeds again
    // even though the connection is still lost, and the loss shows only when ct_send needs the
    // connection.
    EXPECT_EQ(ct_cancel(nullptr, command_, HAL_CANCEL_ALL), HAL_SUCCEED);
    EXPECT_EQ(
        ct_command(command_, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED, HAL_UNUSED),
        HAL_SUCCEED);
    EXPECT_EQ(ct_send(command_), HAL_FAIL);
    // A forced close succeeds on a lost connection. The same connection is then connected again,
    // and command_, made before the loss, works on it without a new allocation.
    EXPECT_EQ(ct_close(connection_, HAL_CLOSE_FORCED), HAL_SUCCEED);
    EXPECT_EQ(ct_connect(connection_, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
    EXPECT_EQ(resultTypes(command_, "select n from many"),
              (std::vector<int32_t>{HAL_RESULT_ROWS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
}

// The count of 2 is shared: one busy answer goes to a cancel through the command, the other to a
// cancel through the connection, and the third call succeeds.
TEST_F(ControlTest, CancelAnswersBusyAsOftenAsAsked) {
    ASSERT_EQ(hal_ctl_cancel_busy(2), 1);
    EXPECT_EQ(ct_cancel(nullptr, command_, HAL_CANCEL_ALL), HAL_BUSY);
    EXPECT_EQ(ct_cancel(connection_, nullptr, HAL_CANCEL_ATTENTION), HAL_BUSY);
    EXPECT_EQ(ct_cancel(nullptr, command_, HAL_CANCEL_ALL), HAL_SUCCEED);
}

TEST_F(ControlTest, NextAllocationOfEachKindFails) {
    ASSERT_EQ(hal_ctl_fail_next_allocation(HAL_CTL_ALLOC_COMMAND), 1);
    // A value that is not null and must never be followed. It shows that the failing ct_cmd_alloc
    // itself sets the pointer to null.
    HalCommand* command = reinterpret_cast<HalCommand*>(1);
    EXPECT_EQ(ct_cmd_alloc(connection_, &command), HAL_FAIL);
    EXPECT_EQ(command, nullptr);
    EXPECT_NE(lastClientText(connection_).find("ct_cmd_alloc"), std::string::npos);
    EXPECT_EQ(ct_cmd_alloc(connection_, &command), HAL_SUCCEED);

    ASSERT_EQ(hal_ctl_fail_next_allocation(HAL_CTL_ALLOC_CONNECTION), 1);
    HalConnection* connection = nullptr;
    EXPECT_EQ(ct_con_alloc(context_, &connection), HAL_FAIL);
    EXPECT_EQ(connection, nullptr);
    EXPECT_EQ(ct_con_alloc(context_, &connection), HAL_SUCCEED);

    // This kind strikes in ct_init, so allocating the context just below still succeeds.
    ASSERT_EQ(hal_ctl_fail_next_allocation(HAL_CTL_ALLOC_INIT), 1);
    HalContext* context = nullptr;
    ASSERT_EQ(cs_ctx_alloc(HAL_VERSION_CURRENT, &context), HAL_SUCCEED);
    EXPECT_EQ(ct_init(context, HAL_VERSION_CURRENT), HAL_FAIL);
    EXPECT_EQ(ct_con_alloc(context, &connection), HAL_FAIL);  // the context was never initialised
    // The failed start is not final: the same context can be initialised on the next try. It is
    // then taken down in reverse order, ct_exit before cs_ctx_drop.
    EXPECT_EQ(ct_init(context, HAL_VERSION_CURRENT), HAL_SUCCEED);
    EXPECT_EQ(ct_exit(context, HAL_UNUSED), HAL_SUCCEED);
    EXPECT_EQ(cs_ctx_drop(context), HAL_SUCCEED);
    EXPECT_EQ(hal_ctl_fail_next_allocation(0), 0);
}

// A refused property must fail with a client message, yet leave the connection usable in its
// default mode. This is the path of a caller that asks for asynchronous mode and has to go on
// without it.
TEST_F(ControlTest, RefusedPropertyDeclinesAsynchronousMode) {
    ASSERT_EQ(hal_ctl_refuse_property(HAL_PROP_NETWORK_IO), 1);
    HalConnection* connection = newConnection();
    int32_t mode = HAL_IO_ASYNCHRONOUS;
    EXPECT_EQ(
        ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_NETWORK_IO, &mode, HAL_UNUSED, nullptr),
        HAL_FAIL);
    EXPECT_NE(lastClientText(connection).find("9110"), std::string::npos);
    ASSERT_EQ(ct_connect(connection, kServer, HAL_NUL_TERMINATED), HAL_SUCCEED);
    HalCommand* command = newCommand(connection);
    ASSERT_EQ(ct_command(command, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED, HAL_UNUSED),
              HAL_SUCCEED);
    EXPECT_EQ(ct_send(command), HAL_SUCCEED);  // synchronous: no pending answer
    // The reset also lifts the refusal, so the same call now succeeds, and it does so on a
    // connection that is already open.
    hal_ctl_reset();
    EXPECT_EQ(
        ct_con_props(connection, HAL_ACTION_SET, HAL_PROP_NETWORK_IO, &mode, HAL_UNUSED, nullptr),
        HAL_SUCCEED);
}

// Goes through arguments the control functions must turn down. Most answer 0; hal_ctl_command_text
// answers -1, since 0 could be the length of an empty text.
TEST_F(ControlTest, ControlFunctionsRefuseWhatTheyCannotUse) {
    char error[64] = "untouched";
    EXPECT_EQ(hal_ctl_create_server(nullptr, (directory_ / "x").string().c_str()), 0);
    EXPECT_EQ(hal_ctl_create_server("x", nullptr), 0);
    EXPECT_EQ(hal_ctl_create_server("bad=name", (directory_ / "x").string().c_str()), 0);
    EXPECT_EQ(hal_ctl_add_login("nosuchserver", "a", "b", nullptr), 0);
    EXPECT_EQ(hal_ctl_add_login(kServer, nullptr, "b", nullptr), 0);
    EXPECT_EQ(hal_ctl_add_login(kServer, kUser, "again", nullptr), 0);  // the name is taken
    EXPECT_EQ(hal_ctl_create_database(kServer, "../outside"), 0);
    EXPECT_EQ(hal_ctl_create_database(kServer, "master"), 0);
    EXPECT_EQ(hal_ctl_create_database(kServer, kDatabase), 0);  // exists
    EXPECT_EQ(hal_ctl_create_database(nullptr, "x"), 0);
    // The refused name "../outside" would lead out of the server's own directory. Besides the
    // answer 0, no file may have been left there.
    EXPECT_FALSE(std::filesystem::exists(directory_ / "outside.db"));
    // A batch that starts with a name calls the procedure of that name.
    EXPECT_EQ(hal_ctl_run_sql(kServer, kDatabase, "selec 1", error, sizeof error), 0);
    EXPECT_STREQ(error, "Stored procedure 'selec' not found.");
    EXPECT_EQ(hal_ctl_run_sql(kServer, kDatabase, "select 1; selec 1", error, sizeof error), 0);
    // Here the unknown word does not open the batch, so it is not taken for a procedure name and
    // the text fails as SQL.
    EXPECT_STREQ(error, "near \"selec\": syntax error");
    EXPECT_EQ(hal_ctl_run_sql(kServer, "nosuchdb", "select 1", error, sizeof error), 0);
    EXPECT_STREQ(error, "Database 'nosuchdb' does not exist.");
    // The caller may do without the error text: a null buffer of size 0 still gives the plain
    // answer 0.
    EXPECT_EQ(hal_ctl_run_sql(kServer, kDatabase, "selec 1", nullptr, 0), 0);
    EXPECT_EQ(hal_ctl_run_sql(kServer, kDatabase, nullptr, error, sizeof error), 0);
    EXPECT_EQ(hal_ctl_run_sql(kServer, kDatabase, "select 1", error, 0), 1);
    // Nothing has been sent on connection 1 yet, so there is no first text. After the next command
    // the same call gives 8, the length of "select 1".
    EXPECT_EQ(hal_ctl_command_text(1, 1, nullptr, 0), -1);
    resultTypes(command_, "select 1");
    EXPECT_EQ(hal_ctl_command_text(1, 1, nullptr, 0), 8);  // the length, nothing copied

    int32_t script = hal_ctl_script("s", HAL_CTL_MATCH_EXACT, 0);
    // From here on the calls come out of order on purpose. Each refused call must leave the script
    // as it was, because the same script is built further with the ASSERT_EQ calls in between.
    EXPECT_EQ(hal_ctl_script_row(script), 0);  // no result yet
    EXPECT_EQ(hal_ctl_script_column(script, "c", HAL_DT_INT, 4, 0, 0), 0);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
    EXPECT_EQ(hal_ctl_script_result(script, 4039), 0);
    EXPECT_EQ(hal_ctl_script_text(script, "1"), 0);  // no row yet
    ASSERT_EQ(hal_ctl_script_column(script, "c", HAL_DT_INT, 4, 0, 0), 1);
    ASSERT_EQ(hal_ctl_script_row(script), 1);
    EXPECT_EQ(hal_ctl_script_column(script, "late", HAL_DT_INT, 4, 0, 0), 0);  // after the rows
    // The column is an integer, and a text that cannot be converted to one is refused instead of
    // being stored as 0 or null.
    EXPECT_EQ(hal_ctl_script_text(script, "not a number"), 0);
    EXPECT_EQ(hal_ctl_script_value(script, "x", -1), 0);
    EXPECT_EQ(hal_ctl_script(nullptr, HAL_CTL_MATCH_PREFIX, 0), 0);
    EXPECT_EQ(hal_ctl_script("s", HAL_CTL_MATCH_EXACT, -1), 0);
    EXPECT_EQ(hal_ctl_lose_connection_after_rows(-1), 0);
    EXPECT_EQ(hal_ctl_cancel_busy(-1), 0);
    EXPECT_EQ(hal_ctl_fail_connect(HAL_MESSAGE_SERVER, 1, 1, nullptr), 0);
}

}  // namespace
}  // namespace haldentest
