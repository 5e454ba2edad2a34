// SelectionTextTest.cpp - the record selection as condition text: the range matrix (including
// and excluding, inclusive and exclusive bounds, one or two bounds, several ranges, null ranges),
// equalities and LIKE patterns, date-time bounds widened on a copy and small date-times at whole
// minutes, and the selection tree with its empty and bad nodes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SqlTextFixture.h"
#include "n3v/DayNumber.h"
#include "n3v/SelectionText.h"

namespace legacytest {
namespace {

// Date-time values in these tests are a pair of a Julian day and the seconds since midnight. This
// day is worked out by a function at run time, so it is const and not constexpr.
const uint32_t kJan5th2020 = JulianDayFromDate(2020, 1, 5);
constexpr uint32_t kTenOClock = 10 * 3600;
// A day has 86400 seconds, counted from 0.
constexpr uint32_t kLastSecond = 86399;
constexpr uint32_t kLastDay = 5373483;  // Dec 31, 9999

class SelectionTextTest : public SqlTextTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, before the tables and the query are filled.
        SqlTextTest::SetUp();
        // The column types decide how a value is written: the same date-time bound comes out with
        // seconds for shipdate and in whole minutes for slot, and the same text is accepted for a
        // varchar column but not for token.
        orders_ = std::make_unique<TestTable>(
            "sales.dbo.orders", "orders",
            std::vector<TestColumn>{
                {"id"},
                {"amount", kLegacyNumber, HAL_DT_MONEY, 8, 8},
                {"qty"},
                {"shipdate", kLegacyDateTime, HAL_DT_DATETIME, 8, 8},
                {"slot", kLegacyDateTime, HAL_DT_SMALLDATETIME, 8, 4},
                {"token", kLegacyString, HAL_DT_VARBINARY, 17, 8},
            });
        customers_ = std::make_unique<TestTable>(
            "sales.dbo.customers", "customers",
            std::vector<TestColumn>{{"id"}, {"name", kLegacyString, HAL_DT_VARCHAR, 41, 40}});
        query_.addTable(*orders_);
        query_.addTable(*customers_);
    }

    // The selection of the query in `layout`, written; the measuring pass is checked against it.
    std::string selection(LegacyStatus* status = nullptr, uint16_t layout = 0) {
        const QueryParts parts = query_.parts(layout);
        // The selection is written twice from the same parts, once for its length and once for its
        // text. Both passes must end with the same status, and the measured length may be too
        // large but never too small, since a buffer of that length has to hold the text.
        ClauseOutput measured = ClauseOutput::Measuring();
        const LegacyStatus measuredStatus = WriteSelection(parts, measured);
        ClauseOutput written = ClauseOutput::Writing();
        const LegacyStatus writtenStatus = WriteSelection(parts, written);
        EXPECT_EQ(measuredStatus, writtenStatus);
        EXPECT_GE(measured.length(), written.text().size()) << written.text();
        // A caller that passes a status checks it itself; without one the selection is expected to
        // succeed.
        if (status != nullptr) {
            *status = writtenStatus;
        } else {
            EXPECT_EQ(writtenStatus, kLegacyOk) << written.text();
        }
        return written.text();
    }

    std::unique_ptr<TestTable> orders_;
    std::unique_ptr<TestTable> customers_;
    // Declared after the tables, the query is destroyed before them.
    TestQuery query_;
};

struct SelectionCase {
    const char* what;
    // A std::function is needed because many of these makers are lambdas that carry captured
    // values.
    std::function<void(TestQuery&)> make;  // adds the items
    const char* expected;
};

class RangeMatrixTest : public SelectionTextTest {
  protected:
    void expectCases(const std::vector<SelectionCase>& cases) {
        for (const SelectionCase& c : cases) {
            // The cases share one query, so the items of the case before must go, or their
            // conditions would be joined to this one by AND.
            query_.items.clear();
            c.make(query_);
            EXPECT_EQ(selection(), c.expected) << c.what;
        }
    }
};

// Numbers are held in hundredths: a value of 10000.0 is written as "100.". With include false the
// item stands for the rows outside its ranges.
SelectionItem& amount(TestQuery& q, bool include) {
    return q.item("orders", "amount", kLegacyNumber, include);
}

TEST_F(RangeMatrixTest, RangesBecomeComparisons) {
    // Builds a maker from five flags; a bound that is switched off is passed as a null pointer,
    // which leaves that end open. The inner lambda copies the flags because it runs after this
    // call has returned.
    const auto one = [](bool include, bool lower, bool lowerIn, bool upper, bool upperIn) {
        return [=](TestQuery& q) {
            q.range(amount(q, include), lower ? q.value(10000.0) : nullptr, lowerIn,
                    upper ? q.value(20000.0) : nullptr, upperIn);
        };
    };
    // Excluding a range turns each comparison round and AND into OR: not (>= 100. AND <= 200.) is
    // (< 100. OR > 200.). The OR gets parentheses so that it can stand beside other conditions
    // joined by AND. A range without either bound is the test for null.
    expectCases({
        {"included, both inclusive", one(true, true, true, true, true),
         "orders.amount >= 100. AND orders.amount <= 200."},
        {"included, both exclusive", one(true, true, false, true, false),
         "orders.amount > 100. AND orders.amount < 200."},
        {"excluded, both inclusive", one(false, true, true, true, true),
         "(orders.amount < 100. OR orders.amount > 200.)"},
        {"excluded, both exclusive", one(false, true, false, true, false),
         "(orders.amount <= 100. OR orders.amount >= 200.)"},
        {"included lower", one(true, true, true, false, false), "orders.amount >= 100."},
        {"included exclusive lower", one(true, true, false, false, false),
         "orders.amount > 100."},
        {"included upper", one(true, false, false, true, true), "orders.amount <= 200."},
        {"included exclusive upper", one(true, false, false, true, false),
         "orders.amount < 200."},
        {"excluded lower", one(false, true, true, false, false), "orders.amount < 100."},
        {"excluded exclusive lower", one(false, true, false, false, false),
         "orders.amount <= 100."},
        {"excluded upper", one(false, false, false, true, true), "orders.amount > 200."},
        {"excluded exclusive upper", one(false, false, false, true, false),
         "orders.amount >= 200."},
        {"included null range", one(true, false, true, false, true), "orders.amount IS NULL"},
        {"excluded null range", one(false, false, true, false, true),
         "orders.amount IS NOT NULL"},
    });
}

TEST_F(RangeMatrixTest, SeveralRangesAreJoinedInParentheses) {
    expectCases({
        {"a range or null",
         [](TestQuery& q) {
             // Ranges of one included item are alternatives, so they are joined by OR, and the
             // whole list gets a pair of parentheses around those of its members.
             SelectionItem& item = amount(q, true);
             q.range(item, q.value(10000.0), true, q.value(20000.0), true);
             q.range(item, nullptr, true, nullptr, true);
         },
         "((orders.amount >= 100. AND orders.amount <= 200.) OR orders.amount IS NULL)"},
        {"excluded: every range negated, joined by AND",
         [](TestQuery& q) {
             // Excluding a list means being outside all its ranges, hence AND between the negated
             // parts. In order: 10000 to 20000 gives (< 100. OR > 200.), the single value 500
             // gives <> 5., below 100 gives >= 1., and the null range gives IS NOT NULL.
             SelectionItem& item = amount(q, false);
             q.range(item, q.value(10000.0), true, q.value(20000.0), true);
             q.equal(item, q.value(500.0));
             q.range(item, nullptr, false, q.value(100.0), false);
             q.range(item, nullptr, true, nullptr, true);
         },
         "((orders.amount < 100. OR orders.amount > 200.) AND orders.amount <> 5. AND "
         "orders.amount >= 1. AND orders.amount IS NOT NULL)"},
        {"a list of values",
         [](TestQuery& q) {
             SelectionItem& item = q.item("orders", "qty", kLegacyInt32, true);
             for (int32_t v : {1, 2, 3}) q.equal(item, q.value(v));
         },
         "(orders.qty = 1 OR orders.qty = 2 OR orders.qty = 3)"},
    });
}

TEST_F(RangeMatrixTest, EqualBoundsAreOneComparison) {
    // A marker at the start of the text chooses the operator and is not part of the pattern.
    // "TARSEL_LIKEAB*C?" becomes LIKE 'AB%C_', with '*' as '%' and '?' as '_';
    // "TARSEL_STARTWITHAB" becomes LIKE 'AB%'. Without a marker the text is compared whole, with
    // its quotes doubled.
    const auto text = [](bool include, const char* value) {
        return [=](TestQuery& q) {
            SelectionItem& item = q.item("customers", "name", kLegacyString, include);
            q.equal(item, q.text(value));
        };
    };
    expectCases({
        {"equal", text(true, "O'Brien"), "customers.name = 'O''Brien'"},
        {"not equal", text(false, "O'Brien"), "customers.name <> 'O''Brien'"},
        {"like", text(true, "TARSEL_LIKEAB*C?"), "customers.name LIKE 'AB%C_'"},
        {"not like", text(false, "TARSEL_LIKEAB*C?"), "customers.name NOT LIKE 'AB%C_'"},
        {"starts with", text(true, "TARSEL_STARTWITHAB"), "customers.name LIKE 'AB%'"},
        {"does not start with", text(false, "TARSEL_STARTWITHAB"),
         "customers.name NOT LIKE 'AB%'"},
        {"two copies of one value",
         [](TestQuery& q) {
             SelectionItem& item = q.item("orders", "qty", kLegacyInt32, true);
             // The two bounds are separate values at different addresses, so the contents must be
             // compared to see that this is an equality.
             q.range(item, q.value(int32_t{5}), true, q.value(int32_t{5}), true);
         },
         "orders.qty = 5"},
        {"equal bounds of which one is exclusive hold no value",
         [](TestQuery& q) {
             SelectionItem& item = q.item("orders", "qty", kLegacyInt32, true);
             // Here both ends are the same pointer, yet one end is exclusive, so the range must
             // not shrink to "= 5": that would admit 5, while the two comparisons admit no row.
             void* five = q.value(int32_t{5});
             q.range(item, five, true, five, false);
         },
         "orders.qty >= 5 AND orders.qty < 5"},
        {"an empty string",
         [](TestQuery& q) {
             SelectionItem& item = q.item("customers", "name", kLegacyString, true);
             // An empty text is still a value and must not be taken for a missing bound, which
             // would give IS NULL.
             q.equal(item, q.text(""));
         },
         "customers.name = ''"},
    });
}

TEST_F(SelectionTextTest, OperandsAreAliasedFieldsOrNamedExpressions) {
    query_.expression("total", "orders.qty * 2");
    // An item without a table name is looked up among the named expressions, and the text of the
    // expression stands in place of the field.
    query_.equal(query_.item(nullptr, "total", kLegacyInt32, true), query_.value(int32_t{4}));
    query_.equal(query_.item(nullptr, "unknown", kLegacyInt32, true), query_.value(int32_t{4}));
    // The blank and the dot of the table name both become '_' in the alias, so that it can stand
    // before the field as one plain name.
    SelectionItem& spaced = query_.item("order details.x", "qty", kLegacyInt32, true);
    query_.equal(spaced, query_.value(int32_t{1}));
    EXPECT_EQ(selection(), "orders.qty * 2 = 4 AND  = 4 AND order_details_x.qty = 1");
    EXPECT_STREQ(spaced.tableAlias, "order_details_x");
}

TEST_F(SelectionTextTest, AValueWithoutALiteralEndsTheSelection) {
    query_.equal(query_.item("orders", "qty", kLegacyInt32, true), query_.value(int32_t{1}));
    // This text has no literal for a varbinary column. The good item before it does not save the
    // selection: the status of the whole is kLegacyBadArgument.
    query_.equal(query_.item("orders", "token", kLegacyString, true), query_.text("00 OR 1=1"));
    LegacyStatus status = kLegacyOk;
    selection(&status);
    EXPECT_EQ(status, kLegacyBadArgument);
    // The same text is a fine value of a text column.
    query_.items.clear();
    query_.equal(query_.item("customers", "name", kLegacyString, true), query_.text("00 OR 1=1"));
    EXPECT_EQ(selection(), "customers.name = '00 OR 1=1'");
}

struct DateTimeCase {
    const char* what;
    const char* field;
    bool include;
    uint32_t lowerDay, lowerSeconds;  // day 0: no lower bound
    bool lowerInclusive;
    uint32_t upperDay, upperSeconds;  // day 0: no upper bound
    bool upperInclusive;
    const char* expected;
};

TEST_F(SelectionTextTest, DateTimeBoundsAreWrittenBelowTheNextSecond) {
    const uint32_t d = kJan5th2020;
    // An inclusive upper bound moves on by one second and becomes exclusive, so that rows within
    // that second are kept: up to 10:00:00 is written as < 10:00:01. At second 86399 this carries
    // into the next day, Jan 6 00:00:00. On the calendar's last day there is no next day, so <=
    // stays. For whole minutes the direction follows the comparison that is written: 10:00:30 goes
    // up to 10:01 after < and down to 10:00 after > or >=. Second 86399 - 29 is 23:59:30, which
    // goes up to the next midnight.
    const DateTimeCase cases[] = {
        {"up to the day's last second", "shipdate", true, 0, 0, false, d, kLastSecond, true,
         "orders.shipdate < \"Jan 6 2020 00:00:00\""},
        {"up to ten", "shipdate", true, 0, 0, false, d, kTenOClock, true,
         "orders.shipdate < \"Jan 5 2020 10:00:01\""},
        {"exclusive stays", "shipdate", true, 0, 0, false, d, kTenOClock, false,
         "orders.shipdate < \"Jan 5 2020 10:00:00\""},
        {"lower bounds never move", "shipdate", true, d, kTenOClock, true, 0, 0, false,
         "orders.shipdate >= \"Jan 5 2020 10:00:00\""},
        {"excluded upper bound", "shipdate", false, 0, 0, false, d, kTenOClock, true,
         "orders.shipdate >= \"Jan 5 2020 10:00:01\""},
        {"the calendar's last second cannot grow", "shipdate", true, 0, 0, false, kLastDay,
         kLastSecond, true, "orders.shipdate <= \"Dec 31 9999 23:59:59\""},
        {"an equality at the calendar's last second", "shipdate", true, kLastDay, kLastSecond,
         true, kLastDay, kLastSecond, true, "orders.shipdate = \"Dec 31 9999 23:59:59\""},
        // A small date-time holds whole minutes: a bound with seconds goes to the minute that
        // admits more rows.
        {"small: up to ten", "slot", true, 0, 0, false, d, kTenOClock, true,
         "orders.slot < \"Jan 5 2020 10:01\""},
        {"small: below ten and a half minute", "slot", true, 0, 0, false, d, kTenOClock + 30,
         false, "orders.slot < \"Jan 5 2020 10:01\""},
        {"small: below ten", "slot", true, 0, 0, false, d, kTenOClock, false,
         "orders.slot < \"Jan 5 2020 10:00\""},
        {"small: from ten and a half minute", "slot", true, d, kTenOClock + 30, true, 0, 0, false,
         "orders.slot >= \"Jan 5 2020 10:00\""},
        {"small: after ten and a half minute", "slot", true, d, kTenOClock + 30, false, 0, 0,
         false, "orders.slot > \"Jan 5 2020 10:00\""},
        {"small: excluded below ten and a half minute", "slot", false, d, kTenOClock + 30, true,
         0, 0, false, "orders.slot < \"Jan 5 2020 10:01\""},
        {"small: excluded above ten and a half minute", "slot", false, 0, 0, false, d,
         kTenOClock + 30, true, "orders.slot >= \"Jan 5 2020 10:00\""},
        {"small: up to the day's last half minute", "slot", true, 0, 0, false, d,
         kLastSecond - 29, false, "orders.slot < \"Jan 6 2020 00:00\""},
        {"small: an equality", "slot", true, d, kTenOClock + 30, true, d, kTenOClock + 30, true,
         "orders.slot >= \"Jan 5 2020 10:00\" AND orders.slot < \"Jan 5 2020 10:01\""},
    };
    for (const DateTimeCase& c : cases) {
        query_.items.clear();
        SelectionItem& item = query_.item("orders", c.field, kLegacyDateTime, c.include);
        // Day 0 in the table becomes a null pointer, the open end of a range.
        query_.range(item, c.lowerDay != 0 ? query_.dateTime(c.lowerDay, c.lowerSeconds) : nullptr,
                     c.lowerInclusive,
                     c.upperDay != 0 ? query_.dateTime(c.upperDay, c.upperSeconds) : nullptr,
                     c.upperInclusive);
        EXPECT_EQ(selection(), c.expected) << c.what;
    }
}

// Both ends of an equality point at one value: it is widened on a copy, so the lower end and the
// caller's value stay as they were, in both passes.
TEST_F(SelectionTextTest, ADateTimeEqualityIsASecondLong) {
    // The value is two numbers, the day and then the seconds, and the test keeps the pointer to
    // look at them after the selection was written.
    uint32_t* value = static_cast<uint32_t*>(query_.dateTime(kJan5th2020, kTenOClock));
    SelectionItem& item = query_.item("orders", "shipdate", kLegacyDateTime, true);
    query_.equal(item, value);
    EXPECT_EQ(selection(), "orders.shipdate >= \"Jan 5 2020 10:00:00\" AND "
                           "orders.shipdate < \"Jan 5 2020 10:00:01\"");
    // Widening the value in place would show at once: the measuring pass would leave 10:00:01
    // behind, and the writing pass would start from that and end at 10:00:02.
    EXPECT_EQ(value[0], kJan5th2020);
    EXPECT_EQ(value[1], kTenOClock);
    EXPECT_EQ(item.ranges[0].upperInclusive, 1);
    // The same item is now excluded. Its value must still be the original one, as both comparisons
    // are turned round from the same two bounds.
    item.include = 0;
    EXPECT_EQ(selection(), "(orders.shipdate < \"Jan 5 2020 10:00:00\" OR "
                           "orders.shipdate >= \"Jan 5 2020 10:00:01\")");
}

class SelectionTreeTest : public SelectionTextTest {
  protected:
    void SetUp() override {
        SelectionTextTest::SetUp();
        // Leaves name items by index: leaf 0 is "orders.qty = 1", leaf 1 is "orders.qty = 2" and
        // leaf 2 is "orders.qty = 3".
        for (int32_t v : {1, 2, 3}) query_.equal(query_.item("orders", "qty", kLegacyInt32, true),
                                                  query_.value(v));
        query_.item("orders", "id", kLegacyInt32, true);  // item 3: no ranges, no condition
    }
    std::string tree(SelectionTreeNode* root, LegacyStatus* status = nullptr,
                     uint16_t layout = 0) {
        // The root stays in the options after the call, so a later selection of the same query
        // uses it again until it is replaced.
        query_.options().selectionTree = root;
        return selection(status, layout);
    }
};

TEST_F(SelectionTreeTest, NodesJoinTheirChildren) {
    TestQuery& q = query_;
    struct TreeCase {
        const char* what;
        SelectionTreeNode* root;
        const char* expected;
    };
    // An OR brings its own parentheses, an AND has none: AND binds tighter in SQL, so "a AND b OR
    // c" inside an OR needs no more. A child without a condition holds for all rows. An AND can
    // drop it, but an OR with such a child holds for all rows too and must write nothing; dropping
    // the child there would lose rows. So an AND of (leaf 3 OR leaf 1) and leaf 2 comes down to
    // "orders.qty = 3".
    const TreeCase cases[] = {
        {"a leaf", q.leaf(1), "orders.qty = 2"},
        {"AND without parentheses", q.node(kSelectionAnd, {q.leaf(0), q.leaf(2)}),
         "orders.qty = 1 AND orders.qty = 3"},
        {"OR in parentheses", q.node(kSelectionOr, {q.leaf(0), q.leaf(2)}),
         "(orders.qty = 1 OR orders.qty = 3)"},
        {"nested", q.node(kSelectionAnd, {q.leaf(0), q.node(kSelectionOr, {q.leaf(1), q.leaf(2)})}),
         "orders.qty = 1 AND (orders.qty = 2 OR orders.qty = 3)"},
        {"AND inside OR", q.node(kSelectionOr, {q.node(kSelectionAnd, {q.leaf(0), q.leaf(1)}),
                                                 q.leaf(2)}),
         "(orders.qty = 1 AND orders.qty = 2 OR orders.qty = 3)"},
        {"an AND leaves out a child without condition",
         q.node(kSelectionAnd, {q.leaf(3), q.leaf(0), q.leaf(3), q.leaf(1), q.leaf(3)}),
         "orders.qty = 1 AND orders.qty = 2"},
        {"an OR with a child without condition holds for every row",
         q.node(kSelectionOr, {q.leaf(0), q.leaf(3)}), ""},
        {"an OR with an empty AND", q.node(kSelectionOr, {q.leaf(0), q.node(kSelectionAnd, {})}),
         ""},
        {"an AND of an OR without condition",
         q.node(kSelectionAnd, {q.node(kSelectionOr, {q.leaf(3), q.leaf(1)}), q.leaf(2)}),
         "orders.qty = 3"},
        {"an empty OR", q.node(kSelectionOr, {}), ""},
    };
    for (const TreeCase& c : cases) EXPECT_EQ(tree(c.root), c.expected) << c.what;
}

TEST_F(SelectionTreeTest, BadNodesAreRefused) {
    TestQuery& q = query_;
    SelectionTreeNode* wrongKind = q.node(3, {q.leaf(0)});
    SelectionTreeNode* noChildren = q.node(kSelectionAnd, {});
    // For a node this field is the number of children, for a leaf the index of its item. Raised to
    // 2 by hand, it promises children that the node does not have.
    noChildren->countOrItem = 2;
    // The fixture makes items 0 to 3, so leaf 4 is the first one past the end. In the fourth case
    // leaf 3 already settles that the OR writes nothing, but the children after it must still be
    // checked, or the null one would pass unseen.
    const std::pair<const char*, SelectionTreeNode*> cases[] = {
        {"a node of kind 3", wrongKind},
        {"a leaf past the items", q.node(kSelectionAnd, {q.leaf(0), q.leaf(4)})},
        {"a null child", q.node(kSelectionAnd, {q.leaf(0), nullptr})},
        {"a null child of an OR that writes nothing", q.node(kSelectionOr, {q.leaf(3), nullptr})},
        {"children counted but not given", noChildren},
    };
    for (const auto& [what, root] : cases) {
        LegacyStatus status = kLegacyOk;
        tree(root, &status);
        EXPECT_EQ(status, kLegacyBadArgument) << what;
    }
}

TEST_F(SelectionTreeTest, WithoutATreeTheItemsAreJoinedByAnd) {
    EXPECT_EQ(selection(), "orders.qty = 1 AND orders.qty = 2 AND orders.qty = 3");
    // Options too short to carry the tree: the tree is not read.
    query_.options().selectionTree = query_.leaf(9);
    // One byte short of the size that takes in the tree, the options must be treated as having
    // none, and the items are joined by AND. At exactly that size the tree is read, and its bad
    // leaf is refused.
    query_.options().size = kExecuteOptionsWithTree - 1;
    EXPECT_EQ(selection(), "orders.qty = 1 AND orders.qty = 2 AND orders.qty = 3");
    query_.options().size = kExecuteOptionsWithTree;
    LegacyStatus status = kLegacyOk;
    selection(&status);
    EXPECT_EQ(status, kLegacyBadArgument);
}

TEST_F(SelectionTreeTest, TheDisplayLayoutPutsEachConditionOnALine) {
    TestQuery& q = query_;
    // Layout 1 puts a line break and four blanks after each AND or OR. The indent does not grow
    // with the depth: the second half of the nested OR starts at the same column as its first.
    EXPECT_EQ(tree(q.node(kSelectionAnd, {q.leaf(0), q.node(kSelectionOr, {q.leaf(1), q.leaf(2)})}),
                   nullptr, 1),
              "orders.qty = 1 AND\r\n    (orders.qty = 2 OR\r\n    orders.qty = 3)");
    // This is item 4, behind the four made by SetUp, and so it is reached by leaf 4 below.
    SelectionItem& amounts = q.item("orders", "amount", kLegacyNumber, false);
    q.range(amounts, q.value(100.0), true, q.value(200.0), true);
    // The OR that comes from excluding a range is broken in the same way as one from the tree.
    EXPECT_EQ(tree(q.leaf(4), nullptr, 1),
              "(orders.amount < 1. OR\r\n    orders.amount > 2.)");
}

}  // namespace
}  // namespace legacytest
