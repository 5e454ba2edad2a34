// QueryExecutionTest.cpp - the execute entries on a server of the test's own: the record
// estimate and its question, a stored procedure among other tables, the older entry's records,
// the wait for a statement sent asynchronously, the cancel, and the expression check.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "QueryServerFixture.h"
#include "halden/control.h"
#include "n3v/LegacyHeap.h"
#include "olddb/ExecuteOptions.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/OlderQueryRecords.h"
#include "olddb/RowsetRecord.h"
#include "platform/ScriptedFrontEnd.h"
#include "platform/WindowMessages.h"

namespace legacytest {
namespace {

using Texts = std::vector<std::string>;

// The range value is given as 10000.0 and appears as 100. in the text, a hundredth of it, with a
// bare decimal point.
const char* const kWorkedStatement =
    "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
    "sales.dbo.customers customers WHERE orders.custid = customers.id AND orders.amount >= 100. "
    "ORDER BY customers.name ASC";
// The select list alone is replaced; everything from FROM on is repeated, the ORDER BY included.
const char* const kWorkedCount =
    "SELECT  COUNT(*)  FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE "
    "orders.custid = customers.id AND orders.amount >= 100. ORDER BY customers.name ASC";
// Matched as a prefix, so a scripted count answers the estimate whatever tables and conditions
// follow.
const char* const kCountPrefix = "SELECT  COUNT(*)";
const char* const kOrderIds = "SELECT orders.id FROM sales.dbo.orders orders";

// Runs queries through the execute entries with a scripted front end in place, so message boxes
// are answered and recorded by the test. Scripts set on the server before a run decide counts,
// delays and failures; a statement without a script is answered from the fixture's tables.
class QueryExecutionTest : public QueryServerTest {
  protected:
    // The query of the worked example: orders with their customers' names, amounts of 100 and
    // more, by name.
    void workedExample(TestQuery& query) {
        TestTable& orders = open("sales.dbo.orders", {"id", "amount"});
        TestTable& customers = open("sales.dbo.customers", {"name"});
        // The order in which the tables are added is the order of the select list and of the FROM
        // list in the expected text.
        query.addTable(orders);
        query.addTable(customers);
        query.link(orders, customers, {{"custid", "id"}}, kLookupEqual);
        // A lower bound that includes its value and no upper one, which gives the >= in the
        // statement.
        query.range(query.item("orders", "amount", kLegacyNumber, true), query.value(10000.0),
                    true, nullptr, false);
        query.sortBy("name", "customers", true);
    }

    // The order ids alone.
    void orderIds(TestQuery& query) { query.addTable(open("sales.dbo.orders", {"id"})); }

    // The counts the server answers to the estimate, one row each.
    static void scriptCount(const std::vector<int32_t>& counts) {
        // Must be called before the query is executed, as the estimate is the first statement that
        // the query sends.
        const int32_t script = hal_ctl_script(kCountPrefix, HAL_CTL_MATCH_PREFIX, 1);
        ASSERT_GT(script, 0);
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
        ASSERT_EQ(hal_ctl_script_column(script, "", HAL_DT_INT, 4, 0, 0), 1);
        // More than one count gives more than one row, as a grouped count would; the estimate has
        // to add them up.
        for (int32_t count : counts) {
            ASSERT_EQ(hal_ctl_script_row(script), 1);
            ASSERT_EQ(hal_ctl_script_text(script, std::to_string(count).c_str()), 1);
        }
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    }

    // The order ids 10 and 11, whose first results take `delay` milliseconds.
    static void scriptSlowIds(int32_t delay) {
        // The table itself holds the ids 10 to 13. Scripting only 10 and 11 lets a test see that
        // the rows it read came from the delayed statement.
        const int32_t script = hal_ctl_script(kOrderIds, HAL_CTL_MATCH_EXACT, 0);
        ASSERT_GT(script, 0);
        ASSERT_EQ(hal_ctl_script_delay(script, delay), 1);
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_ROWS), 1);
        ASSERT_EQ(hal_ctl_script_column(script, "id", HAL_DT_INT, 4, 0, 0), 1);
        for (const char* id : {"10", "11"}) {
            ASSERT_EQ(hal_ctl_script_row(script), 1);
            ASSERT_EQ(hal_ctl_script_text(script, id), 1);
        }
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_DONE), 1);
    }

    // The ids of the table's records to the end of the rows.
    std::vector<int32_t> readIds(const TestTable& table) {
        RecordBuffers buffers(*table.list());
        std::vector<int32_t> ids;
        readToEnd(table, buffers, 100, [&ids](const RecordBuffers& record) {
            ids.push_back(record.value<int32_t>("id"));
        });
        return ids;
    }

    // The options stay on the logon record, so they hold for all later runs of the same test until
    // they are set again.
    void estimateAbove(uint16_t threshold) {
        logon_.queryOptionsRecord.estimateRecords = 1;
        logon_.queryOptionsRecord.estimateThreshold = threshold;
    }

    // Declared before the scope that points to it: members are destroyed in reverse order, so the
    // front end outlives its use by the scope.
    platform::ScriptedFrontEnd frontEnd_;
    platform::FrontEndScope frontEndScope_{&frontEnd_};
};

TEST_F(QueryExecutionTest, TheWorkedExampleIsCountedThenSent) {
    TestQuery query;
    workedExample(query);
    estimateAbove(100);
    // A count of 3 is below the threshold of 100, so the query goes on without a question.
    scriptCount({3});
    EXPECT_EQ(execute(query), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(sent(), (Texts{kWorkedCount, kWorkedStatement}));
    EXPECT_TRUE(frontEnd_.messageBoxes().empty());
    EXPECT_EQ(connection_->Command().KeptText(), nullptr) << "a statement that ran keeps no text";
    // Order 11 does not meet the conditions, and the sort by customer name puts 13 before 12.
    EXPECT_EQ(readIds(*tables_[0]), (std::vector<int32_t>{10, 13, 12}));
}

TEST_F(QueryExecutionTest, TheEstimateAsksAboveItsThresholdOnly) {
    struct Case {
        const char* name;
        std::vector<int32_t> counts;
        uint16_t threshold;
        // The answer is queued only for cases that expect a box; otherwise it would be left over
        // for a later case.
        int answer;  // 0: no box expected
        LegacyStatus status;
        uint16_t estimate;  // in every table's rowset record
    };
    // The question needs a count above the threshold: 5 against 5 passes silently, 6 against 5
    // asks. In the last case 40000 and 30000 make 70000, which the box shows in full while the
    // 16-bit field of the rowset record stops at 65535.
    const Case cases[] = {
        {"equal to the threshold", {5}, 5, 0, kLegacyOk, 5},
        {"above it, and the user goes on", {6}, 5, platform::IDYES, kLegacyOk, 6},
        {"above it, and the user declines", {6}, 5, platform::IDNO, kLegacyCancelled, 0},
        {"rows added up, the estimate capped", {40000, 30000}, 65535, platform::IDYES, kLegacyOk,
         65535},
    };
    TestQuery query;
    workedExample(query);
    for (const Case& c : cases) {
        estimateAbove(c.threshold);
        scriptCount(c.counts);
        if (c.answer != 0) frontEnd_.answerMessageBox(c.answer);
        // Boxes and statements pile up over the cases, so each case looks only at what was added
        // after these two counts.
        const size_t boxesBefore = frontEnd_.messageBoxes().size();
        const size_t sentBefore = sent().size();

        EXPECT_EQ(execute(query), c.status) << c.name << ": " << utf8(takeError());
        const Texts texts = sent();
        const Texts statements(texts.begin() + static_cast<ptrdiff_t>(sentBefore), texts.end());
        if (c.status == kLegacyOk) {
            EXPECT_EQ(statements, (Texts{kWorkedCount, kWorkedStatement})) << c.name;
            // The estimate is for the whole query, so the records of both tables must carry the
            // same number.
            for (const auto& table : tables_) {
                const uint16_t estimate = table->handle()->rowset->recordEstimate;
                EXPECT_EQ(estimate, c.estimate) << c.name;
            }
        } else {
            // After a No the count is the last thing sent, and the estimate in the rowset records
            // is not looked at.
            EXPECT_EQ(statements, Texts{kWorkedCount}) << c.name << ": nothing sent";
        }
        const auto boxes = frontEnd_.messageBoxes();
        if (c.answer == 0) {
            EXPECT_EQ(boxes.size(), boxesBefore) << c.name;
            continue;
        }
        ASSERT_EQ(boxes.size(), boxesBefore + 1) << c.name;
        // Added up in 64 bits as the expected total, without the cap that applies to the stored
        // estimate.
        int64_t total = 0;
        for (int32_t count : c.counts) total += count;
        EXPECT_EQ(boxes.back().text, utf16("Warning: " + std::to_string(total) +
                                           " records will be returned.\nProceed?"))
            << c.name;
        EXPECT_EQ(boxes.back().caption, u"Estimating Results from Server") << c.name;
        EXPECT_EQ(boxes.back().style, platform::MB_YESNO | platform::MB_ICONQUESTION) << c.name;
    }
}

TEST_F(QueryExecutionTest, AFailedEstimateLetsTheQueryRunWithoutOne) {
    TestQuery query;
    workedExample(query);
    // With a threshold of 0 a count of even one record would bring up the question, so the absence
    // of a box shows that the failed count was not used.
    estimateAbove(0);
    const int32_t script = hal_ctl_script(kCountPrefix, HAL_CTL_MATCH_PREFIX, 1);
    ASSERT_EQ(hal_ctl_script_message(script, 8127, 16, 1, "Column not allowed in ORDER BY."), 1);
    ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_FAILED), 1);
    // The server's error on the count must not become the status of the query, which is valid in
    // itself.
    EXPECT_EQ(execute(query), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(sent(), (Texts{kWorkedCount, kWorkedStatement}));
    EXPECT_TRUE(frontEnd_.messageBoxes().empty());
    const uint16_t estimate = tables_[0]->handle()->rowset->recordEstimate;
    EXPECT_EQ(estimate, 0);
}

TEST_F(QueryExecutionTest, NeitherTheDisplayLayoutNorAnEstimateSwitchedOffCounts) {
    TestQuery query;
    workedExample(query);
    // This run comes before the estimate is switched on and sends the statement alone. The next
    // one has the estimate on but asks for the display layout, which adds neither a count nor a
    // statement.
    EXPECT_EQ(execute(query), kLegacyOk) << utf8(takeError());
    estimateAbove(0);
    EXPECT_EQ(execute(query, 1, 1), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(sent(), Texts{kWorkedStatement});
    const char* selectList = record_.selectList;
    ASSERT_NE(selectList, nullptr);
    EXPECT_STREQ(selectList, "orders.id, orders.amount, customers.name");
    EXPECT_NE(connection_->Command().handle(), nullptr) << "a fresh command waits";
}

TEST_F(QueryExecutionTest, AStoredProcedureCannotBeLinkedToOtherTables) {
    // The name carries the Proc(...) form, and the last check expects it unchanged after the
    // refusal.
    TestTable procedure("Proc(sales.dbo.getorders)", "getorders", {{"id"}}, kTableKindProcedure);
    TestQuery query;
    query.addTable(procedure);
    query.addTable(open("sales.dbo.orders", {"id"}));
    EXPECT_EQ(execute(query), kLegacyFailed);
    EXPECT_EQ(takeError(), u"Cannot link from stored procedure.");
    // The refusal comes before anything is sent, although the second table alone would make a
    // valid query.
    EXPECT_TRUE(sent().empty());
    EXPECT_STREQ(procedure.handle()->name, "Proc(sales.dbo.getorders)");
}

TEST_F(QueryExecutionTest, TheOlderEntryRunsTheSameQueryWithItsShorterRecords) {
    TestQuery query;
    workedExample(query);
    QueryParts parts = query.parts(1);
    OlderSqlTextRecord older;
    OlderClauseAdditions additions;
    // Both runs share the same tables, items, links and sort and differ in the layout: 1 fills the
    // older record with texts, 0 sends the statement.
    const auto run = [&](uint16_t layout) {
        return SQLExecuteQuery(connection_.get(), &logon_, parts.tables, parts.fieldLists,
                               nullptr, const_cast<SortList*>(parts.sort), 0, nullptr,
                               parts.tableCount, parts.items, parts.itemCount, parts.links,
                               parts.linkCount, 1, layout, &additions, &older, error_);
    };
    ASSERT_EQ(run(1), kLegacyOk) << utf8(takeError());
    const char* selectKeyword = older.selectKeyword;
    ASSERT_NE(selectKeyword, nullptr);
    EXPECT_STREQ(older.selectKeyword, "SELECT\r\n    ");
    // In the display layout list entries and conditions are separated by a line break and four
    // blanks, where the sent statement has a single blank.
    EXPECT_STREQ(older.fromList, "sales.dbo.orders orders,\r\n    sales.dbo.customers customers");
    EXPECT_STREQ(older.whereText, "orders.custid = customers.id AND\r\n    orders.amount >= 100.");
    EXPECT_STREQ(older.orderByList, "customers.name ASC");
    // The texts belong to the caller and have to be released before the record is overwritten for
    // the second run.
    for (char* text : {older.selectKeyword, older.selectList, older.fromKeyword, older.fromList,
                       older.whereKeyword, older.whereText, older.orderByKeyword, older.orderByList})
        HeapRelease(text);

    // The WHERE addition of the older record reaches the executed statement.
    char condition[] = " AND orders.id > 10";
    // The addition is appended as it stands, so it brings its own leading blank and AND.
    additions.where.after = condition;
    older = OlderSqlTextRecord{};
    ASSERT_EQ(run(0), kLegacyOk) << utf8(takeError());
    // One statement in all, so the display run before it sent nothing.
    EXPECT_EQ(sent(), Texts{"SELECT orders.id, orders.amount, customers.name FROM "
                            "sales.dbo.orders orders, sales.dbo.customers customers WHERE "
                            "orders.custid = customers.id AND orders.amount >= 100. AND "
                            "orders.id > 10 ORDER BY customers.name ASC"});
    const char* selectList = older.selectList;
    EXPECT_EQ(selectList, nullptr);
    // The added condition takes order 10 out of the 10, 13 and 12 that the worked example returns.
    EXPECT_EQ(readIds(*tables_[0]), (std::vector<int32_t>{13, 12}));
}

TEST_F(QueryExecutionTest, WithNothingPendingTheWaitFlagBuildsAndSends) {
    // Describing the table left its statement kept on the command: no statement of the query.
    TestQuery query;
    orderIds(query);
    query.options().waitFlag = 1;
    // Makes sure that the case is really set up: without a kept text there would be nothing for
    // the wait to mistake for a pending statement.
    ASSERT_NE(connection_->Command().KeptText(), nullptr);
    EXPECT_EQ(execute(query), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(sent(), Texts{kOrderIds});
    EXPECT_EQ(readIds(*tables_[0]), (std::vector<int32_t>{10, 11, 12, 13}));
}

TEST_F(QueryExecutionTest, AnAsynchronousStatementIsCollectedByCallsWithTheWaitFlag) {
    // Reconnecting comes first, because the tables are opened on the connection that is current at
    // that time.
    reconnect(1);
    TestQuery query;
    orderIds(query);
    scriptSlowIds(300);
    // Nothing is pending yet: the first call with the wait flag builds and sends.
    query.options().waitFlag = 1;
    EXPECT_EQ(execute(query), kLegacyStillExecuting) << utf8(takeError());
    std::vector<LegacyStatus> answers;
    // The number of waits is limited, so a statement that never finishes fails the test and does
    // not hang it.
    for (int wait = 0; wait < kMaxWaits; ++wait) {
        answers.push_back(execute(query));
        if (answers.back() != kLegacyStillExecuting) break;
    }
    // One wait lasts about 100 ms and the statement 300, so the first collecting call must still
    // find it running and a later one gets the result.
    ASSERT_GE(answers.size(), 2u) << "a statement of 300 ms outlasts a wait of 100 ms";
    EXPECT_EQ(answers.front(), kLegacyStillExecuting);
    EXPECT_EQ(answers.back(), kLegacyOk) << utf8(takeError());
    EXPECT_EQ(connection_->Command().KeptText(), nullptr);
    EXPECT_EQ(sent(), Texts{kOrderIds}) << "the waits built and sent nothing";
    // The two scripted ids, not the four of the table, show that the rows are those of the delayed
    // statement.
    EXPECT_EQ(readIds(*tables_[0]), (std::vector<int32_t>{10, 11}));
}

TEST_F(QueryExecutionTest, TheFirstReadCollectsAnAsynchronousStatementStillRunning) {
    reconnect(1);
    TestQuery query;
    orderIds(query);
    scriptSlowIds(300);
    ASSERT_EQ(execute(query), kLegacyStillExecuting) << utf8(takeError());
    // No call with the wait flag comes in between: the read itself has to wait for the first
    // results and then return the rows from the start.
    EXPECT_EQ(readIds(*tables_[0]), (std::vector<int32_t>{10, 11})) << utf8(takeError());
    EXPECT_EQ(connection_->Command().KeptText(), nullptr);
    EXPECT_EQ(sent(), Texts{kOrderIds});
}

TEST_F(QueryExecutionTest, ACancelEndsTheStatementThatRuns) {
    reconnect(1);
    TestQuery query;
    orderIds(query);
    // The delay is much longer than the time allowed below, so the test cannot pass by simply
    // outlasting the statement.
    scriptSlowIds(5000);
    ASSERT_EQ(execute(query), kLegacyStillExecuting) << utf8(takeError());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SQLCancelQuery(connection_.get(), &logon_, nullptr, nullptr, 1, 0, error_),
              kLegacyOk)
        << utf8(takeError());
    EXPECT_EQ(connection_->Command().KeptText(), nullptr);
    // The cancel only ends the statement; its outcome is still collected by calls with the wait
    // flag, and a cancelled statement answers with success.
    query.options().waitFlag = 1;
    LegacyStatus answer = kLegacyStillExecuting;
    for (int wait = 0; wait < kMaxWaits && answer == kLegacyStillExecuting; ++wait)
        answer = execute(query);
    EXPECT_EQ(answer, kLegacyOk) << utf8(takeError());
    // Measured from before the cancel, 4 seconds stay under the scripted delay of 5.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
        << "the statement ended before its delay";
    // Without a connection there is nothing to cancel, and the call answers with a status instead
    // of using the null pointer.
    EXPECT_EQ(SQLCancelQuery(nullptr, nullptr, nullptr, nullptr, 0, 0, error_),
              kLegacyLogonRefused);
}

TEST_F(QueryExecutionTest, AnExpressionIsTypedByTheServer) {
    uint16_t type = 0;
    uint16_t length = 0;
    // Without tables the expression is sent as a bare SELECT, with no FROM and no condition.
    EXPECT_EQ(SQLParseExpression(connection_.get(), "1 + 2", 0, nullptr, nullptr, &type, &length,
                                 error_),
              kLegacyOk)
        << utf8(takeError());
    EXPECT_EQ(type, kLegacyInt32);
    EXPECT_EQ(length, 4);

    // An alias with a blank is made an alias in place; a table without one is named alone.
    char customers[] = "sales.dbo.customers";
    char orders[] = "sales.dbo.orders";
    // These are arrays, not literals, because the alias is rewritten where it stands: "c x"
    // becomes "c_x", the name the expression already uses.
    char alias[] = "c x";
    char* names[] = {customers, orders};
    char* aliases[] = {alias, nullptr};
    EXPECT_EQ(SQLParseExpression(connection_.get(), "c_x.name", 2, names, aliases, &type, &length,
                                 error_),
              kLegacyOk)
        << utf8(takeError());
    EXPECT_STREQ(alias, "c_x");
    EXPECT_EQ(type, kLegacyString);
    EXPECT_EQ(length, 40);
    // The condition 0 = 1 is never true, so the server describes the column's type and length
    // without returning a row.
    EXPECT_EQ(sent(), (Texts{"SELECT 1 + 2", "SELECT c_x.name FROM sales.dbo.customers c_x, "
                                             "sales.dbo.orders WHERE 0 = 1"}));
}

TEST_F(QueryExecutionTest, AnExpressionOfTwoColumnsOrWithoutConnectionIsRefused) {
    uint16_t type = 0;
    // Starts at 9 so that the 0 expected after the refusal must have been written by the call.
    uint16_t length = 9;
    EXPECT_EQ(SQLParseExpression(connection_.get(), "1, 2", 0, nullptr, nullptr, &type, &length,
                                 error_),
              kLegacyFailed);
    // The statement "1, 2" is valid SQL, so this message comes from the check on the number of
    // columns, not from the server.
    EXPECT_EQ(takeError(), u"SQL Expression returns more than 1 column of values.");
    EXPECT_EQ(type, kLegacyUnknownType);
    EXPECT_EQ(length, 0);

    // Here the server itself refuses the expression, and its message has to be passed on to the
    // caller.
    EXPECT_EQ(SQLParseExpression(connection_.get(), "nosuchcolumn", 0, nullptr, nullptr, &type,
                                 &length, error_),
              kLegacyFailed);
    EXPECT_FALSE(takeError().empty()) << "the server's message";

    // A record without a connection behind it and a null record are separate cases with the same
    // answer.
    ConnectionRecord unconnected(nullptr);
    EXPECT_EQ(SQLParseExpression(&unconnected, "1", 0, nullptr, nullptr, &type, &length, error_),
              kLegacyLogonRefused);
    EXPECT_EQ(SQLParseExpression(nullptr, "1", 0, nullptr, nullptr, &type, &length, error_),
              kLegacyLogonRefused);
}

}  // namespace
}  // namespace legacytest
