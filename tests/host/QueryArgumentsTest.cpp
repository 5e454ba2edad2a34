// QueryArgumentsTest.cpp - n3vhost's query options: what each option reads, what it refuses, and
// the query description built of them (link tree, selection, sort) as the driver walks it.
#include "host/QueryArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/FieldText.h"
#include "host/HostQuery.h"
#include "host/HostText.h"

namespace {

using host::QueryArguments;
using host::Literal;
using host::QueryTaken;

// Reads every argument as a query option; the first refusal's reason, or empty.
std::string take(const std::vector<std::string>& arguments, QueryArguments& parsed) {
    std::string why;
    // An option that takes a value moves i on to that value, and the loop's increment then steps
    // to the next option. An argument that is reached here and is no option therefore ends the
    // reading.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const QueryTaken taken = host::takeQueryArgument(arguments, i, parsed, why);
        if (taken == QueryTaken::No) return "not a query option: " + arguments[i];
        // What the earlier options put into parsed stays there after a refusal.
        if (taken == QueryTaken::Refused) return why;
    }
    return std::string();
}

// The worked query: two tables linked, three fields, one condition, one sort.
const std::vector<std::string> kWorkedQuery = {
    "--table", "sales.dbo.orders=orders", "--table",  "sales.dbo.customers",
    "--field", "orders.id",               "--field",  "orders.amount",
    "--field", "customers.name",          "--link",   "orders.custid=customers.id",
    "--where", "orders.amount >= 100.00", "--sort",   "customers.name",
};

// Names in the query description are UTF-16; as UTF-8 they can be compared with plain literals and
// printed when a check fails.
std::string text(const char16_t* value) { return host::utf8(value); }

TEST(QueryArguments, ReadTheWorkedQuery) {
    QueryArguments parsed;
    ASSERT_EQ(take(kWorkedQuery, parsed), "");
    ASSERT_EQ(parsed.tables.size(), 2u);
    EXPECT_EQ(parsed.tables[1].name, "sales.dbo.customers");
    EXPECT_EQ(parsed.tables[1].alias, "customers");  // the name's last part
    ASSERT_EQ(parsed.conditions.size(), 1u);
    EXPECT_EQ(parsed.conditions[0].op, 4u);
    ASSERT_TRUE(parsed.conditions[0].operand);
    EXPECT_EQ(parsed.conditions[0].operand->type, kDbTypeCurrency);
    // Currency is counted in ten-thousandths, so 100.00 is 1000000.
    EXPECT_EQ(parsed.conditions[0].operand->currency, 1000000);
    EXPECT_EQ(host::checkQueryArguments(parsed), std::nullopt);
}

TEST(QueryArguments, ConditionsReadTheirOperatorAndOperand) {
    struct Case {
        const char* text;
        uint32_t op;
        DbValueType type;  // kDbTypeNone: no operand
        // Holds the integer itself for kDbTypeInt32 and the count of ten-thousandths for
        // kDbTypeCurrency.
        int64_t number;
        const char16_t* string;
    };
    // A number with a decimal point is read as currency and one without as an integer, so 1.5
    // gives 15000 but 7 stays 7. Blanks around the operator are optional: in o.id<>-3 the minus
    // belongs to the operand, and >= must not be read as > with a rest. A doubled quote stands for
    // one quote, the star is kept as written, and the null tests may be in capitals.
    const Case cases[] = {
        {"o.id = 10", 1, kDbTypeInt32, 10, nullptr},
        {"o.id<>-3", 2, kDbTypeInt32, -3, nullptr},
        {"o.id != 3", 2, kDbTypeInt32, 3, nullptr},
        {"o.amount < 1.5", 3, kDbTypeCurrency, 15000, nullptr},
        {"o.amount>=0.0001", 4, kDbTypeCurrency, 1, nullptr},
        {"o.amount > -2.25", 5, kDbTypeCurrency, -22500, nullptr},
        {"o.amount <= 7", 6, kDbTypeInt32, 7, nullptr},
        {"c.name like 'O''B*'", 7, kDbTypeString, 0, u"O'B*"},
        {"c.name startswith 'Grü'", 9, kDbTypeString, 0, u"Grü"},
        {"c.city is null", 11, kDbTypeNone, 0, nullptr},
        {"c.city IS NOT NULL", 12, kDbTypeNone, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QueryArguments parsed;
        ASSERT_EQ(take({"--where", c.text}, parsed), "");
        const host::ConditionArgument& condition = parsed.conditions.at(0);
        EXPECT_EQ(condition.op, c.op);
        if (c.type == kDbTypeNone) {
            EXPECT_FALSE(condition.operand);
            // The null tests have no operand, so the checks below would have nothing to read.
            continue;
        }
        ASSERT_TRUE(condition.operand);
        EXPECT_EQ(condition.operand->type, c.type);
        const Literal& operand = *condition.operand;
        if (c.type == kDbTypeInt32) {
            EXPECT_EQ(operand.integer, c.number);
        } else if (c.type == kDbTypeCurrency) {
            EXPECT_EQ(operand.currency, c.number);
        } else {
            EXPECT_EQ(operand.text, c.string);
        }
    }
}

TEST(QueryArguments, RefuseWhatTheyCannotRead) {
    // Among these are an option without its value, an empty alias before the dot, an expression
    // without a name, a second link pair without its equals sign, and a sort direction that does
    // not exist. 1.23456 has one decimal more than currency can hold, and 12abc and the 3 after is
    // null are text left over behind something readable.
    const std::vector<std::vector<std::string>> refused = {
        {"--table"},
        {"--field", "nocolumn"},
        {"--field", ".id"},
        {"--expr", "=orders.amount"},
        {"--expr", "double:float=orders.amount * 2"},
        {"--link", "orders.custid"},
        {"--link", "orders.custid=customers.id,orders.x"},
        {"--where", "orders.amount ~ 3"},
        {"--where", "orders.amount = 1.23456"},
        {"--where", "orders.amount = 12abc"},
        {"--where", "orders.city is null 3"},
        {"--sort", "customers.name:up"},
    };
    for (const auto& arguments : refused) {
        QueryArguments parsed;
        EXPECT_NE(take(arguments, parsed), "") << arguments.back();
    }
}

TEST(QueryArguments, TheQueryMustNameItsTablesAndFields) {
    struct Case {
        std::vector<std::string> arguments;
        const char* why;
    };
    // Each of these options reads well by itself, and the fault shows when they are looked at
    // together, which is why take must succeed first. The first case also uses an alias that no
    // table has, but the missing table is what gets reported. A sort name without a dot is looked
    // up among the expressions.
    const Case cases[] = {
        {{"--field", "orders.id"}, "--table is required"},
        {{"--table", "sales.dbo.orders"}, "a --field or --expr is required"},
        {{"--table", "sales.dbo.orders", "--field", "order.id"}, "no --table has the alias order"},
        {{"--table", "sales.dbo.orders", "--field", "orders.id", "--sort", "Twice"},
         "no --expr is named Twice"},
    };
    for (const Case& c : cases) {
        QueryArguments parsed;
        ASSERT_EQ(take(c.arguments, parsed), "");
        EXPECT_EQ(host::checkQueryArguments(parsed), std::string(c.why));
    }
}

TEST(HostQuery, BuildsTheTablesFieldsSelectionAndSortOfTheOptions) {
    QueryArguments parsed;
    // A copy, because the worked query is constant and shared with the other test.
    std::vector<std::string> arguments = kWorkedQuery;
    arguments.insert(arguments.end(), {"--expr", "Twice:money=orders.amount * 2", "--sort",
                                       "Twice:desc"});
    ASSERT_EQ(take(arguments, parsed), "");
    // Kept as a named object so that it outlives the references into its description that are used
    // below.
    const host::HostQuery built(parsed);
    const QueryDescription& query = *built.description();
    ASSERT_EQ(query.tableCount, 2u);
    EXPECT_EQ(text(query.tables[0]->serverName), "sales.dbo.orders");
    EXPECT_EQ(text(query.tables[0]->alias), "orders");
    ASSERT_EQ(query.fieldCount, 4u);
    // Pointers are compared, not names: the field must refer to the very table object in the
    // query's list.
    EXPECT_EQ(query.fields[2]->table, query.tables[1]);
    EXPECT_EQ(text(query.fields[2]->name), "name");
    // An expression belongs to no table. Its text stands in secondName, and the money given with
    // the option becomes the currency type.
    const FieldInfo& twice = *query.fields[3];
    EXPECT_EQ(twice.fieldKind, kFieldKindExpression);
    EXPECT_EQ(twice.table, nullptr);
    EXPECT_EQ(text(twice.secondName), "orders.amount * 2");
    EXPECT_EQ(twice.valueType, kDbTypeCurrency);

    // One condition, compared as the operand's type.
    ASSERT_NE(query.recordSelection, nullptr);
    ASSERT_EQ(query.recordSelection->kind, kSelectionCondition);
    const SelectionCondition& condition = *query.recordSelection->condition;
    EXPECT_EQ(condition.op, 4u);
    EXPECT_EQ(condition.field->valueType, kDbTypeCurrency);
    EXPECT_EQ(condition.field->table, query.tables[0]);
    EXPECT_EQ(*static_cast<const int64_t*>(condition.operand->data), 1000000);

    ASSERT_EQ(query.sortCount, 2u);
    EXPECT_EQ(query.sortItems[0]->ascending, 1);
    // The sort refers to the same field object as the field list, and a sort item without a
    // direction is ascending.
    EXPECT_EQ(query.sortItems[1]->field, query.fields[3]);
    EXPECT_EQ(query.sortItems[1]->ascending, 0);
}

TEST(HostQuery, LinksJoinTheTablesLeftToRightWithTheirFieldPairs) {
    QueryArguments parsed;
    ASSERT_EQ(take({"--table", "s.dbo.a", "--table", "s.dbo.b", "--table", "s.dbo.c", "--field",
                    "a.x", "--link", "a.x=b.x,a.y=b.y", "--link", "left:b.z=c.z"},
                   parsed),
              "");
    const host::HostQuery built(parsed);
    const QueryDescription& query = *built.description();
    // The first link joins a and b; the second, the root, joins them to c.
    const QueryTreeNode* root = query.linkTree;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, kTreeNodeInner);
    // The link given with left: has code word 2, the plain one below it has 1.
    EXPECT_EQ(root->codeWord, 2u);
    const QueryTreeNode* first = root->left;
    EXPECT_EQ(first->parent, root);
    EXPECT_EQ(first->codeWord, 1u);
    EXPECT_EQ(first->left->kind, kTreeNodeLeaf);
    EXPECT_EQ(first->left->leafValue, query.tables[0]);
    EXPECT_EQ(first->right->leafValue, query.tables[1]);
    EXPECT_EQ(root->right->leafValue, query.tables[2]);

    // Two pairs: two equalities under a combination, left to right.
    auto pair = [](const ExprTreeNode* comparison) {
        EXPECT_EQ(comparison->codeWord, 4u);
        const auto* from = static_cast<const FieldInfo*>(comparison->left->leafValue->data);
        const auto* to = static_cast<const FieldInfo*>(comparison->right->leafValue->data);
        EXPECT_EQ(comparison->left->leafValue->kind, kValueField);
        return text(from->table->alias) + "." + text(from->name) + "=" + text(to->table->alias) +
               "." + text(to->name);
    };
    const ExprTreeNode* both = first->condition;
    ASSERT_EQ(both->kind, kTreeNodeInner);
    EXPECT_EQ(both->codeWord, 1u);
    EXPECT_EQ(pair(both->left), "a.x=b.x");
    EXPECT_EQ(pair(both->right), "a.y=b.y");
    EXPECT_EQ(both->right->parent, both);
    // A link with a single pair has the comparison itself as its condition, with no combination
    // above it.
    EXPECT_EQ(pair(root->condition), "b.z=c.z");
}

TEST(FieldText, PrintsEachValueType) {
    const int32_t id = 10;
    const int64_t amount = 1500000, odd = -12345;
    const double number = 2.5;
    // A record holds a day number and the seconds since midnight, with a marker for the part that
    // is absent. 3723 seconds are 3600 + 120 + 3, hence 01:02:03, and 36000 are ten hours. The two
    // day numbers are 7309 apart, the days from 2000-01-01 to 2020-01-05.
    const DateRecord date{2451544, kNoTime, 0}, time{kNoDay, 3723, 0}, when{2458853, 36000, 0};
    const std::u16string name = u"Grüner Markt";
    struct Case {
        const void* value;
        DbValueType type;
        const char* expected;
    };
    // Currency prints with two decimals and with more when they are needed: 1500000 gives 150.00,
    // but -12345 gives -1.2345. Numbers and dates are passed by address, a string as the pointer
    // to its first character.
    const Case cases[] = {
        {&id, kDbTypeInt32, "10"},        {&amount, kDbTypeCurrency, "150.00"},
        {&odd, kDbTypeCurrency, "-1.2345"}, {&number, kDbTypeNumber, "2.5"},
        {&date, kDbTypeDate, "2000-01-01"}, {&time, kDbTypeTime, "01:02:03"},
        {&when, kDbTypeDateTime, "2020-01-05 10:00:00"}, {name.c_str(), kDbTypeString, "Grüner Markt"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::FieldText(c.value, c.type), c.expected) << c.expected;
}

}  // namespace
