// StatementTest.cpp - statements on a connection to the Halden stand-in: the texts the server
// receives, rows to their end, bindings, busy answers, asynchronous statements waited for in
// polls of 100 ms, cancels, and failures that leave no message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LegacyServerFixture.h"

namespace legacytest {
namespace {

using Texts = std::vector<std::string>;

class StatementTest : public LegacyServerTest {
  protected:
    // A row result with one integer column, whose first ct_results takes `delay` milliseconds.
    static void scriptSlowQuery(const char* sql, int32_t delay, int32_t busyAt = 0) {
        // The script answers the exact text of sql, so a test must execute the same string, letter
        // for letter.
        const int32_t script = hal_ctl_script(sql, HAL_CTL_MATCH_EXACT, 0);
        ASSERT_GT(script, 0);
        if (delay > 0) {
            ASSERT_EQ(hal_ctl_script_delay(script, delay), 1);
        }
        // busyAt names the call that answers busy; 0 leaves the script without a busy answer.
        if (busyAt != 0) {
            ASSERT_EQ(hal_ctl_script_busy(script, busyAt), 1);
        }
        // The order matters: a result is opened first, then given its column, then a row, then the
        // row's value. The value is set as text, but the column is an integer, so the tests read
        // back 42 as a number. The done result closes the statement.
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
        ASSERT_EQ(hal_ctl_script_column(script, "n", HAL_DT_INT, 4, 0, 0), 1);
        ASSERT_EQ(hal_ctl_script_row(script), 1);
        ASSERT_EQ(hal_ctl_script_text(script, "42"), 1);
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    }

    // The server is still busy when the connection's next statement is sent: it fails with the
    // busy text.
    void expectBusyOnNextStatement(ConnectionRecord& connection) {
        // Makes one cancel answer busy. ExecuteSql runs into it before its own text goes out: the
        // first busy test below finds that "select 1" did not reach the server. The answer is then
        // used up, and the next statement goes through.
        ASSERT_EQ(hal_ctl_cancel_busy(1), 1);
        EXPECT_EQ(connection.ExecuteSql("select 1", error_, 0), kLegacyFailed);
        EXPECT_EQ(takeError(), u"Server is still busy executing the previous command.");
    }

    // Fetches every row, reading the first column as a 4-byte integer.
    std::vector<int32_t> readIntegers(ConnectionRecord& connection) {
        std::vector<int32_t> values;
        // A fetch that keeps failing, or rows without end, would hang the test; the bound of 1000
        // turns that into a failure.
        for (int guard = 0; guard < 1000; ++guard) {
            // Starts at a value no fetch gives, so a fetch that leaves it untouched is not
            // mistaken for the end of the rows.
            uint16_t rows = 99;
            EXPECT_EQ(connection.FetchRowOrError(&rows, error_), kLegacyOk) << utf8(takeError());
            if (rows == 0) return values;
            int32_t value = 0;
            EXPECT_EQ(connection.Command().ReadFourByteColumn(1, &value), 1);
            values.push_back(value);
        }
        ADD_FAILURE() << "no end of rows";
        return values;
    }
};

TEST_F(StatementTest, StatementsReachTheServerAsTheyStand) {
    auto connection = connect();
    ASSERT_NE(connection, nullptr);
    const Texts statements = {
        "create table parts (id int, name varchar(20))",
        "insert into parts values (1, 'bolt')",
        "insert into parts values (2, 'nut')",
        "select id from parts order by id",
    };
    for (const std::string& sql : statements) {
        // The last argument 0 runs the statement synchronously: its outcome is known on return.
        // The statements without rows need no fetch before the next one is sent.
        EXPECT_EQ(connection->ExecuteSql(sql.c_str(), error_, 0), kLegacyOk) << utf8(takeError());
        EXPECT_STREQ(connection->Command().KeptText(), sql.c_str());
    }
    // Just the last statement has rows, so they are read once, after the loop.
    EXPECT_EQ(readIntegers(*connection), (std::vector<int32_t>{1, 2}));
    // The whole list is compared, so a command sent by the connection on its own account would
    // fail the test too.
    EXPECT_EQ(commandsReceived(*connection), statements);
}

TEST_F(StatementTest, TheEndOfTheRowsLeavesNoResultsPending) {
    auto connection = connect();
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->ExecuteSql("select 1 union all select 2", error_, 0), kLegacyOk);
    // Reading to the end also reads away what follows the rows, which the direct command below
    // depends on.
    EXPECT_EQ(readIntegers(*connection), (std::vector<int32_t>{1, 2}));
    // Another command text is accepted at once: nothing of the statement is left to read.
    EXPECT_EQ(ct_command(connection->Command().handle(), HAL_LANGUAGE_COMMAND, "select 3",
                         HAL_NUL_TERMINATED, HAL_UNUSED),
              HAL_SUCCEED);
    // The 99 shows that a failing fetch sets the count to 0 and does not leave the caller's old
    // value in place.
    uint16_t rows = 99;
    EXPECT_EQ(connection->FetchRowOrError(&rows, error_), kLegacyFailed);
    EXPECT_EQ(rows, 0);
    // The fetch finds no rows, and the results it then reads away have ended: the last message.
    EXPECT_EQ(takeError(), u"ct_results(): no command was sent, or its results ended.");
}

TEST_F(StatementTest, ColumnsAreCountedDescribedAndBound) {
    // The table is made outside the tested connection, so the connection's first statement is the
    // select.
    runSql("create table parts (id int, name varchar(20)); insert into parts values (7, 'bolt')");
    auto connection = connect();
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->ExecuteSql("select id, name from parts", error_, 0), kLegacyOk)
        << utf8(takeError());
    uint32_t columns = 0;
    EXPECT_EQ(connection->Command().GetColumnCount(&columns), 1);
    EXPECT_EQ(columns, 2u);
    HalDataFormat format{};
    // Columns count from 1: column 2 is name, and the length reported is the 20 of its
    // declaration.
    EXPECT_EQ(connection->Command().DescribeColumn(2, &format), 1);
    EXPECT_EQ(format.datatype, HAL_DT_VARCHAR);
    EXPECT_EQ(format.maxLength, 20);

    int32_t id = 0;
    char name[kBoundTextBytes];
    // Filled without a terminator, so the comparison with "bolt" after the fetch holds only if the
    // fetch writes the ending zero as well.
    std::memset(name, '#', sizeof name);
    // Bindings are made after the statement has run, when its columns are known, and before the
    // fetch, which then writes straight into id and name.
    EXPECT_EQ(connection->BindTypedOrError(1, &id, HAL_DT_INT, error_), kLegacyOk);
    EXPECT_EQ(connection->BindStringOrError(2, name, error_), kLegacyOk);
    // A binding beyond the last column fails by itself; the two made before it stay in force, as
    // the fetch shows.
    EXPECT_EQ(connection->BindStringOrError(3, name, error_), kLegacyFailed);
    EXPECT_EQ(takeError(), u"ct_bind(): column 3 is not one of the 2 columns.");
    uint16_t rows = 0;
    EXPECT_EQ(connection->FetchRowOrError(&rows, error_), kLegacyOk);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(id, 7);
    EXPECT_STREQ(name, "bolt");
    // The connection outlives id and name, which are declared after it; clearing the bindings
    // leaves it no addresses of variables that are gone.
    EXPECT_EQ(connection->ClearBindingsOrError(error_), kLegacyOk);
}

TEST_F(StatementTest, ABusyServerIsReportedAndTheNextWaitAsksForResultsFirst) {
    auto connection = connect();
    ASSERT_NE(connection, nullptr);
    expectBusyOnNextStatement(*connection);
    // The refused statement leaves no kept text, but the connection notes that results are still
    // outstanding.
    EXPECT_EQ(connection->Command().KeptText(), nullptr);
    EXPECT_TRUE(connection->ResultsOutstanding());

    // The same connection recovers without being opened again: this call deals with the
    // outstanding results and then sends its text.
    EXPECT_EQ(connection->ExecuteSql("select 2", error_, 0), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(readIntegers(*connection), std::vector<int32_t>{2});
    // "select 1" is absent: it failed before it was sent.
    EXPECT_EQ(commandsReceived(*connection), Texts{"select 2"});
}

// The busy report takes the busy status with it: a later failure reports its own message, not
// the busy text of a statement long gone.
TEST_F(StatementTest, ABusyStatusEndsWithItsReport) {
    auto connection = connect();
    ASSERT_NE(connection, nullptr);
    expectBusyOnNextStatement(*connection);
    EXPECT_EQ(connection->ExecuteSql("select 2", error_, 0), kLegacyOk) << utf8(takeError());

    // The connection goes while the rows are read; the next statement fails on it.
    ASSERT_EQ(hal_ctl_lose_connection_after_rows(0), 1);
    int32_t rows = 0;
    // Fetched from the library directly, past FetchRowOrError, so it is the next ExecuteSql that
    // has to report the loss.
    EXPECT_EQ(ct_fetch(connection->Command().handle(), HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows),
              HAL_FAIL);
    EXPECT_EQ(connection->ExecuteSql("select 3", error_, 0), kLegacyFailed);
    const std::u16string message = takeError();
    // Looks for the part that tells of the loss; the text before it, which may name another call,
    // is left open.
    EXPECT_NE(message.find(u"the connection to the server was lost."), std::u16string::npos)
        << utf8(message);
    // A busy status still kept here would make this failure read as a busy server.
    EXPECT_EQ(connection->GetLastStatus(), 0);
}

TEST_F(StatementTest, BusyAnswersOfTheOtherCallsAreFailures) {
    struct BusyCase {
        const char* name;
        // The call that answers busy, handed to scriptSlowQuery; 0 for the cancel case, which arms
        // its busy answer itself.
        int32_t at;
        std::function<LegacyStatus(ConnectionRecord&, char16_t*)> run;
    };
    const BusyCase cases[] = {
        {"send", HAL_CTL_AT_SEND,
         [](ConnectionRecord& c, char16_t* e) { return c.ExecuteSql("select busy", e, 0); }},
        {"fetch", HAL_CTL_AT_FETCH,
         [](ConnectionRecord& c, char16_t* e) {
             // The outcome of the statement is not looked at: the busy answer is set for the
             // fetch, whose status is the one returned.
             c.ExecuteSql("select busy", e, 0);
             uint16_t rows = 0;
             return c.FetchRowOrError(&rows, e);
         }},
        {"cancel", 0,
         [](ConnectionRecord& c, char16_t* e) {
             // Armed after the connection is made, right before the cancel that is to meet it.
             EXPECT_EQ(hal_ctl_cancel_busy(1), 1);
             return c.CancelCommand(e, c.Command().handle());
         }},
    };
    for (const auto& c : cases) {
        // Takes away the script and the busy answers of the case before. It has to come before the
        // new script is set, or it would remove that one too.
        hal_ctl_reset();
        auto connection = connect();
        ASSERT_NE(connection, nullptr);
        scriptSlowQuery("select busy", 0, c.at);
        // The library answers busy without a message: a failure all the same.
        EXPECT_EQ(c.run(*connection, error_), kLegacyFailed) << c.name;
        // The busy text of the tests above is not used here: a direct cancel, a send or a fetch
        // that answers busy gives the general text.
        EXPECT_EQ(takeError(), u"SQL Command Failed") << c.name;
    }
}

TEST_F(StatementTest, FailuresWithoutAnyMessageAreCommandFailures) {
    // A record that never connected: every call fails and nothing has a message.
    struct SilentCase {
        const char* name;
        std::function<LegacyStatus(ConnectionRecord&, char16_t*)> run;
    };
    const SilentCase cases[] = {
        {"ExecuteSql",
         [](ConnectionRecord& c, char16_t* e) { return c.ExecuteSql("select 1", e, 0); }},
        {"FetchRowOrError",
         [](ConnectionRecord& c, char16_t* e) {
             uint16_t rows = 0;
             return c.FetchRowOrError(&rows, e);
         }},
        {"BindStringOrError",
         [](ConnectionRecord& c, char16_t* e) {
             char text[kBoundTextBytes];
             return c.BindStringOrError(1, text, e);
         }},
        {"BindTypedOrError",
         [](ConnectionRecord& c, char16_t* e) {
             int32_t value = 0;
             return c.BindTypedOrError(1, &value, HAL_DT_INT, e);
         }},
        {"ClearBindingsOrError",
         [](ConnectionRecord& c, char16_t* e) { return c.ClearBindingsOrError(e); }},
        {"CancelCommand",
         [](ConnectionRecord& c, char16_t* e) { return c.CancelCommand(e, nullptr); }},
        // ct_poll answers 0.
        {"WaitForResults",
         [](ConnectionRecord& c, char16_t* e) { return c.WaitForResults(e, nullptr); }},
    };
    for (const auto& c : cases) {
        // A new record for each case, so that no message or status of an earlier call can show up
        // in a later one.
        ConnectionRecord connection(nullptr);
        EXPECT_EQ(c.run(connection, error_), kLegacyFailed) << c.name;
        EXPECT_EQ(takeError(), u"SQL Command Failed") << c.name;
    }
}

TEST_F(StatementTest, AnAsynchronousStatementIsWaitedForInPolls) {
    // The argument 1 makes the connection asynchronous, which GetAsynchronous confirms below.
    auto connection = connect(1);
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->GetAsynchronous(), 1);
    scriptSlowQuery("select slowly", 400);
    // With 1 as its last argument the call returns right after the send, with the outcome still
    // open. The text is already kept at that point.
    EXPECT_EQ(connection->ExecuteSql("select slowly", error_, 1), kLegacyStillExecuting);
    EXPECT_STREQ(connection->Command().KeptText(), "select slowly");

    // Holds the answer of each wait in order, the final one last.
    const std::vector<LegacyStatus> answers = waitUntilDone(*connection);
    // A delay of 400 ms spans about four polls of 100 ms. Asking for two is enough to show one
    // timeout and one outcome, whatever the machine's speed, and keeps end() - 1 and back() valid.
    ASSERT_GE(answers.size(), 2u) << "a statement of 400 ms outlasts a poll of 100 ms";
    EXPECT_TRUE(std::all_of(answers.begin(), answers.end() - 1,
                            [](LegacyStatus s) { return s == kLegacyStillExecuting; }));
    EXPECT_EQ(answers.back(), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(connection->GetLastResultType(), HAL_RESULT_ROWS);
    EXPECT_EQ(readIntegers(*connection), std::vector<int32_t>{42});
    // Nothing is outstanding any more.
    EXPECT_EQ(connection->WaitForResults(error_, connection->Command().handle()), kLegacyOk);
    EXPECT_EQ(commandsReceived(*connection), Texts{"select slowly"});
}

// Only an asynchronous statement whose outcome is still to be collected is pending; every
// statement keeps its text, so the text tells nothing of it.
TEST_F(StatementTest, AStatementIsPendingFromItsAsynchronousSendUntilItsOutcome) {
    auto connection = connect(1);
    ASSERT_NE(connection, nullptr);
    CommandRecord& command = connection->Command();
    // 300 ms outlast the single wait of 100 ms made below, which must time out for the test to see
    // a statement that stays pending.
    scriptSlowQuery("select slowly", 300);
    scriptSlowQuery("select 7", 0);

    // Synchronous although the connection is asynchronous: the argument of the call decides, not
    // the connection.
    EXPECT_EQ(connection->ExecuteSql("select 7", error_, 0), kLegacyOk) << utf8(takeError());
    EXPECT_STREQ(command.KeptText(), "select 7");
    EXPECT_FALSE(command.StatementPending()) << "a synchronous statement is done when sent";

    EXPECT_EQ(connection->ExecuteSql("select slowly", error_, 1), kLegacyStillExecuting);
    EXPECT_TRUE(command.StatementPending());
    // A timeout is an answer, not an outcome, so it must not clear the pending state.
    EXPECT_EQ(connection->WaitForResults(error_, command.handle()), kLegacyStillExecuting);
    EXPECT_TRUE(command.StatementPending()) << "a wait that times out keeps it pending";
    EXPECT_EQ(waitUntilDone(*connection).back(), kLegacyOk) << utf8(takeError());
    EXPECT_FALSE(command.StatementPending());

    // The rows of the statement before are still unread; a new send is accepted all the same.
    EXPECT_EQ(connection->ExecuteSql("select slowly", error_, 1), kLegacyStillExecuting);
    EXPECT_EQ(command.CmdDrop(), 1);
    EXPECT_FALSE(command.StatementPending()) << "a dropped command has nothing outstanding";

    // The drop took the command away, so a new one is allocated before anything can be sent. The
    // reference taken at the start still serves, since the record remains part of the connection.
    ASSERT_EQ(connection->CmdAlloc(), 1);
    EXPECT_EQ(connection->ExecuteSql("select slowly", error_, 1), kLegacyStillExecuting);
    // The slow statement has not been waited for. The new send takes its place, so its outcome is
    // no longer to be collected.
    EXPECT_EQ(connection->ExecuteSql("select 7", error_, 0), kLegacyOk) << utf8(takeError());
    EXPECT_FALSE(command.StatementPending()) << "a new send replaces the pending statement";
}

TEST_F(StatementTest, ABusyWaitIsRepeatedWithResultsFirst) {
    auto connection = connect(1);
    ASSERT_NE(connection, nullptr);
    // Without delay, but with a busy answer when results are asked for. An asynchronous send does
    // not ask for them, so it succeeds and the first wait meets the answer.
    scriptSlowQuery("select later", 0, HAL_CTL_AT_RESULTS);
    EXPECT_EQ(connection->ExecuteSql("select later", error_, 1), kLegacyStillExecuting);
    EXPECT_EQ(connection->WaitForResults(error_, connection->Command().handle()), kLegacyFailed);
    EXPECT_EQ(takeError(), u"Server is still busy executing the previous command.");
    // The failed wait does not give the statement up: its results are still due, and waiting again
    // collects them.
    EXPECT_TRUE(connection->ResultsOutstanding());
    EXPECT_EQ(waitUntilDone(*connection).back(), kLegacyOk) << utf8(takeError());
    // The row is complete: the busy answer cost a wait, not data.
    EXPECT_EQ(readIntegers(*connection), std::vector<int32_t>{42});
}

TEST_F(StatementTest, AnAsynchronousFailureIsReportedByTheWait) {
    auto connection = connect(1);
    ASSERT_NE(connection, nullptr);
    const int32_t script = hal_ctl_script("select wrong", HAL_CTL_MATCH_EXACT, 0);
    // The message is set before the failed result, so it is there when the wait sees the failure
    // and is reported in place of the general text.
    ASSERT_EQ(hal_ctl_script_message(script, 207, 16, 1, "Invalid column name 'wrong'."), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_FAILED), 1);
    // The send itself succeeds; that the statement is wrong comes to light with its results.
    EXPECT_EQ(connection->ExecuteSql("select wrong", error_, 1), kLegacyStillExecuting);
    EXPECT_EQ(waitUntilDone(*connection).back(), kLegacyFailed);
    EXPECT_EQ(takeError(), u"Invalid column name 'wrong'.");
}

TEST_F(StatementTest, ACancelledStatementIsDone) {
    auto connection = connect(1);
    ASSERT_NE(connection, nullptr);
    scriptSlowQuery("select forever", 5000);
    EXPECT_EQ(connection->ExecuteSql("select forever", error_, 1), kLegacyStillExecuting);
    // One wait that times out shows that the statement is really running when the cancel comes.
    EXPECT_EQ(connection->WaitForResults(error_, connection->Command().handle()),
              kLegacyStillExecuting);
    // The cancel reports its own success; the waits after it must still end with Ok, not with a
    // failure of the cancelled statement.
    EXPECT_EQ(connection->CancelCommand(error_, connection->Command().handle()), kLegacyOk)
        << utf8(takeError());
    const std::vector<LegacyStatus> answers = waitUntilDone(*connection);
    EXPECT_EQ(answers.back(), kLegacyOk) << utf8(takeError());
    // Ten polls of 100 ms are one second, while the full 5000 ms would take about fifty, so the
    // bound tells a cancelled statement from one that ran to its end.
    EXPECT_LT(answers.size(), 10u) << "the cancel ended the statement early";
}

TEST_F(StatementTest, ALostConnectionIsReportedByTheFetch) {
    auto connection = connect();
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->ExecuteSql("select 1 union all select 2", error_, 0), kLegacyOk);
    // Set after the statement has run, so the statement succeeds, one row can still be read and
    // the loss falls on the second fetch.
    ASSERT_EQ(hal_ctl_lose_connection_after_rows(1), 1);
    uint16_t rows = 0;
    EXPECT_EQ(connection->FetchRowOrError(&rows, error_), kLegacyOk);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(connection->FetchRowOrError(&rows, error_), kLegacyFailed);
    // The count falls back from 1 to 0, so a caller that looks at it alone does not take the old
    // row for a new one.
    EXPECT_EQ(rows, 0);
    // The message names ct_results although a fetch was called: after a failed fetch the remaining
    // results are read away, and the last message is the one kept.
    EXPECT_EQ(takeError(), u"ct_results(): the connection to the server was lost.");
}

}  // namespace
}  // namespace legacytest
