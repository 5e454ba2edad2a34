// AsyncTest.cpp - asynchronous network I/O: pending answers, completions reported by ct_poll with
// its time-out, cancels that interrupt a running statement, busy answers while an operation is
// out, and many connections at once. Every wait polls in 100 ms steps with a bound.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "HaldenFixture.h"

namespace haldentest {
namespace {

// Runs until interrupted: the engine never reaches its end on its own.
constexpr const char* kEndlessQuery =
    "with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c";

// Each test starts with one asynchronous connection and one command on it, which is why network
// calls are expected to answer HAL_PENDING and deliver their real result through a poll.
class AsyncTest : public HaldenTest {
  protected:
    void SetUp() override {
        HaldenTest::SetUp();
        connection_ = connect(true);
        command_ = newCommand(connection_);
    }

    // A scripted row result whose first ct_results takes `delay` milliseconds.
    void scriptSlowQuery(const char* text, int32_t delay) {
        // The script is built in the order the client will read it: the delay, a row result with
        // one integer column, one row whose text "42" is later read as the integer 42, then the
        // closing result. A failed ASSERT leaves only this helper, so the calling test would carry
        // on.
        int32_t script = hal_ctl_script(text, HAL_CTL_MATCH_EXACT, 0);
        ASSERT_GT(script, 0);
        ASSERT_EQ(hal_ctl_script_delay(script, delay), 1);
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
        ASSERT_EQ(hal_ctl_script_column(script, "n", HAL_DT_INT, 4, 0, 0), 1);
        ASSERT_EQ(hal_ctl_script_row(script), 1);
        ASSERT_EQ(hal_ctl_script_text(script, "42"), 1);
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    }

    // ct_command and ct_send, and the send's completion.
    void sendAndWait(const std::string& sql) {
        ASSERT_EQ(
            ct_command(command_, HAL_LANGUAGE_COMMAND, sql.c_str(), HAL_NUL_TERMINATED, HAL_UNUSED),
            HAL_SUCCEED);
        // Even a send that finishes at once answers HAL_PENDING. Its completion is taken here so
        // that the next poll in a test reports the operation the test starts itself, not this
        // send.
        ASSERT_EQ(ct_send(command_), HAL_PENDING);
        HalCommand* completed = nullptr;
        int32_t id = 0;
        EXPECT_EQ(waitForCompletion(connection_, &completed, &id), HAL_SUCCEED);
        EXPECT_EQ(completed, command_);
        EXPECT_EQ(id, HAL_COMPLETED_SEND);
    }

    HalConnection* connection_ = nullptr;
    HalCommand* command_ = nullptr;
};

TEST_F(AsyncTest, StatementLongerThanAPollStepCompletesLater) {
    // The delay of 400 ms is several poll steps long, so the first poll must time out while the
    // later ones still reach the completion within their bound.
    scriptSlowQuery("select slowly", 400);
    // Cancelling a command that has sent nothing succeeds and leaves it usable for the send that
    // follows.
    EXPECT_EQ(ct_cancel(nullptr, command_, HAL_CANCEL_ALL), HAL_SUCCEED);
    sendAndWait("select slowly");

    int32_t type = 0;
    // `type` is written only after this call has returned, so the variable has to stay alive until
    // the completion has been polled.
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    HalCommand* completed = nullptr;
    int32_t id = 0, status = 0;
    EXPECT_EQ(ct_poll(nullptr, connection_, kPollStepMs, nullptr, &completed, &id, &status),
              HAL_TIMED_OUT);
    EXPECT_EQ(type, 0);  // written when the completion is reported
    EXPECT_EQ(waitForCompletion(connection_, &completed, &id), HAL_SUCCEED);
    EXPECT_EQ(id, HAL_COMPLETED_RESULTS);
    EXPECT_EQ(type, HAL_RESULT_ROWS);

    // Starting at -1 tells a count that was never written from a real 0 or 1.
    int32_t rows = -1;
    ASSERT_EQ(ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows), HAL_PENDING);
    EXPECT_EQ(waitForCompletion(connection_), HAL_SUCCEED);
    EXPECT_EQ(rows, 1);
    int32_t value = 0, received = 0;
    // The answer is end of data and not end of column because column 1 is the only column of the
    // scripted row.
    EXPECT_EQ(ct_get_data(command_, 1, &value, sizeof value, &received),
              HAL_END_OF_DATA);  // synchronous
    EXPECT_EQ(value, 42);
    ASSERT_EQ(ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows), HAL_PENDING);
    // The end of the rows is the outcome of the fetch, so it arrives as the status of the
    // completion, and the row count drops to 0 with it.
    EXPECT_EQ(waitForCompletion(connection_), HAL_END_OF_DATA);
    EXPECT_EQ(rows, 0);
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    EXPECT_EQ(waitForCompletion(connection_), HAL_SUCCEED);
    EXPECT_EQ(type, HAL_RESULT_DONE);
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    EXPECT_EQ(waitForCompletion(connection_), HAL_END_OF_RESULTS);
    // With the last result read and each completion taken, a poll answers that nothing is out, and
    // not that it timed out.
    EXPECT_EQ(ct_poll(nullptr, connection_, kPollStepMs, nullptr, &completed, &id, &status),
              HAL_NOTHING_TO_REPORT);
}

TEST_F(AsyncTest, CancelInterruptsARunningStatement) {
    // The send can complete although the statement never ends, because the statement only runs
    // once ct_results asks for its result.
    sendAndWait(kEndlessQuery);
    int32_t type = 0;
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    HalCommand* completed = nullptr;
    int32_t id = 0, status = 0;
    // The time-out shows that the statement is still running, so the cancel below really
    // interrupts something.
    EXPECT_EQ(ct_poll(nullptr, connection_, kPollStepMs, nullptr, &completed, &id, &status),
              HAL_TIMED_OUT);
    // The cancel call itself succeeds straight away. The interrupted ct_results still owes a
    // completion, which arrives as cancelled and leaves `type` untouched at 0.
    EXPECT_EQ(ct_cancel(nullptr, command_, HAL_CANCEL_ATTENTION), HAL_SUCCEED);
    EXPECT_EQ(waitForCompletion(connection_, &completed, &id), HAL_CANCELLED);
    EXPECT_EQ(completed, command_);
    EXPECT_EQ(id, HAL_COMPLETED_RESULTS);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(messageCount(connection_, HAL_MESSAGE_SERVER), 0);  // a cancel is no error

    // The command runs the next statement as usual.
    sendAndWait("select 7");
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    EXPECT_EQ(waitForCompletion(connection_), HAL_SUCCEED);
    EXPECT_EQ(type, HAL_RESULT_ROWS);
}

TEST_F(AsyncTest, CancelEndsAScriptedDelayAndCancelAllTheConnection) {
    // A delay of a full minute means that a completion within the bounded wait can only come from
    // the cancel.
    scriptSlowQuery("select very slowly", 60000);
    sendAndWait("select very slowly");
    int32_t type = 0;
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    // The cancel names the connection and no command, and still reaches the operation that the
    // command has out.
    EXPECT_EQ(ct_cancel(connection_, nullptr, HAL_CANCEL_ALL), HAL_SUCCEED);
    EXPECT_EQ(waitForCompletion(connection_), HAL_CANCELLED);
    EXPECT_EQ(ct_results(command_, &type), HAL_FAIL);  // nothing is outstanding any more
}

TEST_F(AsyncTest, OtherCallsAnswerBusyWhileAnOperationIsOut) {
    // The long delay keeps ct_results outstanding while all the calls below are tried, so none of
    // them can slip in after it has finished.
    scriptSlowQuery("select busily", 60000);
    sendAndWait("select busily");
    int32_t type = 0;
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    int32_t rows = 0;
    HalDataFormat format{};
    char buffer[8];
    EXPECT_EQ(ct_results(command_, &type), HAL_BUSY);
    EXPECT_EQ(ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows), HAL_BUSY);
    EXPECT_EQ(ct_send(command_), HAL_BUSY);
    EXPECT_EQ(
        ct_command(command_, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED, HAL_UNUSED),
        HAL_BUSY);
    EXPECT_EQ(ct_describe(command_, 1, &format), HAL_BUSY);
    EXPECT_EQ(ct_get_data(command_, 1, buffer, sizeof buffer, &rows), HAL_BUSY);
    // Busy belongs to the connection and not to the command: a second command with nothing of its
    // own outstanding is refused as well.
    HalCommand* other = newCommand(connection_);
    EXPECT_EQ(ct_command(other, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED, HAL_UNUSED),
              HAL_BUSY);
    EXPECT_EQ(ct_close(connection_, HAL_UNUSED), HAL_FAIL);  // results are out; only a forced close
    // After the forced close the connection can still be polled, and the operation that was out is
    // reported as cancelled instead of being lost.
    EXPECT_EQ(ct_close(connection_, HAL_CLOSE_FORCED), HAL_SUCCEED);
    EXPECT_EQ(waitForCompletion(connection_), HAL_CANCELLED);
}

TEST_F(AsyncTest, ScriptedBusyIsAnsweredAtOnceNotAsACompletion) {
    int32_t script = hal_ctl_script("select later", HAL_CTL_MATCH_EXACT, 0);
    // The scripted busy answer is used up by one call: the first ct_results gets HAL_BUSY
    // directly, with no completion to poll for, and the repeated call goes through as pending.
    ASSERT_EQ(hal_ctl_script_busy(script, HAL_CTL_AT_RESULTS), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_SUCCEEDED), 1);
    sendAndWait("select later");
    int32_t type = 0;
    EXPECT_EQ(ct_results(command_, &type), HAL_BUSY);
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    EXPECT_EQ(waitForCompletion(connection_), HAL_SUCCEED);
    EXPECT_EQ(type, HAL_RESULT_SUCCEEDED);
}

TEST_F(AsyncTest, PollOverTheContextFindsEachConnection) {
    HalConnection* second = connect(true);
    HalCommand* secondCommand = newCommand(second);
    for (HalCommand* command : {command_, secondCommand}) {
        ASSERT_EQ(
            ct_command(command, HAL_LANGUAGE_COMMAND, "select 1", HAL_NUL_TERMINATED, HAL_UNUSED),
            HAL_SUCCEED);
        // Both sends go out before the first poll, so two completions wait together and the poll
        // over the context has to tell them apart.
        ASSERT_EQ(ct_send(command), HAL_PENDING);
    }
    std::vector<HalConnection*> seen;
    // A poll that times out uses up a step, so the loop ends after kMaxPollSteps even if a
    // completion never arrives. The size check after it turns that case into a failure.
    for (int step = 0; step < kMaxPollSteps && seen.size() < 2; ++step) {
        HalConnection* connection = nullptr;
        HalCommand* completed = nullptr;
        int32_t id = 0, status = 0;
        int32_t answer =
            ct_poll(context_, nullptr, kPollStepMs, &connection, &completed, &id, &status);
        if (answer == HAL_TIMED_OUT) continue;
        // The return value says whether the poll found a completion, while `status` says how the
        // completed operation ended, so both are checked.
        ASSERT_EQ(answer, HAL_SUCCEED);
        EXPECT_EQ(status, HAL_SUCCEED);
        // The two completions may come in either order, so the expected command is derived from
        // the connection that was reported.
        EXPECT_EQ(completed, connection == second ? secondCommand : command_);
        seen.push_back(connection);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], seen[1]);
    HalConnection* none = nullptr;
    // With both completions taken, the context has nothing outstanding on either connection.
    EXPECT_EQ(ct_poll(context_, nullptr, 0, &none, nullptr, nullptr, nullptr),
              HAL_NOTHING_TO_REPORT);
}

TEST_F(AsyncTest, SendsAndFetchesCompleteAtOnceAndAreReportedAtTheNextPoll) {
    scriptSlowQuery("select later", 300);
    // A poll that does not wait finds each completion: nothing is left for a thread to do.
    auto pollAtOnce = [&](int32_t expectedId) {
        HalCommand* completed = nullptr;
        int32_t id = 0, status = 0;
        // The lambda returns a value, so it can use only EXPECT here: a failing ASSERT expands to
        // a plain return and would not compile.
        EXPECT_EQ(ct_poll(nullptr, connection_, 0, nullptr, &completed, &id, &status), HAL_SUCCEED);
        EXPECT_EQ(id, expectedId);
        return status;
    };
    ASSERT_EQ(
        ct_command(command_, HAL_LANGUAGE_COMMAND, "select later", HAL_NUL_TERMINATED, HAL_UNUSED),
        HAL_SUCCEED);
    ASSERT_EQ(ct_send(command_), HAL_PENDING);
    EXPECT_EQ(pollAtOnce(HAL_COMPLETED_SEND), HAL_SUCCEED);
    // The result runs the statement: it takes its time on the connection's thread.
    int32_t type = 0;
    ASSERT_EQ(ct_results(command_, &type), HAL_PENDING);
    // A wait of 0 ms answers HAL_TIMED_OUT while an operation is out. The same poll at the end of
    // the test answers HAL_NOTHING_TO_REPORT, because by then none is.
    EXPECT_EQ(ct_poll(nullptr, connection_, 0, nullptr, nullptr, nullptr, nullptr), HAL_TIMED_OUT);
    EXPECT_EQ(waitForCompletion(connection_), HAL_SUCCEED);
    int32_t rows = -1;
    ASSERT_EQ(ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows), HAL_PENDING);
    EXPECT_EQ(pollAtOnce(HAL_COMPLETED_FETCH), HAL_SUCCEED);
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(ct_fetch(command_, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows), HAL_PENDING);
    // The poll itself succeeds, and the end of the rows shows only in the status that the lambda
    // returns.
    EXPECT_EQ(pollAtOnce(HAL_COMPLETED_FETCH), HAL_END_OF_DATA);
    EXPECT_EQ(ct_poll(nullptr, connection_, 0, nullptr, nullptr, nullptr, nullptr),
              HAL_NOTHING_TO_REPORT);
}

TEST_F(AsyncTest, SwitchingBackToSynchronousRunsInTheCallersThread) {
    // The mode is passed by address, as an int32_t. From here on calls answer with their own
    // result, so the statement leaves no completion behind for the poll below.
    int32_t mode = HAL_IO_SYNCHRONOUS;
    ASSERT_EQ(
        ct_con_props(connection_, HAL_ACTION_SET, HAL_PROP_NETWORK_IO, &mode, HAL_UNUSED, nullptr),
        HAL_SUCCEED);
    EXPECT_EQ(resultTypes(command_, "select 1"),
              (std::vector<int32_t>{HAL_RESULT_ROWS, HAL_RESULT_DONE, HAL_END_OF_RESULTS}));
    HalCommand* completed = nullptr;
    int32_t id = 0, status = 0;
    EXPECT_EQ(ct_poll(nullptr, connection_, 0, nullptr, &completed, &id, &status),
              HAL_NOTHING_TO_REPORT);
}

TEST_F(AsyncTest, ManyConnectionsRunAtOnce) {
    // All threads write to this one table, so the statements of different connections meet in the
    // same data.
    runSql("create table log (thread int, n int)");
    constexpr int kThreads = 4;
    constexpr int kRounds = 20;
    std::vector<HalCommand*> commands;
    // The commands are made before the threads start and the vector does not change afterwards, so
    // the threads can read it without a lock. Each command sits on its own connection and is used
    // by one thread.
    for (int t = 0; t < kThreads; ++t) commands.push_back(newCommand(connect()));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it while the threads run. The
        // rest is shared by reference and outlives them through the joins below.
        threads.emplace_back([&, t] {
            HalCommand* command = commands[static_cast<size_t>(t)];
            for (int round = 0; round < kRounds; ++round) {
                // Each thread counts only its own rows, so the expected number does not depend on
                // the others: thread 2 in round 5 has inserted rounds 0 to 5 and must read 6,
                // which is round + 1.
                std::string insert =
                    "insert into log values (" + std::to_string(t) + ", " + std::to_string(round) +
                    "); select count(*) from log where thread = " + std::to_string(t);
                int32_t type = 0, rows = 0, count = -1, received = 0;
                // The chain walks the results in order: the insert's success, one more result
                // whose type is not checked, then the rows of the count. The closing cancel drops
                // what is left, so that the command accepts the next round's text. A link that
                // fails skips everything after it, the cancel included.
                bool ok =
                    ct_command(command, HAL_LANGUAGE_COMMAND, insert.c_str(), HAL_NUL_TERMINATED,
                               HAL_UNUSED) == HAL_SUCCEED &&
                    ct_send(command) == HAL_SUCCEED && ct_results(command, &type) == HAL_SUCCEED &&
                    type == HAL_RESULT_SUCCEEDED && ct_results(command, &type) == HAL_SUCCEED &&
                    ct_results(command, &type) == HAL_SUCCEED && type == HAL_RESULT_ROWS &&
                    ct_fetch(command, HAL_UNUSED, HAL_UNUSED, HAL_UNUSED, &rows) == HAL_SUCCEED &&
                    ct_get_data(command, 1, &count, sizeof count, &received) == HAL_END_OF_DATA &&
                    count == round + 1 &&
                    ct_cancel(nullptr, command, HAL_CANCEL_ALL) == HAL_SUCCEED;
                if (!ok) ++failures;
            }
        });
    }
    // The joins come before the counter is read and before the locals that the threads refer to go
    // away.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace haldentest
