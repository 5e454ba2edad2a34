// SqlTextServerTest.cpp - the executed statements of the SQL text builder run on a server of the
// test's own, over the tables and rows of the sample's customers and orders: the worked example,
// literals of each kind, widened date-times, small date-times at whole minutes, LIKE patterns,
// null tests, excluded ranges and a selection tree, each without a server message and with the
// rows it must select.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AnsiCodePageScope.h"
#include "LegacyServerFixture.h"
#include "SqlTextFixture.h"
#include "n3v/DayNumber.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LegacyLogonRecord.h"

namespace legacytest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The expected ids in the tests below rest on these rows, nulls included: customer 3 has no since,
// orders 11 and 13 no shipped, order 11 no tracking and order 12 no barcode. A comparison with
// null selects nothing, so such rows drop out of the ranges over those columns. A changed or added
// row may change the answer of several cases at once.
const char* const kTables =
    "create table customers (id int not null primary key, name varchar(40) not null, "
    "since smalldatetime null, vip bit not null default 0);"
    "create table orders (id int not null primary key, custid int not null, "
    "orderdate datetime not null, shipped datetime null, amount money null, "
    "tracking bigint null, barcode binary(4) null);"
    "insert into customers values (1, 'Adams Hardware', \"Mar 1, 2019\", 1);"
    "insert into customers values (2, 'O''Brien & Sons', \"Jan 5 2020 10:00\", 0);"
    "insert into customers values (3, 'Baker Supplies', null, 0);"
    "insert into customers values (4, 'Grüner Markt', \"Jul 14 2021 08:30\", 0);"
    "insert into orders values (10, 1, \"Jan 5 2020 10:00:00\", \"Jan 7 2020 16:45:00\", 150.00, "
    "9000000001, 0x0A1B2C3D);"
    "insert into orders values (11, 1, \"Feb 14 2020 09:15:30\", null, 50.00, null, 0x0A1B2C3E);"
    "insert into orders values (12, 2, \"Mar 3 2020 14:00:00\", \"Mar 10 2020 11:00:00\", 250.50, "
    "9000000003, null);"
    "insert into orders values (13, 4, \"Aug 1 2021 08:00:00\", null, 1999.99, 9000000004, "
    "0x0A1B2C40);"
    "grant select on customers to public;"
    "grant select on orders to public";

// The day of order 10's orderdate and of customer 2's since, both at ten o'clock, so bounds at or
// near this moment decide whether those two rows are in or out.
const uint32_t kJan5th2020 = JulianDayFromDate(2020, 1, 5);
constexpr uint32_t kTenOClock = 10 * 3600;

class SqlTextServerTest : public LegacyServerTest {
  protected:
    void SetUp() override {
        LegacyServerTest::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failed base SetUp still
        // returns here; the check keeps the rest from working without a server.
        if (HasFatalFailure()) return;
        runSql(kTables);
        logon_.queryOptionsRecord = kDefaultQueryOptions;
        // The record points into itself: a copy of logon_ would still point at the options of the
        // original. It stays a member, used in place.
        logon_.queryOptions = &logon_.queryOptionsRecord;
        connection_ = connect();
        // Stops before open(), which would otherwise go on with a null connection.
        ASSERT_NE(connection_, nullptr);
        orders_ = open("sales.dbo.orders");
        customers_ = open("sales.dbo.customers");
        ASSERT_TRUE(orders_ && customers_);
    }
    void TearDown() override {
        // The tables were opened on connection_, so they go before it, and the base class ends its
        // part last. TearDown also runs after a failed SetUp; resetting a pointer that was not
        // filled does nothing.
        orders_.reset();
        customers_.reset();
        connection_.reset();
        LegacyServerTest::TearDown();
    }

    // The table opened and described on the connection, as the driver interface has it.
    std::unique_ptr<TestTable> open(const char* name, ConnectionRecord* connection = nullptr) {
        // Without a connection of the caller's, the table is opened on the fixture's.
        if (connection == nullptr) connection = connection_.get();
        char empty[] = "";
        char* text[1] = {empty};
        uint16_t opened = 0;
        TableHandle* table = nullptr;
        // A failure is recorded but does not leave the function, as an ASSERT cannot stand in one
        // that returns a value; the missing list further down ends the work instead.
        EXPECT_EQ(SQLOpenTable(connection, &logon_, name, kTableKindTable, text, &opened, &table,
                               error_),
                  kLegacyOk);
        FieldList* list = nullptr;
        EXPECT_EQ(SQLDescribeTable(table, 1, &list, error_), kLegacyOk) << utf8(takeError());
        // Without a list no TestTable is made to take the handle over, so it is closed here. The
        // caller gets null and has to check for it.
        if (list == nullptr) {
            SQLCloseTable(connection, &table, nullptr);
            return nullptr;
        }
        // From here the TestTable has both the handle and the list; this function closes nothing
        // on success.
        return std::make_unique<TestTable>(table, list);
    }

    // The text of column `c` of the current row: integers and money in decimal (money with its
    // two places), other columns as the text reader gives them; "(null)" for no value.
    std::string columnText(CommandRecord& command, uint16_t c, int16_t datatype) {
        char text[256] = {};
        if (datatype == HAL_DT_INT) {
            int32_t value = 0;
            // Any answer other than 1 reads as no value, so a failed read and a null both come out
            // as "(null)".
            if (command.ReadFourByteColumn(c, &value) != 1) return "(null)";
            return std::to_string(value);
        }
        if (datatype == HAL_DT_MONEY) {
            // Money arrives as a count of hundredths: 15000 is divided by 100 and printed with two
            // places as "150.00". The selections below give their amounts in the same unit.
            double hundredths = 0.0;
            if (command.ReadNumberColumn(c, static_cast<uint16_t>(datatype), &hundredths, 0) != 1)
                return "(null)";
            std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
            return text;
        }
        if (command.GetTextColumn(text, c, datatype, sizeof text) != 1) return "(null)";
        return text;
    }

    // The statement's rows, each column as columnText gives it; a failure to run it is the
    // test's.
    Rows run(const std::string& sql, ConnectionRecord* on = nullptr) {
        Rows rows;
        ConnectionRecord& connection = on != nullptr ? *on : *connection_;
        if (connection.ExecuteSql(sql.c_str(), error_, 0) != kLegacyOk) {
            // Records the failure with the statement and the message, then returns no rows, so the
            // caller's comparison of rows usually fails as well.
            ADD_FAILURE() << sql << ": " << utf8(takeError());
            return rows;
        }
        uint32_t columns = 0;
        EXPECT_EQ(connection.ColumnCountOrError(&columns, error_), kLegacyOk);
        // The types are gathered once, before the first fetch, and serve all rows.
        std::vector<int16_t> datatypes;
        // The server's columns count from 1 and the vector from 0, which is why the type of column
        // c is read from datatypes[c - 1] below.
        for (uint32_t c = 1; c <= columns; ++c) {
            HalDataFormat format{};
            EXPECT_EQ(connection.DescribeColumnOrError(static_cast<int16_t>(c), &format, error_),
                      kLegacyOk);
            datatypes.push_back(static_cast<int16_t>(format.datatype));
        }
        for (;;) {
            uint16_t read = 0;
            if (connection.FetchRowOrError(&read, error_) != kLegacyOk) {
                // The rows read before the failure are still returned, so the test's output shows
                // how far the statement came.
                ADD_FAILURE() << sql << ": " << utf8(takeError());
                break;
            }
            // A fetch that succeeds with no row is the end of the rows, as opposed to a fetch that
            // fails.
            if (read == 0) break;
            // The reference holds while this row is filled, since nothing is added to rows until
            // the next turn of the loop.
            std::vector<std::string>& row = rows.emplace_back();
            for (uint32_t c = 1; c <= columns; ++c)
                row.push_back(columnText(connection.Command(), static_cast<uint16_t>(c),
                                         datatypes[c - 1]));
        }
        return rows;
    }

    // The executed statement of the query, built without failure.
    std::string executed(TestQuery& query) {
        const BuildResult result = BuildQuery(query, 0);
        // A failed build does not stop here: its statement text is returned as it is, and the
        // caller's comparison shows it.
        EXPECT_EQ(result.status, kLegacyOk);
        return result.statement.text;
    }

    LegacyLogonRecord logon_{};
    // Declared ahead of the tables: members are destroyed in reverse order, so the tables would go
    // before the connection even without the resets in TearDown.
    std::unique_ptr<ConnectionRecord> connection_;
    std::unique_ptr<TestTable> orders_;
    std::unique_ptr<TestTable> customers_;
};

TEST_F(SqlTextServerTest, TheWorkedExampleSelectsItsRows) {
    // The marked columns make up the select list, in the order of the tables added: id and amount
    // of orders, then name of customers.
    MarkColumns(*orders_->list(), {"id", "amount"});
    MarkColumns(*customers_->list(), {"name"});
    TestQuery query;
    query.addTable(*orders_);
    query.addTable(*customers_);
    query.link(*orders_, *customers_, {{"custid", "id"}}, kLookupEqual);
    // The bound is in hundredths, so 10000.0 becomes "100." in the text. The true after it closes
    // the lower end, giving >= rather than >; the null with false leaves the upper end open. Order
    // 11, with 50.00, falls below the bound.
    query.range(query.item("orders", "amount", kLegacyCurrency, true), query.value(10000.0), true,
                nullptr, false);
    query.sortBy("name", "customers", true);
    const std::string statement = executed(query);
    EXPECT_EQ(statement,
              "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
              "sales.dbo.customers customers WHERE orders.custid = customers.id AND "
              "orders.amount >= 100. ORDER BY customers.name ASC");
    // The rows come by name, not by id: Adams, Grüner, O'Brien. The name with the umlaut is
    // converted to code page 1252, because the column text is compared byte by byte.
    const Rows expected = {{"10", "150.00", "Adams Hardware"},
                           {"13", "1999.99", inCodePage(1252, u"Grüner Markt")},
                           {"12", "250.50", "O'Brien & Sons"}};
    EXPECT_EQ(run(statement), expected);
}

// One selection over one table. The loop in the test adds the table, the marked id column and the
// sort by id around it, so a case states just what differs.
struct ServerCase {
    const char* what;
    bool customers;  // else orders
    std::function<void(TestQuery&)> make;  // adds the selection
    // Compared with the condition alone, without WHERE and ORDER BY. Null means that the text is
    // not compared and the case rests on its rows.
    const char* condition;
    // Listed in ascending id, the order the loop sorts by.
    std::vector<std::string> ids;
};

TEST_F(SqlTextServerTest, SelectionsSelectTheirRows) {
    const uint32_t d = kJan5th2020;
    const std::vector<ServerCase> cases = {
        {"up to a day's last second", false,
         [d](TestQuery& q) {
             // 86399 is 23:59:59. A closed upper end at a whole second would lose fractions of
             // that second, so the builder moves to the next second and compares with <: midnight
             // of the following day, with the date carried over.
             q.range(q.item("orders", "orderdate", kLegacyDateTime, true), nullptr, false,
                     q.dateTime(d, 86399), true);
         },
         "orders.orderdate < \"Jan 6 2020 00:00:00\"", {"10"}},
        {"a date-time equality", false,
         [d](TestQuery& q) {
             // An equality becomes the half-open second from 10:00:00 up to 10:00:01, so that a
             // stored time with a fraction of that second is still found.
             q.equal(q.item("orders", "orderdate", kLegacyDateTime, true),
                     q.dateTime(d, kTenOClock));
         },
         "orders.orderdate >= \"Jan 5 2020 10:00:00\" AND orders.orderdate < \"Jan 5 2020 "
         "10:00:01\"",
         {"10"}},
        {"a date-time equality excluded", false,
         [](TestQuery& q) {
             // The false at the end of item() turns the selection round. The second of 33330,
             // 09:15:30, is left out by negating both halves: < its start or >= its end. The
             // parentheses keep the OR together beside other conditions.
             q.equal(q.item("orders", "orderdate", kLegacyDateTime, false),
                     q.dateTime(JulianDayFromDate(2020, 2, 14), 9 * 3600 + 15 * 60 + 30));
         },
         "(orders.orderdate < \"Feb 14 2020 09:15:30\" OR orders.orderdate >= \"Feb 14 2020 "
         "09:15:31\")",
         {"10", "12", "13"}},
        {"a small date-time up to ten", true,
         [d](TestQuery& q) {
             // The column since holds whole minutes, so the step past a closed end is a minute
             // instead of a second: up to 10:00 becomes < 10:01. Customer 3 has no date and is not
             // selected.
             q.range(q.item("customers", "since", kLegacyDateTime, true), nullptr, false,
                     q.dateTime(d, kTenOClock), true);
         },
         "customers.since < \"Jan 5 2020 10:01\"", {"1", "2"}},
        {"a small date-time below half a minute past ten", true,
         [d](TestQuery& q) {
             // The open end at 10:00:30 still takes in the stored minute 10:00, so the bound is
             // rounded up to 10:01. Cutting the seconds off would give < 10:00 and lose customer
             // 2.
             q.range(q.item("customers", "since", kLegacyDateTime, true), nullptr, false,
                     q.dateTime(d, kTenOClock + 30), false);
         },
         "customers.since < \"Jan 5 2020 10:01\"", {"1", "2"}},
        {"a small date-time equality with seconds", true,
         [d](TestQuery& q) {
             // The 30 seconds are dropped and the whole minute is searched, from 10:00 up to
             // 10:01, so customer 2 at 10:00 matches although the value asked for has seconds.
             q.equal(q.item("customers", "since", kLegacyDateTime, true),
                     q.dateTime(d, kTenOClock + 30));
         },
         "customers.since >= \"Jan 5 2020 10:00\" AND customers.since < \"Jan 5 2020 10:01\"",
         {"2"}},
        {"the date of day 0", false,
         [](TestQuery& q) {
             // A date of 0 is written as the first day of 1900, not treated as a missing bound.
             // Both orders that have a shipping date lie after it.
             q.range(q.item("orders", "shipped", kLegacyDate, true), q.value(uint32_t{0}), true,
                     nullptr, false);
         },
         "orders.shipped >= \"Jan 1, 1900\"", {"10", "12"}},
        {"amounts in a range", false,
         [](TestQuery& q) {
             // Both ends are closed, and both are met exactly: order 11 has 50.00 and order 12 has
             // 250.50. The literals drop trailing zeros but keep the point.
             q.range(q.item("orders", "amount", kLegacyCurrency, true), q.value(5000.0), true,
                     q.value(25050.0), true);
         },
         "orders.amount >= 50. AND orders.amount <= 250.5", {"10", "11", "12"}},
        {"amounts outside a range", false,
         [](TestQuery& q) {
             // Excluding a closed range gives strict comparisons on the outside: >= 100 turns into
             // < 100 and <= 300 into > 300. That leaves 50.00 and 1999.99.
             q.range(q.item("orders", "amount", kLegacyCurrency, false), q.value(10000.0), true,
                     q.value(30000.0), true);
         },
         "(orders.amount < 100. OR orders.amount > 300.)", {"11", "13"}},
        {"a number in exponent form", false,
         [](TestQuery& q) {
             // Five hundredths are 0.05, below the amount of all four orders. The text of the
             // number is left open; what counts is that the server reads the literal and compares
             // it rightly.
             q.range(q.item("orders", "amount", kLegacyCurrency, true), q.value(5.0), false,
                     nullptr, false);
         },
         nullptr, {"10", "11", "12", "13"}},
        {"the smallest bigint", false,
         [](TestQuery& q) {
             // The limit comes from numeric_limits because C++ cannot write it as a plain negative
             // literal: the digits without the sign are out of range. The open end gives >, and
             // order 11 drops out for its null.
             q.range(q.item("orders", "tracking", kLegacyInt64, true),
                     q.value(std::numeric_limits<int64_t>::min()), false, nullptr, false);
         },
         "orders.tracking > -9223372036854775808", {"10", "12", "13"}},
        {"a binary value", false,
         [](TestQuery& q) {
             // The text is taken as hexadecimal digits because the column is binary; it goes out
             // after 0x and without quotes.
             q.equal(q.item("orders", "barcode", kLegacyString, true), q.text("0A1B2C3E"));
         },
         "orders.barcode = 0x0A1B2C3E", {"11"}},
        {"a boolean", true,
         [](TestQuery& q) {
             q.equal(q.item("customers", "vip", kLegacyBoolean, true), q.value(uint16_t{1}));
         },
         "customers.vip = 1", {"1"}},
        {"a quote in a string", true,
         [](TestQuery& q) {
             // The single quote is doubled inside the literal, so it does not end the string
             // early.
             q.equal(q.item("customers", "name", kLegacyString, true), q.text("O'Brien & Sons"));
         },
         "customers.name = 'O''Brien & Sons'", {"2"}},
        {"a LIKE pattern", true,
         [](TestQuery& q) {
             // The prefix TARSEL_LIKE turns the equality into a pattern and does not reach the
             // server. In the rest the star becomes a percent sign, and the quote is still
             // doubled.
             q.equal(q.item("customers", "name", kLegacyString, true),
                     q.text("TARSEL_LIKEO'B*"));
         },
         "customers.name LIKE 'O''B%'", {"2"}},
        {"a LIKE pattern with one character open", true,
         [](TestQuery& q) {
             // A question mark stands for exactly one character and becomes an underscore, here in
             // the place of the last letter.
             q.equal(q.item("customers", "name", kLegacyString, true),
                     q.text("TARSEL_LIKEBaker Supplie?"));
         },
         "customers.name LIKE 'Baker Supplie_'", {"3"}},
        {"NOT LIKE", true,
         [](TestQuery& q) {
             // An excluded pattern becomes NOT LIKE. Customers 2 and 3 have names ending in s, so
             // 1 and 4 remain.
             q.equal(q.item("customers", "name", kLegacyString, false), q.text("TARSEL_LIKE*s"));
         },
         "customers.name NOT LIKE '%s'", {"1", "4"}},
        {"starts with", true,
         [](TestQuery& q) {
             // With this prefix the text holds no wildcard of its own; the percent sign is added
             // at the end.
             q.equal(q.item("customers", "name", kLegacyString, true),
                     q.text("TARSEL_STARTWITHAdams"));
         },
         "customers.name LIKE 'Adams%'", {"1"}},
        {"null", false,
         [](TestQuery& q) {
             // Two null values with both ends closed ask for null itself. A null with false, as in
             // the ranges above, means no bound on that side, so the flags decide the meaning.
             q.range(q.item("orders", "shipped", kLegacyDateTime, true), nullptr, true, nullptr,
                     true);
         },
         "orders.shipped IS NULL", {"11", "13"}},
        {"not null", false,
         [](TestQuery& q) {
             q.range(q.item("orders", "shipped", kLegacyDateTime, false), nullptr, true, nullptr,
                     true);
         },
         "orders.shipped IS NOT NULL", {"10", "12"}},
        {"a list or null", false,
         [](TestQuery& q) {
             // One item can hold several ranges. They are alternatives, joined by OR in
             // parentheses: order 10 matches by its number, order 11 by its null.
             SelectionItem& item = q.item("orders", "tracking", kLegacyInt64, true);
             q.equal(item, q.value(int64_t{9000000001}));
             q.range(item, nullptr, true, nullptr, true);
         },
         "(orders.tracking = 9000000001 OR orders.tracking IS NULL)", {"10", "11"}},
        {"a tree", false,
         [](TestQuery& q) {
             // The leaves of the tree name the items by the order in which they are added, from 0,
             // so these three calls must keep their order.
             q.equal(q.item("orders", "id", kLegacyInt32, true), q.value(int32_t{10}));
             q.equal(q.item("orders", "id", kLegacyInt32, true), q.value(int32_t{13}));
             q.range(q.item("orders", "amount", kLegacyCurrency, true), q.value(100000.0), true,
                     nullptr, false);
             // The OR node is set in parentheses under the AND. The orders 10 and 13 pass it, and
             // of the two just 13, with 1999.99, reaches 1000.
             q.options().selectionTree =
                 q.node(kSelectionAnd, {q.node(kSelectionOr, {q.leaf(0), q.leaf(1)}), q.leaf(2)});
         },
         "(orders.id = 10 OR orders.id = 13) AND orders.amount >= 1000.", {"13"}},
    };
    for (const ServerCase& c : cases) {
        TestTable& table = c.customers ? *customers_ : *orders_;
        const char* alias = c.customers ? "customers" : "orders";
        // The tables are shared by the cases, while the query is new for each one, so no selection
        // carries over to the next case.
        MarkColumns(*table.list(), {"id"});
        TestQuery query;
        query.addTable(table);
        c.make(query);
        query.sortBy("id", alias, true);
        const BuildResult result = BuildQuery(query, 0);
        ASSERT_EQ(result.status, kLegacyOk) << c.what;
        const ExecutedStatement& statement = result.statement;
        // The offset must be a real one before the text is cut at it below.
        ASSERT_NE(statement.whereStart, kNoWhereCondition) << c.what;
        if (c.condition != nullptr) {
            // The condition runs from whereStart up to tailStart, where the ORDER BY part begins.
            EXPECT_EQ(statement.text.substr(statement.whereStart,
                                            statement.tailStart - statement.whereStart),
                      c.condition)
                << c.what;
        }
        std::vector<std::string> ids;
        // The id is the one marked column, hence the first in the row.
        for (const auto& row : run(statement.text)) ids.push_back(row.at(0));
        EXPECT_EQ(ids, c.ids) << c.what << ": " << statement.text;
        // Right rows are not enough: the case also fails if a message is left behind by a
        // statement that succeeded.
        EXPECT_EQ(utf8(takeError()), "") << c.what;
    }
}

// A binary value that is not hexadecimal would reach the statement as SQL of its own: the
// statement is not built.
TEST_F(SqlTextServerTest, ABinaryValueCannotCarrySql) {
    MarkColumns(*orders_->list(), {"id"});
    TestQuery query;
    query.addTable(*orders_);
    // The blank and the letters of "OR" are not hexadecimal digits, so the value cannot become a
    // literal after 0x.
    query.equal(query.item("orders", "barcode", kLegacyString, true), query.text("00 OR 1=1"));
    const BuildResult result = BuildQuery(query, 0);
    // Both the status and the text are checked: a refused query must not hand back a part of a
    // statement that a caller could still send.
    EXPECT_EQ(result.status, kLegacyBadArgument);
    EXPECT_EQ(result.statement.text, "");
    // What it would have sent selects every row.
    EXPECT_EQ(run("SELECT orders.id FROM sales.dbo.orders orders WHERE orders.barcode = 0x00 OR "
                  "1=1")
                  .size(),
              4u);
}

// In code page 936 a character may end in the byte of a backslash: a pattern keeps it whole, on
// a server that keeps its texts in that code page too.
TEST_F(SqlTextServerTest, PatternsKeepDoubleByteCharactersWhole) {
    // Set before the conversions and the build, and in force to the end of the test, so texts are
    // converted and patterns scanned in this code page.
    AnsiCodePageScope codePage(936);
    const char* const server = "chineseserver";
    // A second server, beside the fixture's own, with its files in a directory of its own under
    // the scratch path. It needs its own database and login before connect() can reach it.
    ASSERT_EQ(hal_ctl_create_server_with_charset(server,
                                                 (scratch_.path() / server).string().c_str(), 936),
              1);
    ASSERT_EQ(hal_ctl_create_database(server, kDatabase), 1);
    ASSERT_EQ(hal_ctl_add_login(server, kUser, kPassword, kDatabase), 1);
    // Words 1 and 2 hold the same two characters in opposite order, so a pattern open at its end
    // and one open at its start select different rows.
    runSql("create table words (id int not null, w varchar(20) not null);"
           "insert into words values (1, '誠信'); insert into words values (2, '信誠');"
           "insert into words values (3, 'x'); grant select on words to public",
           server);
    std::unique_ptr<ConnectionRecord> connection = connect(0, kPassword, server);
    ASSERT_NE(connection, nullptr);
    std::unique_ptr<TestTable> words = open("sales.dbo.words", connection.get());
    ASSERT_NE(words, nullptr);
    MarkColumns(*words->list(), {"id"});
    const std::string character = inCodePage(936, u"誠");
    // The cases depend on the second byte being 0x5C, the backslash. With another conversion they
    // would pass without testing anything, so the bytes are pinned first.
    ASSERT_EQ(character, "\xD5\x5C");
    struct PatternCase {
        std::u16string value;
        const char* pattern;
        std::vector<std::string> ids;
    };
    // Read byte by byte, the 0x5C before the star would look like an escape and turn the wildcard
    // into a plain star. In the third case a real backslash stands before the character: it is
    // taken away as the escape, while the 0x5C inside the character stays and the question mark
    // still becomes an underscore.
    const PatternCase cases[] = {
        {u"TARSEL_LIKE誠*", "'\xD5\x5C%'", {"1"}},
        {u"TARSEL_LIKE*誠", "'%\xD5\x5C'", {"2"}},
        {u"TARSEL_LIKE\\誠?", "'\xD5\x5C_'", {"1"}},
        {u"TARSEL_STARTWITH誠", "'\xD5\x5C%'", {"1"}},
    };
    for (const PatternCase& c : cases) {
        TestQuery query;
        query.addTable(*words);
        query.equal(query.item("words", "w", kLegacyString, true),
                    query.text(inCodePage(936, c.value)));
        query.sortBy("id", "words", true);
        const BuildResult result = BuildQuery(query, 0);
        ASSERT_EQ(result.status, kLegacyOk);
        EXPECT_EQ(result.statement.text, std::string("SELECT words.id FROM sales.dbo.words words "
                                                     "WHERE words.w LIKE ") +
                                             c.pattern + " ORDER BY words.id ASC");
        std::vector<std::string> ids;
        for (const auto& row : run(result.statement.text, connection.get()))
            ids.push_back(row.at(0));
        EXPECT_EQ(ids, c.ids) << utf8(c.value);
    }
    // Closes the table while its connection is still open; the connection itself goes at the end
    // of the test.
    words.reset();
}

}  // namespace
}  // namespace legacytest
