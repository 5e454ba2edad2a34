// SqlTextBuilderTest.cpp - whole queries through the SQL text builder in both layouts: the worked
// example, the clause writers' rules and the user's clause texts, the RowsetRecord each table
// gets, the result columns of computed items, what is refused, every allocation failing in turn,
// and the release of display texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SqlTextFixture.h"
#include "n3v/ClauseOutput.h"
#include "n3v/LanguageStore.h"
#include "n3v/LegacyHeap.h"
#include "n3v/MemoFile.h"
#include "n3v/LanguageModule.h"
#include "n3v/SqlClauses.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/RowsetRecord.h"

namespace legacytest {
namespace {

// The layout decides where a build puts its result: 0 joins the clauses into statement.text and
// leaves the display texts unset, 1 fills the display texts and leaves statement.text empty.
constexpr uint16_t kExecuted = 0;
constexpr uint16_t kDisplay = 1;

// Two tables opened as sales.dbo.orders and sales.dbo.customers; orders.id, orders.amount and
// customers.name selected; orders.custid linked to customers.id; amounts from 100 on; sorted by
// the customer's name.
class SqlTextBuilderTest : public SqlTextTest {
  protected:
    // The tables are made anew for each test because a build writes into them: it turns the table
    // name into its alias in place and attaches a RowsetRecord. The false on custid and on
    // customers.id keeps these columns out of the select list, yet links can still name them.
    void SetUp() override {
        SqlTextTest::SetUp();
        orders_ = std::make_unique<TestTable>(
            "sales.dbo.orders", "orders",
            std::vector<TestColumn>{{"id"},
                                    {"custid", kLegacyInt32, HAL_DT_INT, 4, 4, false},
                                    {"amount", kLegacyNumber, HAL_DT_MONEY, 8, 8}});
        customers_ = std::make_unique<TestTable>(
            "sales.dbo.customers", "customers",
            std::vector<TestColumn>{{"id", kLegacyInt32, HAL_DT_INT, 4, 4, false},
                                    {"name", kLegacyString, HAL_DT_VARCHAR, 41, 40}});
    }

    // The order of the addTable calls is the order of the tables in FROM and of their columns in
    // the select list. The lower bound is given in hundredths, so 10000.0 is written as 100., and
    // the null upper bound leaves >= as the only comparison.
    void makeWorkedExample() {
        query_.addTable(*orders_);
        query_.addTable(*customers_);
        query_.link(*orders_, *customers_, {{"custid", "id"}}, kLookupEqual);
        SelectionItem& amount = query_.item("orders", "amount", kLegacyNumber, true);
        query_.range(amount, query_.value(10000.0), true, nullptr, false);
        query_.sortBy("name", "customers", true);
    }

    // Builds, and checks that no clause was measured shorter than it was written.
    BuildResult build(uint16_t layout) {
        BuildResult result = BuildQuery(query_, layout);
        const QueryLengths& m = result.measured;
        const QueryClauses& c = result.clauses;
        // The comparisons allow a measure that is too long, but not one that is too short. They
        // also run for refused builds, in either layout.
        EXPECT_GE(m.select, c.select.size());
        EXPECT_GE(m.from, c.from.size());
        EXPECT_GE(m.links, c.links.size());
        EXPECT_GE(m.selection, c.selection.size());
        EXPECT_GE(m.orderBy, c.orderBy.size());
        EXPECT_GE(m.groupBy, c.groupBy.size());
        // Only a successful build in the executed layout has a statement to compare. Its bound is
        // the six clause measures plus m.assembly, which is measured apart from them.
        if (result.status == kLegacyOk && layout == kExecuted) {
            EXPECT_GE(m.select + m.from + m.links + m.selection + m.orderBy + m.groupBy +
                          m.assembly,
                      result.statement.text.size());
        }
        return result;
    }
    // A failed status is reported without stopping, so the caller's comparison of the text still
    // runs and shows which text came out.
    std::string executed() {
        BuildResult result = build(kExecuted);
        EXPECT_EQ(result.status, kLegacyOk);
        return result.statement.text;
    }

    // The query is declared after the tables and so destroyed before them, which keeps the tables
    // it was given alive for as long as it exists.
    std::unique_ptr<TestTable> orders_;
    std::unique_ptr<TestTable> customers_;
    TestQuery query_;
};

// The link's condition stands before the range's, whatever the order in which a query was filled,
// and each table name in FROM is followed by the alias that the other clauses use.
const char* const kWorkedExample =
    "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
    "sales.dbo.customers customers WHERE orders.custid = customers.id AND orders.amount >= 100. "
    "ORDER BY customers.name ASC";

TEST_F(SqlTextBuilderTest, TheWorkedExampleInTheExecutedLayout) {
    makeWorkedExample();
    const BuildResult result = build(kExecuted);
    ASSERT_EQ(result.status, kLegacyOk);
    EXPECT_EQ(result.statement.text, kWorkedExample);
    // The display texts stay unset.
    EXPECT_FALSE(result.display.selectKeyword || result.display.selectList ||
                 result.display.whereText || result.display.orderByList);
}

TEST_F(SqlTextBuilderTest, TheWorkedExampleInTheDisplayLayout) {
    makeWorkedExample();
    const BuildResult result = build(kDisplay);
    ASSERT_EQ(result.status, kLegacyOk);
    const DisplayTexts& d = result.display;
    // The keywords bring their own line breaks and the four blanks of indentation, so that
    // keywords and lists can be put one after another as they are.
    EXPECT_EQ(d.selectKeyword, "SELECT\r\n    ");
    EXPECT_EQ(d.selectList, "orders.id, orders.amount, customers.name");
    EXPECT_EQ(d.fromKeyword, "\r\nFROM\r\n    ");
    // Each further table starts a new line, as do further conditions, whereas the columns of the
    // tables in the select list stay on one line.
    EXPECT_EQ(d.fromList, "sales.dbo.orders orders,\r\n    sales.dbo.customers customers");
    EXPECT_EQ(d.whereKeyword, "\r\nWHERE\r\n    ");
    EXPECT_EQ(d.whereText, "orders.custid = customers.id AND\r\n    orders.amount >= 100.");
    EXPECT_EQ(d.orderByKeyword, "\r\nORDER BY\r\n    ");
    EXPECT_EQ(d.orderByList, "customers.name ASC");
    // The keyword is set even though the query has no grouping. Whether there is a GROUP BY clause
    // shows only in its list, which stays unset.
    EXPECT_EQ(d.groupByKeyword, "\r\nGROUP BY\r\n    ");
    EXPECT_FALSE(d.groupByList);
    EXPECT_EQ(result.statement.text, "");
}

// Where the executed statement takes a further condition: the start of its WHERE condition, and
// where its GROUP BY and ORDER BY clauses begin.
TEST_F(SqlTextBuilderTest, TheStatementTellsWhereItsConditionAndItsTailBegin) {
    makeWorkedExample();
    BuildResult result = build(kExecuted);
    const std::string& text = result.statement.text;
    // Has to end the test, because the marker for no condition is not a position that substr could
    // use.
    ASSERT_NE(result.statement.whereStart, kNoWhereCondition);
    // The condition starts after the WHERE keyword and its blank, and ends where the tail starts.
    // The tail includes the blank before ORDER BY, so a text inserted at tailStart needs a blank
    // in front but none behind.
    EXPECT_EQ(text.substr(result.statement.whereStart, result.statement.tailStart -
                                                           result.statement.whereStart),
              "orders.custid = customers.id AND orders.amount >= 100.");
    EXPECT_EQ(text.substr(result.statement.tailStart), " ORDER BY customers.name ASC");

    // Without selection items, links and sorting there is neither a condition nor a tail. The tail
    // then starts at the end of the text, so tailStart is a valid insertion point in both cases.
    query_.items.clear();
    query_.linkRecords.clear();
    query_.withSort = false;
    result = build(kExecuted);
    EXPECT_EQ(result.statement.whereStart, kNoWhereCondition);
    EXPECT_EQ(result.statement.tailStart, result.statement.text.size());
}

// Each case starts from the two tables alone, orders first.
struct ClauseCase {
    const char* what;
    // Called once the two tables have been added; it puts in only what its case is about.
    std::function<void(TestQuery&, const TestTable& orders, const TestTable& customers)> make;
    const char* executed;
    const char* displaySelect;  // null: not checked
};

TEST_F(SqlTextBuilderTest, TheWritersFollowTheirRules) {
    const std::vector<ClauseCase> cases = {
        {"a link of two pairs, left outer",
         [](TestQuery& q, const TestTable& orders, const TestTable& customers) {
             // Each pair gets a comparison of its own, joined by AND, and the link's one lookup
             // type gives both the operator *=.
             q.link(orders, customers, {{"custid", "id"}, {"id", "id"}}, kLookupLeftOuter);
         },
         "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
         "sales.dbo.customers customers WHERE orders.custid *= customers.id AND "
         "orders.id *= customers.id",
         nullptr},
        {"lookup type 0 writes its operator without blanks",
         [](TestQuery& q, const TestTable& orders, const TestTable& customers) {
             // Type 0 and kLookupEqual both compare for equality; they differ in the text, =
             // against = with a blank on either side. Two links are joined by AND just as two
             // pairs of one link are.
             q.link(orders, customers, {{"custid", "id"}}, 0);
             q.link(orders, customers, {{"id", "id"}}, kLookupNotEqual);
         },
         "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
         "sales.dbo.customers customers WHERE orders.custid=customers.id AND "
         "orders.id != customers.id",
         nullptr},
        {"a maximum, an item without aggregate and a computed expression",
         [](TestQuery& q, const TestTable&, const TestTable&) {
             // A null table makes a summary's name that of an expression, whose text is written in
             // its place. The summary of orders.amount without an aggregate adds nothing, because
             // that field is already among the tables' columns, while the expression without an
             // aggregate is written out.
             q.expression("double", "orders.amount * 2");
             q.summary("amount", "orders", kAggregateMaximum, false);
             q.summary("amount", "orders", kAggregateNone, false);
             q.summary("double", nullptr, kAggregateNone, true);
             q.summary("double", nullptr, kAggregateSum, false);
         },
         "SELECT orders.id, orders.amount, customers.name, MAX (orders.amount), "
         "orders.amount * 2, SUM (orders.amount * 2) FROM sales.dbo.orders orders, "
         "sales.dbo.customers customers",
         "orders.id, orders.amount, customers.name,\r\n    MAX (orders.amount),\r\n    "
         "orders.amount * 2,\r\n    SUM (orders.amount * 2)"},
        {"the aggregates",
         [](TestQuery& q, const TestTable&, const TestTable&) {
             // Relies on the aggregate constants being consecutive, in the order SUM, AVG, MAX,
             // MIN, COUNT that the expected text shows.
             for (uint16_t kind = kAggregateSum; kind <= kAggregateCount; ++kind)
                 q.summary("id", "orders", kind, false);
         },
         "SELECT orders.id, orders.amount, customers.name, SUM (orders.id), AVG (orders.id), "
         "MAX (orders.id), MIN (orders.id), COUNT (orders.id) FROM sales.dbo.orders orders, "
         "sales.dbo.customers customers",
         nullptr},
        {"suppressed summaries",
         [](TestQuery& q, const TestTable&, const TestTable&) {
             // The summary stays in the query, and the flag alone keeps MAX out of the select
             // list.
             q.summary("amount", "orders", kAggregateMaximum, false);
             q.suppressSummaries = 1;
         },
         "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
         "sales.dbo.customers customers",
         nullptr},
        {"sorting by expressions and fields",
         [](TestQuery& q, const TestTable&, const TestTable&) {
             // A null table sorts by the text of the named expression. For a field the table name
             // goes through the alias rule, so the dot in sales.orders becomes an underscore, and
             // false as the last argument gives DESC.
             q.expression("late", "datediff(day, orders.id, 3)");
             q.sortBy("late", nullptr, false);
             q.sortBy("name", "customers", true);
             q.sortBy("amount", "sales.orders", false);
         },
         "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
         "sales.dbo.customers customers ORDER BY datediff(day, orders.id, 3) DESC, "
         "customers.name ASC, sales_orders.amount DESC",
         nullptr},
        {"grouping",
         [](TestQuery& q, const TestTable&, const TestTable&) {
             // The group entries keep the order in which they were added, fields and expressions
             // mixed, and the GROUP BY clause stands before ORDER BY.
             q.expression("year", "datepart(year, orders.id)");
             q.groupBy("name", "customers");
             q.groupBy("year", nullptr);
             q.sortBy("name", "customers", true);
         },
         "SELECT orders.id, orders.amount, customers.name FROM sales.dbo.orders orders, "
         "sales.dbo.customers customers GROUP BY customers.name, datepart(year, orders.id) "
         "ORDER BY customers.name ASC",
         nullptr},
        {"DISTINCT",
         [](TestQuery& q, const TestTable&, const TestTable&) { q.options().distinct = 1; },
         "SELECT DISTINCT orders.id, orders.amount, customers.name FROM sales.dbo.orders "
         "orders, sales.dbo.customers customers",
         nullptr},
        {"a line break in an expression becomes a blank, in the display form it stays",
         [](TestQuery& q, const TestTable&, const TestTable&) {
             // The carriage return, the line feed and the tab each become one blank, so the
             // executed text has three blanks before the plus sign and keeps its length.
             q.expression("e", "orders.amount\r\n\t+ 1");
             q.summary("e", nullptr, kAggregateNone, true);
         },
         "SELECT orders.id, orders.amount, customers.name, orders.amount   + 1 FROM "
         "sales.dbo.orders orders, sales.dbo.customers customers",
         "orders.id, orders.amount, customers.name,\r\n    orders.amount\r\n\t+ 1"},
        {"control characters inside quoted values stay",
         [](TestQuery& q, const TestTable&, const TestTable&) {
             // The tab and the line feed of the value stay because they stand between quotes, and
             // the quote inside it is doubled.
             q.equal(q.item("customers", "name", kLegacyString, true), q.text("a\tb\n'c"));
             // Both kinds of quotes protect their content. Only the last tab lies outside them and
             // becomes a blank, which together with the blank before FROM gives the two blanks in
             // the expected text.
             q.expression("e", "'x\ty' + \"\t\"\t");
             q.summary("e", nullptr, kAggregateNone, true);
         },
         "SELECT orders.id, orders.amount, customers.name, 'x\ty' + \"\t\"  FROM "
         "sales.dbo.orders orders, sales.dbo.customers customers WHERE customers.name = "
         "'a\tb\n''c'",
         nullptr},
    };
    for (const ClauseCase& c : cases) {
        // Only the query is new. What earlier builds left in the two tables is still there, so the
        // texts must not depend on it.
        query_ = TestQuery();
        query_.addTable(*orders_);
        query_.addTable(*customers_);
        c.make(query_, *orders_, *customers_);
        EXPECT_EQ(executed(), c.executed) << c.what;
        // The display build follows the executed one on the same query, so it also shows that the
        // first build left the expression's text as it was given.
        if (c.displaySelect != nullptr) {
            const BuildResult display = build(kDisplay);
            EXPECT_EQ(display.display.selectList, c.displaySelect) << c.what;
        }
    }
}

// The alias character and the link operators come from the language's library, which carries
// them in every language as they are.
TEST_F(SqlTextBuilderTest, EveryLanguageWritesTheSameText) {
    // The blank in the table's name cannot stand in an alias, so each language has to supply the
    // character that replaces it.
    TestTable details("sales.dbo.order details", "order details",
                      std::vector<TestColumn>{{"qty"}});
    for (const char* language : {"EN", "DE", "ZH_CN"}) {
        // The language is a global setting and has to be chosen before the build that is to use
        // it.
        g_languageStore.SetLanguage(language);
        query_ = TestQuery();
        query_.addTable(details);
        query_.addTable(*customers_);
        query_.link(details, *customers_, {{"qty", "id"}}, kLookupRightOuter);
        EXPECT_EQ(executed(),
                  "SELECT order_details.qty, customers.name FROM sales.dbo.order details "
                  "order_details, sales.dbo.customers customers WHERE order_details.qty =* "
                  "customers.id")
            << language;
        // German and Chinese came from their own libraries.
        EXPECT_EQ(CurrentLanguageModule() == languages_->owner(), language[0] == 'E') << language;
    }
}

TEST_F(SqlTextBuilderTest, TableNamesBecomeAliasesInPlace) {
    TestTable details("sales.dbo.order details", "order details",
                      std::vector<TestColumn>{{"qty"}});
    query_.addTable(details);
    query_.addTable(*customers_);
    query_.link(details, *customers_, {{"qty", "id"}}, kLookupEqual);
    // The sort entry names the table with its blank, as the user knows it, and must still come out
    // under the same alias as in the other clauses.
    query_.sortBy("qty", "order details", true);
    EXPECT_EQ(executed(),
              "SELECT order_details.qty, customers.name FROM sales.dbo.order details "
              "order_details, sales.dbo.customers customers WHERE order_details.qty = customers.id "
              "ORDER BY order_details.qty ASC");
    // The table's description is changed for good: after the build its name is the alias.
    EXPECT_STREQ(details.list()->tablePart, "order_details");
    // The sort entry's own text is aliased on a copy.
    EXPECT_STREQ(query_.sortEntries[0].tableAlias, "order details");
}

TEST_F(SqlTextBuilderTest, AStoredProcedureFirstHasNoOrderOrGroup) {
    TestTable procedure("sales.dbo.getorders", "getorders",
                        std::vector<TestColumn>{{"id"}, {"total"}}, kTableKindProcedure);
    // A procedure as the first table suppresses both clauses, although the sort and group entries
    // added below name one of its own columns.
    query_.addTable(procedure);
    query_.sortBy("id", "getorders", true);
    query_.groupBy("id", "getorders");
    EXPECT_EQ(executed(), "SELECT getorders.id, getorders.total FROM sales.dbo.getorders getorders");
}

TEST_F(SqlTextBuilderTest, TheUsersClauseTextsGoAroundTheGeneratedOnes) {
    struct AdditionCase {
        const char* what;
        // Changes the additions, and the query as well where a case needs fewer generated clauses.
        std::function<void(SqlClauseAdditions&, TestQuery&)> make;
        const char* tail;  // the statement after "SELECT orders.id, orders.amount, customers.name"
    };
    // The texts are put directly against the generated clause with no blank between, as the
    // parentheses show, so a text has to bring its own blanks, commas and AND. Replacing drops the
    // generated clause and joins the two texts; with no texts either, the keyword goes too.
    const std::vector<AdditionCase> cases = {
        {"none", [](SqlClauseAdditions&, TestQuery&) {},
         " FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.custid = "
         "customers.id AND orders.amount >= 100. ORDER BY customers.name ASC"},
        {"FROM texts before and after",
         [](SqlClauseAdditions& a, TestQuery& q) {
             a.from.before = q.text("(");
             a.from.after = q.text(")");
         },
         " FROM (sales.dbo.orders orders, sales.dbo.customers customers) WHERE orders.custid = "
         "customers.id AND orders.amount >= 100. ORDER BY customers.name ASC"},
        {"FROM replaced",
         [](SqlClauseAdditions& a, TestQuery& q) {
             // The two texts together make the same list that would have been generated, so the
             // statement equals that of the first case.
             a.from.replace = 1;
             a.from.before = q.text("sales.dbo.orders orders, ");
             a.from.after = q.text("sales.dbo.customers customers");
         },
         " FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.custid = "
         "customers.id AND orders.amount >= 100. ORDER BY customers.name ASC"},
        {"WHERE text before",
         [](SqlClauseAdditions& a, TestQuery& q) { a.where.before = q.text("orders.id > 0 AND "); },
         " FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.id > 0 AND "
         "orders.custid = customers.id AND orders.amount >= 100. ORDER BY customers.name ASC"},
        {"WHERE replaced without texts: no WHERE, links included",
         [](SqlClauseAdditions& a, TestQuery&) { a.where.replace = 1; },
         " FROM sales.dbo.orders orders, sales.dbo.customers customers ORDER BY customers.name "
         "ASC"},
        {"WHERE replaced by a text",
         [](SqlClauseAdditions& a, TestQuery& q) {
             // A single text is enough to bring back the WHERE keyword, but the links are gone
             // from the condition, so the user's text has to join the tables itself.
             a.where.replace = 1;
             a.where.after = q.text("orders.id = 1");
         },
         " FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.id = 1 "
         "ORDER BY customers.name ASC"},
        {"WHERE text alone",
         [](SqlClauseAdditions& a, TestQuery& q) {
             // With no generated condition at all, the user's text must still get its WHERE
             // keyword.
             q.items.clear();
             q.linkRecords.clear();
             a.where.after = q.text("orders.id = 1");
         },
         " FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.id = 1 "
         "ORDER BY customers.name ASC"},
        {"ORDER BY replaced without texts",
         [](SqlClauseAdditions& a, TestQuery&) { a.orderBy.replace = 1; },
         " FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.custid = "
         "customers.id AND orders.amount >= 100."},
        {"ORDER BY text after",
         [](SqlClauseAdditions& a, TestQuery& q) { a.orderBy.after = q.text(", orders.id DESC"); },
         " FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.custid = "
         "customers.id AND orders.amount >= 100. ORDER BY customers.name ASC, orders.id DESC"},
        {"GROUP BY text without a group list, before the ORDER BY",
         [](SqlClauseAdditions& a, TestQuery& q) {
             // The worked example groups by nothing, so the GROUP BY keyword here comes from the
             // user's text alone.
             a.groupBy.before = q.text("customers.name, orders.id, orders.amount");
         },
         " FROM sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.custid = "
         "customers.id AND orders.amount >= 100. GROUP BY customers.name, orders.id, "
         "orders.amount ORDER BY customers.name ASC"},
    };
    for (const AdditionCase& c : cases) {
        query_ = TestQuery();
        makeWorkedExample();
        // Has to come after makeWorkedExample, since some cases remove items and links that it
        // adds.
        c.make(query_.additions(), query_);
        EXPECT_EQ(executed(),
                  std::string("SELECT orders.id, orders.amount, customers.name") + c.tail)
            << c.what;
    }
    // The display form shows the generated clauses alone.
    query_ = TestQuery();
    makeWorkedExample();
    // In the executed layout these two lines would replace the links and the range by the user's
    // text.
    query_.additions().where.replace = 1;
    query_.additions().where.before = query_.text("orders.id = 1");
    EXPECT_EQ(build(kDisplay).display.whereText,
              "orders.custid = customers.id AND\r\n    orders.amount >= 100.");
}

TEST_F(SqlTextBuilderTest, EachTableGetsARowsetRecordOfItsColumns) {
    // The column id is not selected but is a key, so it is written behind the selected columns of
    // the last table and described in keyColumns instead of selectedColumns.
    TestTable customers("sales.dbo.customers", "customers",
                        std::vector<TestColumn>{{"id", kLegacyInt32, HAL_DT_INT, 4, 4, false, true},
                                                {"name", kLegacyString, HAL_DT_VARCHAR, 41, 40},
                                                {"notes", kLegacyMemo, HAL_DT_TEXT, 10, 16}});
    query_.addTable(*orders_);
    query_.addTable(customers);
    EXPECT_EQ(executed(),
              "SELECT orders.id, orders.amount, customers.name, customers.notes, customers.id "
              "FROM sales.dbo.orders orders, sales.dbo.customers customers");

    const TableHandle* first = orders_->handle();
    const TableHandle* last = customers.handle();
    // The two flags mark the ends of the table list: the first table has only firstTable set, the
    // last one only lastTable.
    EXPECT_EQ(first->firstTable, 1);
    EXPECT_EQ(first->lastTable, 0);
    EXPECT_EQ(last->firstTable, 0);
    EXPECT_EQ(last->lastTable, 1);

    // The members stand in the order of the braces below, so {2, 3, 4, 8, ...} means result column
    // 2, field 3, offset 4 and length 8.
    struct ColumnWords {
        uint16_t resultColumn, fieldPosition, offset, length, valueType, datatype;
    };
    const auto expectColumns = [](const RowsetColumn* columns,
                                  const std::vector<ColumnWords>& expected) {
        // Goes through the expected columns only; that the record has no more of them is checked
        // by the separate counts.
        for (size_t i = 0; i < expected.size(); ++i) {
            // Taken as a copy because EXPECT_EQ binds its arguments by reference and the columns
            // lie in a packed record.
            const RowsetColumn c = columns[i];
            const ColumnWords& e = expected[i];
            EXPECT_EQ(c.resultColumn, e.resultColumn) << i;
            EXPECT_EQ(c.fieldPosition, e.fieldPosition) << i;
            EXPECT_EQ(c.bufferOffset, e.offset) << i;
            EXPECT_EQ(c.bufferLength, e.length) << i;
            EXPECT_EQ(c.valueType, e.valueType) << i;
            EXPECT_EQ(c.serverDatatype, e.datatype) << i;
            EXPECT_EQ(c.declaredLength, 0) << i;
        }
    };
    const RowsetRecord* orders = first->rowset;
    ASSERT_NE(orders, nullptr);
    // The row size is the sum of the selected buffers, 4 for id and 8 for amount, so amount starts
    // at offset 4. Its result column is 2 but its field position is 3, because custid lies between
    // them in the table without being selected.
    EXPECT_EQ(orders->selectedRowSize, 12);
    EXPECT_EQ(orders->selectedCount, 2);
    expectColumns(orders->selectedColumns,
                  {{1, 1, 0, 4, kLegacyInt32, HAL_DT_INT}, {2, 3, 4, 8, kLegacyNumber, HAL_DT_MONEY}});
    EXPECT_EQ(orders->keyCount, 0);
    EXPECT_EQ(orders->memoFiles[0], nullptr);
    EXPECT_EQ(orders->memoFiles[1], nullptr);

    const RowsetRecord* record = last->rowset;
    ASSERT_NE(record, nullptr);
    // The sizes start again with each table, 41 for name and 10 for notes, while the result
    // columns run on through the statement with 3 and 4.
    EXPECT_EQ(record->selectedRowSize, 51);
    EXPECT_EQ(record->selectedCount, 2);
    expectColumns(record->selectedColumns, {{3, 2, 0, 41, kLegacyString, HAL_DT_VARCHAR},
                                            {4, 3, 41, 10, kLegacyMemo, HAL_DT_TEXT}});
    // The key has a row of its own that starts again at offset 0, and its result column 5 follows
    // the selected ones. The column's buffer length is 5 although the row size counts 4 bytes.
    EXPECT_EQ(record->keyRowSize, 4);
    EXPECT_EQ(record->keyCount, 1);
    expectColumns(record->keyColumns, {{5, 1, 0, 5, kLegacyInt32, HAL_DT_INT}});
    // The entries go with the selected columns in their order: name is the first and needs no
    // file, notes is the second and has one.
    EXPECT_EQ(record->memoFiles[0], nullptr);
    // Has to end the test, as the next line goes through the pointer.
    ASSERT_NE(record->memoFiles[1], nullptr);
    EXPECT_NE(record->memoFiles[1]->handle(), platform::kNoFile);
    EXPECT_EQ(record->recordsRead, 0u);
    EXPECT_EQ(record->reserved20, 0);
    // Pointers of the packed record are compared as copies, never bound where they lie.
    const char* keyText = record->keyText;
    const FieldDescription* keyField = record->keyField;
    EXPECT_EQ(keyText, nullptr);
    EXPECT_EQ(keyField, nullptr);
    for (uint8_t byte : record->reserved34) EXPECT_EQ(byte, 0);
    EXPECT_EQ(record->procedureFieldCount, 0);
    EXPECT_EQ(record->recordEstimate, 0);
}

// Memo files belong to the writing pass: measuring makes the record without them.
TEST_F(SqlTextBuilderTest, MemoFilesAreMadeOnlyWhenWriting) {
    TestTable notes("sales.dbo.notes", "notes",
                    std::vector<TestColumn>{{"body", kLegacyMemo, HAL_DT_TEXT, 10, 16},
                                            {"scan", kLegacyBlob, HAL_DT_IMAGE, 10, 16}});
    query_.addTable(notes);
    // Both passes get the same parts and go through the same function; only the kind of output
    // differs.
    const QueryParts parts = query_.parts(kExecuted);
    ClauseOutput measuring = ClauseOutput::Measuring();
    ASSERT_EQ(WriteSelectList(parts, measuring), kLegacyOk);
    // The record is already attached by the measuring pass, so a null entry below means that a
    // file was not made, not that the record is missing.
    ASSERT_NE(notes.handle()->rowset, nullptr);
    EXPECT_EQ(notes.handle()->rowset->memoFiles[0], nullptr);
    EXPECT_EQ(notes.handle()->rowset->memoFiles[1], nullptr);
    ClauseOutput writing = ClauseOutput::Writing();
    ASSERT_EQ(WriteSelectList(parts, writing), kLegacyOk);
    // Memo and blob columns each get a file of their own, in the order of the selected columns.
    EXPECT_NE(notes.handle()->rowset->memoFiles[0], nullptr);
    EXPECT_NE(notes.handle()->rowset->memoFiles[1], nullptr);
    // For the select list the measure is exact here, where the fixture's build only asks that it
    // is not too short.
    EXPECT_EQ(measuring.length(), writing.text().size());
}

TEST_F(SqlTextBuilderTest, AProcedureNumbersItsColumnsByPosition) {
    TestTable procedure("sales.dbo.getorders", "getorders",
                        std::vector<TestColumn>{{"a", kLegacyInt32, HAL_DT_INT, 4, 4, false},
                                                {"b"}},
                        kTableKindProcedure);
    query_.addTable(procedure);
    // Only b is written, yet its result column is 2, its place in the procedure's own columns. For
    // a table the count skips unselected columns, and b would be number 1.
    EXPECT_EQ(executed(), "SELECT getorders.b FROM sales.dbo.getorders getorders");
    EXPECT_EQ(procedure.handle()->rowset->selectedColumns[0].resultColumn, 2);
}

// A computed item is read from its result column: the columns of the tables, the key columns of
// the last table, then the computed items before it, whatever its place among the query's fields.
TEST_F(SqlTextBuilderTest, ComputedItemsTakeTheirResultColumns) {
    // The key column is what makes the numbers interesting: the tables give the result columns 1
    // to 3, the key customers.id is 4, and the computed items start at 5.
    TestTable customers("sales.dbo.customers", "customers",
                        std::vector<TestColumn>{{"id", kLegacyInt32, HAL_DT_INT, 4, 4, false, true},
                                                {"name", kLegacyString, HAL_DT_VARCHAR, 41, 40}});
    query_.addTable(*orders_);
    query_.addTable(customers);
    query_.expression("e", "orders.amount / 2");
    // These four summaries name fields that are already columns of the tables, one of them twice.
    // They are not written again and take no result column, so they must not push the computed
    // items back.
    query_.summary("id", "orders", kAggregateNone, false, kLegacyInt32);
    query_.summary("amount", "orders", kAggregateNone, false);
    query_.summary("amount", "orders", kAggregateNone, false);  // the same field again
    query_.summary("name", "customers", kAggregateNone, false, kLegacyString);
    // The reference is still used after the next summary is added, so the query's container must
    // not move its elements when it grows.
    SummaryItem& maximum = query_.summary("amount", "orders", kAggregateMaximum, false);
    SummaryItem& expression = query_.summary("e", nullptr, kAggregateNone, true);
    EXPECT_EQ(executed(),
              "SELECT orders.id, orders.amount, customers.name, customers.id, MAX (orders.amount), "
              "orders.amount / 2 FROM sales.dbo.orders orders, sales.dbo.customers customers");
    EXPECT_EQ(maximum.position, 5);
    EXPECT_EQ(expression.position, 6);
    // The fields that are columns of the tables keep their positions in the query.
    EXPECT_EQ(query_.summaries[2].position, 3);
    // Written again, the numbers are the same.
    executed();
    EXPECT_EQ(maximum.position, 5);
    EXPECT_EQ(expression.position, 6);
}

TEST_F(SqlTextBuilderTest, WhatHasNoSqlFormIsRefused) {
    struct RefusalCase {
        const char* what;
        // Most cases first add something valid and then break a single value of it, so the refusal
        // can only come from that value.
        std::function<void(TestQuery&, const TestTable& orders, const TestTable& customers)> make;
        LegacyStatus expected;
    };
    std::vector<RefusalCase> cases;
    // Each kind from 6 to 11 gets a case of its own. The kind is captured by value because the
    // function runs after this loop has ended.
    for (uint16_t kind = 6; kind <= 11; ++kind) {
        cases.push_back({"an aggregate without SQL form",
                         [kind](TestQuery& q, const TestTable&, const TestTable&) {
                             q.summary("amount", "orders", kind, false);
                         },
                         kLegacyNotSupported});
    }
    cases.push_back({"a computed memo",
                     [](TestQuery& q, const TestTable&, const TestTable&) {
                         // The expression itself could be written; the memo type of its result is
                         // what is refused.
                         q.expression("e", "orders.amount");
                         q.summary("e", nullptr, kAggregateNone, true, kLegacyMemo);
                     },
                     kLegacyNotSupported});
    cases.push_back({"a computed blob",
                     [](TestQuery& q, const TestTable&, const TestTable&) {
                         q.summary("amount", "orders", kAggregateMaximum, false, kLegacyBlob);
                     },
                     kLegacyNotSupported});
    cases.push_back({"a link field past the description",
                     [](TestQuery& q, const TestTable& o, const TestTable& c) {
                         // The customers table made for these cases has a single column, so 2 lies
                         // past its end.
                         q.link(o, c, {{"id", "id"}}, kLookupEqual).toFields[0] = 2;
                     },
                     kLegacyBadArgument});
    cases.push_back({"a lookup type without an operator",
                     [](TestQuery& q, const TestTable& o, const TestTable& c) {
                         q.link(o, c, {{"id", "id"}}, kLookupNotEqual + 1);
                     },
                     kLegacyBadArgument});
    cases.push_back({"more pairs than a link holds",
                     [](TestQuery& q, const TestTable& o, const TestTable& c) {
                         // Only the count is raised, with one pair filled in, so it must be
                         // checked before the pairs are read.
                         q.link(o, c, {{"id", "id"}}, kLookupEqual).pairCount = 11;
                     },
                     kLegacyBadArgument});
    cases.push_back({"a link without its to table",
                     [](TestQuery& q, const TestTable& o, const TestTable& c) {
                         q.link(o, c, {{"id", "id"}}, kLookupEqual).toTable = nullptr;
                     },
                     kLegacyBadArgument});
    cases.push_back({"more selected columns than the description counts",
                     [](TestQuery&, const TestTable& o, const TestTable&) {
                         // The orders table still has two selected columns, so the count in its
                         // description no longer agrees with them. This changes the table and not
                         // the query.
                         o.list()->selectedCount = 1;
                     },
                     kLegacyBadArgument});
    cases.push_back({"a missing table",
                     [](TestQuery& q, const TestTable&, const TestTable&) { q.tables[1] = nullptr; },
                     kLegacyBadArgument});
    for (const RefusalCase& c : cases) {
        // The tables are made anew in each round because a case may damage them, and they hide the
        // fixture's tables of the same purpose. With a single column in customers, field numbers
        // are easy to exceed.
        TestTable orders("sales.dbo.orders", "orders",
                         std::vector<TestColumn>{{"id"}, {"amount", kLegacyNumber, HAL_DT_MONEY, 8, 8}});
        TestTable customers("sales.dbo.customers", "customers", std::vector<TestColumn>{{"id"}});
        // The former query was given tables that ended with the last round, so it is replaced
        // before the new ones are added.
        query_ = TestQuery();
        query_.addTable(orders);
        query_.addTable(customers);
        c.make(query_, orders, customers);
        // Both layouts are built from the same broken query, so a refusal must not depend on the
        // layout, nor the first one change what the second finds.
        for (uint16_t layout : {kExecuted, kDisplay}) {
            const BuildResult result = build(layout);
            EXPECT_EQ(result.status, c.expected) << c.what << " in layout " << layout;
            EXPECT_EQ(result.statement.text, "") << c.what;
        }
    }
    QueryTexts texts;
    // The second argument is null here while the parts themselves are in order; that alone is
    // refused.
    EXPECT_EQ(BuildQueryTexts(query_.parts(kExecuted), nullptr, texts), kLegacyBadArgument);
}

TEST_F(SqlTextBuilderTest, WithoutTablesNothingIsWritten) {
    // The sort entry has no table to go with, and in the executed layout it must not produce an
    // ORDER BY on its own.
    query_.sortBy("name", "customers", true);
    BuildResult result = build(kExecuted);
    EXPECT_EQ(result.status, kLegacyOk);
    EXPECT_EQ(result.statement.text, "");
    result = build(kDisplay);
    EXPECT_EQ(result.status, kLegacyOk);
    // The lists of SELECT, FROM and ORDER BY are set but empty, whereas the WHERE text is not set
    // at all; a caller has to tell the two apart.
    EXPECT_EQ(result.display.selectList, "");
    EXPECT_EQ(result.display.fromList, "");
    EXPECT_FALSE(result.display.whereText);
    EXPECT_EQ(result.display.orderByList, "");
}

// Each allocation of a build fails in turn, in both layouts: the build answers out of memory,
// leaves no buffer behind, and once nothing fails gives the whole text.
TEST_F(SqlTextBuilderTest, EveryAllocationMayFail) {
    makeWorkedExample();
    // Adds a computed item, so that its allocations are among those that fail.
    query_.summary("amount", "orders", kAggregateMaximum, false);
    for (uint16_t layout : {kExecuted, kDisplay}) {
        bool succeeded = false;
        // Round 0 fails the first allocation, round 1 the second, and so on until a build makes
        // fewer allocations than the round lets pass. That first success ends the loop; the limit
        // of 200 only keeps it from running forever and has to stay above the number of
        // allocations a build makes.
        for (uint32_t after = 0; after < 200 && !succeeded; ++after) {
            FailNextHeapAllocations(1, after);
            const BuildResult result = BuildQuery(query_, layout);
            // Needed even after a success: the failure is then still pending and would strike the
            // next allocation made elsewhere.
            FailNextHeapAllocations(0);
            if (result.status == kLegacyOk) {
                succeeded = true;
                continue;
            }
            EXPECT_EQ(result.status, kLegacyOutOfMemory) << "allocation " << after;
            EXPECT_EQ(result.statement.text, "") << "allocation " << after;
        }
        // Without this check a limit that is too low would go unnoticed, with the last allocations
        // never tried.
        EXPECT_TRUE(succeeded) << "layout " << layout;
    }
    // The same query and tables went through all the failed builds, so the full text shows that
    // none of them left anything behind that changes a later one.
    EXPECT_EQ(executed(),
              "SELECT orders.id, orders.amount, customers.name, MAX (orders.amount) FROM "
              "sales.dbo.orders orders, sales.dbo.customers customers WHERE orders.custid = "
              "customers.id AND orders.amount >= 100. ORDER BY customers.name ASC");
}

TEST_F(SqlTextBuilderTest, TheDisplayKeywordsFollowDistinct) {
    SqlTextRecord record;
    ExecuteOptions options;
    options.distinct = 1;
    ASSERT_EQ(SetDisplayKeywords(kDisplay, &record, &options), kLegacyOk);
    EXPECT_STREQ(record.selectKeyword, "SELECT DISTINCT\r\n    ");
    // Has to be a writable array and not a literal, because the call empties the mode text when it
    // is GROUPBY.
    char mode[] = "GROUPBY";
    SQLFreeQueryText(&record, mode, nullptr);
    // The executed layout leaves the record as it was.
    char kept[] = "kept";
    // These pointers lead to a local array, so the record must not be given to SQLFreeQueryText
    // after this point.
    record.selectKeyword = kept;
    record.selectList = kept;
    record.reserved8 = 7;
    EXPECT_EQ(SetDisplayKeywords(kExecuted, &record, &options), kLegacyOk);
    // Compares the addresses and not the texts, so a copy with the same content would fail.
    EXPECT_EQ(record.selectKeyword, kept);
    EXPECT_EQ(record.selectList, kept);
    EXPECT_EQ(record.reserved8, 7);
    // In the display layout a record is required; the null options are not what this line is
    // about.
    EXPECT_EQ(SetDisplayKeywords(kDisplay, nullptr, nullptr), kLegacyBadArgument);
}

TEST(SqlQueryText, FreeingReleasesTheTextsOfItsMode) {
    SqlTextRecord record;
    const SqlTextField all[] = {
        kSelectKeywordField, kSelectListField,     kFromKeywordField,    kFromListField,
        kWhereKeywordField,  kWhereTextField,      kOrderByKeywordField, kOrderByListField,
        kGroupByKeywordField, kGroupByListField};
    // Each field gets a heap copy of its own, because each is released separately; one shared copy
    // would be released more than once.
    for (SqlTextField field : all) SetSqlText(record, field, HeapCopyText("text"));
    char other[] = "ORDERBY";
    EXPECT_EQ(SQLFreeQueryText(&record, other, nullptr), kLegacyOk);
    EXPECT_STREQ(other, "ORDERBY");
    for (SqlTextField field : all) {
        // The mode ORDERBY releases the texts of SELECT, FROM and WHERE and the ORDER BY list. The
        // ORDER BY keyword stays, together with both GROUP BY texts, until the call with GROUPBY.
        const bool kept = field == kOrderByKeywordField || field == kGroupByKeywordField ||
                          field == kGroupByListField;
        EXPECT_EQ(GetSqlText(record, field) != nullptr, kept) << field;
    }
    // The second call meets a record in which seven of the ten texts are already null, so it has
    // to pass over those and release the other three.
    char mode[] = "GROUPBY";
    EXPECT_EQ(SQLFreeQueryText(&record, mode, nullptr), kLegacyOk);
    EXPECT_STREQ(mode, "");
    for (SqlTextField field : all) EXPECT_EQ(GetSqlText(record, field), nullptr) << field;
    // There is nothing to release in a null record, and that counts as success; the mode is
    // already empty by now.
    EXPECT_EQ(SQLFreeQueryText(nullptr, mode, nullptr), kLegacyOk);
}

}  // namespace
}  // namespace legacytest
