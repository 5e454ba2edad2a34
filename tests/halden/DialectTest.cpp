// DialectTest.cpp - the queries the SQL builder writes, sent through the client entry points:
// three-part names and aliases, links with every join operator, literals in the builder's forms,
// patterns, aggregates, the estimate and keyed forms, the expression check, and the server
// messages of what the translator cannot take.
#include "SalesFixture.h"

namespace haldentest {
namespace {

using DialectTest = SalesTest;

// Order 11 fails the amount limit and order 13 has no customer, so two rows remain. The table
// names are given again as aliases, and the columns must resolve through those.
TEST_F(DialectTest, BuilderStatementWithThreePartNamesAndAliases) {
    std::vector<HalDataFormat> columns;
    Rows found = rows(command_,
                      "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders "
                      "orders, sales.dbo.customers customers WHERE orders.custid = customers.id "
                      "AND orders.amount >= 100. ORDER BY customers.name ASC",
                      &columns);
    EXPECT_EQ(found, (Rows{{"10", "150.0000", "Adams"}, {"12", "250.5000", "O'Brien"}}));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_STREQ(columns[0].name, "id");
    EXPECT_EQ(columns[0].datatype, HAL_DT_INT);
    EXPECT_STREQ(columns[1].name, "amount");
    EXPECT_EQ(columns[1].datatype, HAL_DT_MONEY);
    EXPECT_STREQ(columns[2].name, "name");
    EXPECT_EQ(columns[2].datatype, HAL_DT_VARCHAR);
    // The length is the column's declared 30, not that of the longest name found.
    EXPECT_EQ(columns[2].maxLength, 30);
    // The same with the owner omitted, and with the database's default owner.
    EXPECT_EQ(rows(command_, "SELECT o.id FROM dbo.orders o WHERE o.amount >= 100. ORDER BY o.id"),
              (Rows{{"10"}, {"12"}}));
    // Two points with nothing between them leave out the owner but keep the database.
    EXPECT_EQ(rows(command_, "SELECT o.id FROM sales..orders o WHERE o.id = 12"), (Rows{{"12"}}));
}

// Customers are 1 Adams, 2 O'Brien and 3 Baker; orders 10 and 11 belong to customer 1, 12 to
// customer 2 and 13 to customer 4. Baker without orders and order 13 without a customer are what
// tell the join operators apart.
TEST_F(DialectTest, LinksWithEachOperator) {
    struct LinkCase {
        const char* link;
        Rows expected;
    };
    // *= keeps the rows of the left table, =* those of the right and *=* both; the missing side
    // reads NULL, which sorts before the names. For c.id > o.custid, Baker (3) is above the 1, 1
    // and 2 of orders 10 to 12, O'Brien (2) is above the 1 of orders 10 and 11, and order 13 (4)
    // never appears.
    const LinkCase kCases[] = {
        {"c.id = o.custid", {{"Adams", "10"}, {"Adams", "11"}, {"O'Brien", "12"}}},
        {"c.id *= o.custid",
         {{"Adams", "10"}, {"Adams", "11"}, {"Baker", "NULL"}, {"O'Brien", "12"}}},
        {"c.id =* o.custid", {{"NULL", "13"}, {"Adams", "10"}, {"Adams", "11"}, {"O'Brien", "12"}}},
        {"c.id *=* o.custid",
         {{"NULL", "13"}, {"Adams", "10"}, {"Adams", "11"}, {"Baker", "NULL"}, {"O'Brien", "12"}}},
        {"c.id > o.custid",
         {{"Baker", "10"}, {"Baker", "11"}, {"Baker", "12"}, {"O'Brien", "10"}, {"O'Brien", "11"}}},
        {"c.id < o.custid", {{"Adams", "12"}, {"Adams", "13"}, {"Baker", "13"}, {"O'Brien", "13"}}},
        {"c.id >= o.custid",
         {{"Adams", "10"},
          {"Adams", "11"},
          {"Baker", "10"},
          {"Baker", "11"},
          {"Baker", "12"},
          {"O'Brien", "10"},
          {"O'Brien", "11"},
          {"O'Brien", "12"}}},
        {"c.id <= o.custid",
         {{"Adams", "10"},
          {"Adams", "11"},
          {"Adams", "12"},
          {"Adams", "13"},
          {"Baker", "13"},
          {"O'Brien", "12"},
          {"O'Brien", "13"}}},
        {"c.id != o.custid",
         {{"Adams", "12"},
          {"Adams", "13"},
          {"Baker", "10"},
          {"Baker", "11"},
          {"Baker", "12"},
          {"Baker", "13"},
          {"O'Brien", "10"},
          {"O'Brien", "11"},
          {"O'Brien", "13"}}},
    };
    for (const LinkCase& c : kCases) {
        std::string sql = std::string(
                              "SELECT c.name, o.id FROM sales.dbo.customers c, "
                              "sales.dbo.orders o WHERE ") +
                          c.link + " ORDER BY c.name ASC, o.id ASC";
        EXPECT_EQ(rows(command_, sql), c.expected) << sql;
    }
}

TEST_F(DialectTest, OuterJoinsKeepTheWrittenOrderOfTablesAndColumns) {
    // The inner table is written first: the star still lists its columns first.
    std::vector<HalDataFormat> columns;
    // The condition o.id >= 12 reads the outer table and so filters rows: only orders 12 and 13
    // remain.
    Rows found = rows(command_,
                      "SELECT * FROM sales.dbo.order_details d, sales.dbo.orders o "
                      "WHERE o.id *= d.orderid AND o.id >= 12 ORDER BY o.id",
                      &columns);
    ASSERT_EQ(columns.size(), 10u);
    EXPECT_STREQ(columns[0].name, "orderid");
    // The four columns of order_details come first, at indexes 0 to 3, so the first column of
    // orders is at index 4.
    EXPECT_STREQ(columns[4].name, "id");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0][0], "12");
    EXPECT_EQ(found[1][0], "NULL");  // order 13 has no lines
    EXPECT_EQ(found[1][4], "13");
    // Two pairs on the same inner table make one join condition.
    EXPECT_EQ(rows(command_,
                   "SELECT o.id, d.line FROM sales.dbo.orders o, sales.dbo.order_details d "
                   "WHERE o.id *= d.orderid AND o.custid *= d.line ORDER BY o.id"),
              (Rows{{"10", "1"}, {"11", "NULL"}, {"12", "NULL"}, {"13", "NULL"}}));
    // A chain: customers keep their rows through orders to the lines.
    EXPECT_EQ(rows(command_,
                   "SELECT c.name, o.id, d.line FROM sales.dbo.customers c, sales.dbo.orders o, "
                   "sales.dbo.order_details d WHERE o.id *= d.orderid AND c.id *= o.custid "
                   "AND c.id >= 2 ORDER BY c.name"),
              (Rows{{"Baker", "NULL", "NULL"}, {"O'Brien", "12", "1"}}));
    // Inside an OR an outer-join operator compares as '='.
    EXPECT_EQ(rows(command_,
                   "SELECT c.name, o.id FROM sales.dbo.customers c, sales.dbo.orders o "
                   "WHERE (c.id *= o.custid OR o.id = 0) ORDER BY o.id"),
              (Rows{{"Adams", "10"}, {"Adams", "11"}, {"O'Brien", "12"}}));
}

// A condition on the inner table alone decides which rows join, not which rows are returned.
// Applied after the join, it would throw away the rows filled with NULL, and customers such as
// Baker would be missing.
TEST_F(DialectTest, RestrictionsOnTheInnerTableBelongToTheOuterJoin) {
    // Customers 1 Adams (Oslo), 2 O'Brien (Cork), 3 Baker; orders 10 (1, 150, 'ABxyCz'),
    // 11 (1, 50, 'abxyCz'), 12 (2, 250.50, null), 13 (4, 75, 'lost').
    struct JoinCase {
        const char* where;
        Rows expected;
    };
    // In the first case order 11 (50) does not join, so Adams appears once with order 10, and
    // Baker stays with NULL. In the LIKE case only 'abxyCz' fits, since letter case counts, and
    // O'Brien's order has a null note, so he stays with NULL. The bare name amount has to be found
    // in orders. In the last case Adams's order 11 is dropped after the join, while Baker passes
    // by name.
    const JoinCase kCases[] = {
        {"c.id *= o.custid AND o.amount >= 100.",
         {{"Adams", "10"}, {"Baker", "NULL"}, {"O'Brien", "12"}}},
        {"o.custid =* c.id AND o.amount >= 100.",
         {{"Adams", "10"}, {"Baker", "NULL"}, {"O'Brien", "12"}}},
        {"c.id *= o.custid AND o.note LIKE 'ab%'",
         {{"Adams", "11"}, {"Baker", "NULL"}, {"O'Brien", "NULL"}}},
        {"c.id *= o.custid AND amount < 100 AND o.id > 10",
         {{"Adams", "11"}, {"Baker", "NULL"}, {"O'Brien", "NULL"}}},
        // A restriction on the outer table still filters its rows.
        {"c.id *= o.custid AND o.amount >= 100. AND c.city = 'Oslo'", {{"Adams", "10"}}},
        // One that reads both tables is the whole row's.
        {"c.id *= o.custid AND (o.amount > 100 OR c.name = 'Baker')",
         {{"Adams", "10"}, {"Baker", "NULL"}, {"O'Brien", "12"}}},
    };
    for (const JoinCase& c : kCases) {
        std::string sql = std::string(
                              "SELECT c.name, o.id FROM sales.dbo.customers c, sales.dbo.orders o "
                              "WHERE ") +
                          c.where + " ORDER BY c.name, o.id";
        EXPECT_EQ(rows(command_, sql), c.expected) << c.where;
    }
}

// Each condition is added to the same join of orders and customers. Order 13 has no customer and
// can never appear, even where its amount of 75 would fit.
TEST_F(DialectTest, LiteralsInTheBuildersForms) {
    struct LiteralCase {
        const char* condition;
        Rows expected;
    };
    // 5.e-002 is 0.05, so the products are 7.5, 2.5 and 12.525, and only order 11 stays below 5.
    // Texts in double quotes are strings here, compared as dates with date columns. Orders 10 and
    // 12 are dated exactly 10:00, so "before 10:00" finds none. NOT LIKE leaves out order 12,
    // whose note is null. The plus sign joins texts but adds numbers: 150 + 1 = 151.
    const LiteralCase kCases[] = {
        {"o.amount >= 100.", {{"10"}, {"12"}}},
        {"o.amount * 5.e-002 < 5.", {{"11"}}},
        {"o.amount = 250.5", {{"12"}}},
        {"c.name = 'O''Brien'", {{"12"}}},
        {"c.name <> 'O''Brien'", {{"10"}, {"11"}}},
        {"o.code = 0x0A1B", {{"10"}}},
        {"o.code = x'0A1B'", {{"10"}}},
        {"o.orderdate >= \"Jan 6, 2020\"", {{"11"}}},
        {"o.orderdate = \"Jan 5 2020 10:00:00\"", {{"10"}, {"12"}}},
        {"o.orderdate < \"Jan 5 2020 10:00\"", Rows{}},
        {"c.since >= \"Jan 5, 2020\"", {{"12"}}},
        {"o.note LIKE 'AB%C_'", {{"10"}}},
        {"o.note NOT LIKE 'AB%'", {{"11"}}},
        {"o.note IS NULL", {{"12"}}},
        {"c.name + '!' = 'Adams!'", {{"10"}, {"11"}}},
        {"o.amount + 1 = 151", {{"10"}}},
        {"(o.amount < 100. OR o.amount > 200.)", {{"11"}, {"12"}}},
        {"o.amount >= 100. AND o.amount <= 200.", {{"10"}}},
    };
    for (const LiteralCase& c : kCases) {
        std::string sql = std::string(
                              "SELECT o.id FROM sales.dbo.orders o, sales.dbo.customers c "
                              "WHERE o.custid = c.id AND ") +
                          c.condition + " ORDER BY o.id ASC";
        EXPECT_EQ(rows(command_, sql), c.expected) << sql;
    }
}

TEST_F(DialectTest, AggregatesGroupsDistinctAndSorts) {
    // The blank between a function's name and its bracket must be accepted. Adams has 150 and 50,
    // which gives the sum 200, the average 100 and the count 2.
    EXPECT_EQ(rows(command_,
                   "SELECT customers.name, SUM (orders.amount), AVG (orders.amount), "
                   "MAX (orders.amount), MIN (orders.amount), COUNT (orders.id) FROM "
                   "sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.custid = "
                   "customers.id GROUP BY customers.name ORDER BY customers.name DESC"),
              (Rows{{"O'Brien", "250.5000", "250.5000", "250.5000", "250.5000", "1"},
                    {"Adams", "200.0000", "100.0000", "150.0000", "50.0000", "2"}}));
    std::vector<HalDataFormat> columns;
    // The rows are not looked at; this query is run for its column descriptions, which must give
    // each aggregate the datatype the client expects.
    rows(command_,
         "SELECT SUM (d.qty), AVG (d.qty), SUM (d.price), COUNT (d.line) FROM "
         "sales.dbo.order_details d",
         &columns);
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].datatype, HAL_DT_INT);
    EXPECT_EQ(columns[1].datatype, HAL_DT_INT);
    EXPECT_EQ(columns[2].datatype, HAL_DT_NUMERIC);
    EXPECT_EQ(columns[2].scale, 2);
    EXPECT_EQ(columns[3].datatype, HAL_DT_INT);
    EXPECT_EQ(rows(command_, "SELECT AVG (d.qty) FROM sales.dbo.order_details d"),
              (Rows{{"2"}}));  // an integer's average is an integer
    // There is no join here, so customer 4 of order 13 is in the list, and the two orders of
    // customer 1 give one row.
    EXPECT_EQ(rows(command_, "SELECT DISTINCT o.custid FROM sales.dbo.orders o ORDER BY o.custid"),
              (Rows{{"1"}, {"2"}, {"4"}}));
}

// Covers the shapes of query sent around a main query: a count of its rows, the fetch of one row
// by its key, and a test of whether an expression is valid.
TEST_F(DialectTest, EstimateKeyedLookupAndExpressionCheck) {
    // The ORDER BY names a column that is not in the select list of the count. It has to be
    // accepted and must not change the one row returned, 2 for orders 10 and 12.
    EXPECT_EQ(rows(command_,
                   "SELECT  COUNT(*)  FROM sales.dbo.orders orders, sales.dbo.customers customers "
                   "WHERE orders.custid = customers.id AND orders.amount >= 100. ORDER BY "
                   "customers.name ASC"),
              (Rows{{"2"}}));
    EXPECT_EQ(rows(command_,
                   "SELECT orders.id, orders.note FROM sales.dbo.orders orders WHERE orders.amount "
                   ">= 50. AND orders.id = 11"),
              (Rows{{"11", "abxyCz"}}));
    // A key that is not there gives an empty list of rows, not a failure.
    EXPECT_EQ(rows(command_, "SELECT orders.id FROM sales.dbo.orders orders WHERE orders.id = 5"),
              Rows{});
    std::vector<HalDataFormat> columns;
    // 0 = 1 lets no row through, but the columns are still described. That is how the datatype of
    // an expression can be learned without reading data; an expression without an alias has an
    // empty name.
    EXPECT_EQ(rows(command_, "SELECT orders.amount * 2 FROM sales.dbo.orders orders WHERE 0 = 1",
                   &columns),
              Rows{});
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_STREQ(columns[0].name, "");
    EXPECT_EQ(columns[0].datatype, HAL_DT_MONEY);
    // The last query also had one column, so without this a description left over from it could
    // satisfy the checks below.
    columns.clear();
    Rows now = rows(command_, "SELECT getdate()", &columns);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_STREQ(columns[0].name, "");
    EXPECT_EQ(columns[0].datatype, HAL_DT_DATETIME);
    // Has to stop the test on failure, because the next line reads the first row.
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0][0].size(), 23u) << now[0][0];  // "YYYY-MM-DD HH:MM:SS.mmm"
}

TEST_F(DialectTest, NamesOfAWithQueryAreReadAsWritten) {
    // A name in brackets names the same query where it is read, blanks and quotes included.
    EXPECT_EQ(rows(command_,
                   "WITH [big orders] AS (SELECT o.id FROM orders o WHERE o.amount >= 100.) "
                   "SELECT b.id FROM [big orders] b ORDER BY b.id"),
              (Rows{{"10"}, {"12"}}));
    // The name holds a double quote, which must not end or change it on the way to the database.
    EXPECT_EQ(rows(command_,
                   "WITH [a\"b] AS (SELECT 7 AS n) SELECT n FROM [a\"b]"),
              (Rows{{"7"}}));
}

// The message text is part of what the client sees, so it is compared in full. Names in messages
// appear as the query wrote them, such as 'sales.dbo.nosuch'.
TEST_F(DialectTest, StatementsTheTranslatorCannotTakeFailWithAServerMessage) {
    struct FaultCase {
        const char* sql;
        const char* message;
    };
    // sqlite_master exists in a SQLite database, but is answered like an unknown name. In the
    // circle each table would be the inner one of the other, so neither could keep its rows. An
    // outer join also needs a column on both sides and two different tables, which rules out *= 5
    // and o.id *=* o.custid. The operator has a meaning only in the WHERE, so in the select list
    // it is a syntax error.
    const FaultCase kCases[] = {
        {"SELECT * FROM sales.dbo.nosuch", "Invalid object name 'sales.dbo.nosuch'."},
        {"SELECT * FROM sales.report.orders", "Invalid object name 'sales.report.orders'."},
        {"SELECT * FROM nosuchdb.dbo.orders", "Database 'nosuchdb' does not exist."},
        {"SELECT * FROM sqlite_master", "Invalid object name 'sqlite_master'."},
        {"SELECT c.id *= o.custid FROM sales.dbo.customers c, sales.dbo.orders o",
         "Incorrect syntax near '*='."},
        {"SELECT o.id FROM sales.dbo.orders o WHERE o.custid *= 5",
         "An outer join joins two columns: incorrect syntax near '*='."},
        {"SELECT o.id FROM sales.dbo.orders o, sales.dbo.customers c "
         "WHERE o.custid *= c.id AND c.id *= o.custid",
         "The query's outer joins form a circle: no table keeps all its rows."},
        {"SELECT o.id FROM sales.dbo.orders o WHERE o.custid *= x.id",
         "An outer join joins tables of its own FROM: 'x' is none of them."},
        {"SELECT o.id FROM sales.dbo.orders o WHERE o.id *=* o.custid",
         "An outer join joins two tables: incorrect syntax near '*=*'."},
        {"SELECT o.id FROM sales.dbo.orders o, sales.dbo.customers c "
         "WHERE o.custid *= c.id AND o.id *=* c.id",
         "The outer joins of table 'c' mix full and one-sided joins."},
        {"SELECT o.id FROM sales.dbo.orders o JOIN sales.dbo.customers c ON o.custid = c.id "
         "WHERE o.custid *= c.id",
         "Outer joins of the WHERE cannot be mixed with JOIN in the FROM."},
        {"SELECT o.id FROM sales.dbo.orders o ORDER BY o.id WHERE o.id = 1",
         "Incorrect syntax near 'ORDER'."},
        {"SELECT 'unterminated", "Incorrect syntax near ''unterminated'."},
        {"SELECT @nosuch", "Must declare variable '@nosuch'."},
        {"SELECT ?", "Incorrect syntax near '?'."},
    };
    // The cases share one connection and one command, so a failed statement must leave both ready
    // for the next one.
    for (const FaultCase& c : kCases)
        EXPECT_EQ(failure(connection_, command_, c.sql), c.message) << c.sql;
    // The connection goes on as before.
    EXPECT_EQ(rows(command_, "SELECT count(*) FROM orders"), (Rows{{"4"}}));
}

}  // namespace
}  // namespace haldentest
