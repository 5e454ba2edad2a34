// QueryDescriptionCopyTest.cpp - the copy of the host's query that a rowset keeps: fields and
// record-selection conditions tied to the copied tables by alias, sort and group items without a
// field left out, the current values of input parameters only, and field pairs only from a
// source that carries their array.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HostRecordTesting.h"
#include "HostRecords.h"
#include "TreeNodeTesting.h"

namespace {

using hostrecords::HostRecordTest;
using hostrecords::scalarValue;
using hostrecords::ShortRecord;
using hostrecords::text;
using hostrecords::textOf;

// TableInfo takes a plain char16_t*, so the const is cast away and the record merely borrows the
// literal. Use it only with code that reads the alias and never writes or frees it.
TableInfo tableWithAlias(const char16_t* alias) {
    TableInfo table;
    table.alias = const_cast<char16_t*>(alias);
    return table;
}

// The table pointer is stored as given, null included, which is how a field of no table is made.
// The name is borrowed in the same way as the alias above.
FieldInfo fieldOf(TableInfo* table, const char16_t* name) {
    FieldInfo field;
    field.table = table;
    field.name = const_cast<char16_t*>(name);
    return field;
}

// A host's query over the tables "o" and one without an alias, with fields of those tables, of
// tables outside the query and of none.
struct HostQuery {
    // The counts are written by hand and must match the two arrays below. Since the query points
    // into this very object, a HostQuery must not be copied: the copy's query would still refer to
    // the arrays of the original. The body runs after all members are initialised, so the arrays
    // are already filled here.
    HostQuery() {
        query.tableCount = 2;
        query.tables = tables;
        query.fieldCount = 5;
        query.fields = fields;
    }

    TableInfo orders = tableWithAlias(u"o");
    TableInfo unnamed = tableWithAlias(nullptr);
    // The tests rely on this order: index 0 is the table with alias "o", index 1 the one without
    // an alias, in the host's query and in its copy alike.
    TableInfo* tables[2] = {&orders, &unnamed};
    TableInfo outside = tableWithAlias(u"x");       // matches no table of the query
    TableInfo emptyAlias = tableWithAlias(u"");     // matches the table without an alias
    FieldInfo ofOrders = fieldOf(&orders, u"ofOrders");
    FieldInfo ofOutside = fieldOf(&outside, u"ofOutside");
    FieldInfo ofEmptyAlias = fieldOf(&emptyAlias, u"ofEmptyAlias");
    FieldInfo ofNone = fieldOf(nullptr, u"ofNone");
    FieldInfo ofUnnamed = fieldOf(&unnamed, u"ofUnnamed");
    FieldInfo* fields[5] = {&ofOrders, &ofOutside, &ofEmptyAlias, &ofNone, &ofUnnamed};
    QueryDescription query;
};

// Tests that keep one copy store it in copy_, so it is released even when an ASSERT ends the test
// early. Tests that make several copies use a local pointer and leave copy_ null.
class QueryDescriptionCopy : public HostRecordTest {
  protected:
    // The copy goes back before the base class tears down. DestroyRecord also gets a null pointer
    // here, after the tests that never set copy_.
    void TearDown() override {
        DestroyRecord(copy_);
        HostRecordTest::TearDown();
    }
    QueryDescription* copy_ = nullptr;
};

// The expected tables are taken from the copy itself, so the test shows that a field was
// redirected within the copy and does not merely name an equal table.
TEST_F(QueryDescriptionCopy, FieldsPointAtTheCopiedTableOfTheirAlias) {
    HostQuery host;
    copy_ = CopyRecord(&host.query);
    ASSERT_NE(copy_, nullptr);
    ASSERT_EQ(copy_->tableCount, 2u);
    ASSERT_EQ(copy_->fieldCount, 5u);
    TableInfo* const* tables = copy_->tables;
    EXPECT_NE(tables[0], &host.orders);
    EXPECT_EQ(textOf(tables[0]->alias), u"o");

    // One row for each entry of HostQuery::fields, in the same order, because the loop below uses
    // a single index for the copy, the host and the cases.
    struct TableCase {
        const char16_t* field;
        const TableInfo* table;
    };
    const TableCase cases[] = {
        {u"ofOrders", tables[0]},
        {u"ofOutside", &host.outside},  // the host's table, which outlives the copy
        {u"ofEmptyAlias", tables[1]},
        {u"ofNone", nullptr},
        {u"ofUnnamed", tables[1]},
    };
    // The ASSERT on fieldCount above keeps the index inside the five cases.
    for (uint32_t i = 0; i < copy_->fieldCount; ++i) {
        const FieldInfo* field = copy_->fields[i];
        EXPECT_NE(field, host.fields[i]);
        EXPECT_EQ(textOf(field->name), cases[i].field);
        // This compares pointers, not aliases. For field 1 the alias "x" equals neither "o" nor
        // the missing alias, so the copied field still points at the host's table.
        EXPECT_EQ(field->table, cases[i].table) << "field " << i;
    }
}

// The record selection is an "all" list of a condition and a nested "any" list, so the redirection
// has to reach below the first level. The group selection is a single condition.
TEST_F(QueryDescriptionCopy, RecordSelectionConditionsAreTiedToTheCopiedTablesTheGroupOnesNot) {
    HostQuery host;
    int32_t limit = 10;
    PropertyValue operand = scalarValue(kDbTypeInt32, &limit);
    // The same condition hangs in both the record and the group selection. Any difference between
    // the two results therefore comes from the way each selection is copied and not from its
    // content.
    SelectionCondition onOrders{sizeof(SelectionCondition), &host.ofOrders, 3, &operand};
    SelectionCondition onUnnamed{sizeof(SelectionCondition), &host.ofUnnamed, 1, nullptr};
    SelectionNode first{sizeof(SelectionNode), kSelectionCondition, 0, nullptr, &onOrders};
    SelectionNode second{sizeof(SelectionNode), kSelectionCondition, 0, nullptr, &onUnnamed};
    // A null child in the list, counted in childCount, checks that the copy keeps its place
    // instead of closing the gap.
    SelectionNode* anyOf[] = {&second, nullptr};
    SelectionNode orList{sizeof(SelectionNode), kSelectionAny, 2, anyOf, nullptr};
    SelectionNode* allOf[] = {&first, &orList};
    SelectionNode andList{sizeof(SelectionNode), kSelectionAll, 2, allOf, nullptr};
    SelectionNode group{sizeof(SelectionNode), kSelectionCondition, 0, nullptr, &onOrders};
    host.query.recordSelection = &andList;
    host.query.groupSelection = &group;

    copy_ = CopyRecord(&host.query);
    ASSERT_NE(copy_, nullptr);
    const SelectionNode* records = copy_->recordSelection;
    ASSERT_NE(records, nullptr);
    EXPECT_NE(records, &andList);
    ASSERT_EQ(records->kind, kSelectionAll);
    ASSERT_EQ(records->childCount, 2u);
    // The childCount was asserted first, so both children can be indexed from here on.
    const SelectionCondition* firstCopy = records->children[0]->condition;
    EXPECT_EQ(firstCopy->field->table, copy_->tables[0]);
    EXPECT_EQ(firstCopy->op, 3u);
    ASSERT_NE(firstCopy->operand, nullptr);
    EXPECT_NE(firstCopy->operand, &operand);
    // The operand is a record of its own with its own data; reading 10 back through it shows that
    // the value came along.
    EXPECT_EQ(*static_cast<int32_t*>(firstCopy->operand->data), 10);
    const SelectionNode* orCopy = records->children[1];
    ASSERT_EQ(orCopy->childCount, 2u);
    EXPECT_EQ(orCopy->children[0]->condition->field->table, copy_->tables[1]);
    EXPECT_EQ(orCopy->children[0]->condition->operand, nullptr);
    EXPECT_EQ(orCopy->children[1], nullptr);

    ASSERT_NE(copy_->groupSelection, nullptr);
    // Unlike the record selection, this field keeps the host's table pointer, so the host's table
    // must still exist when the pointer is followed.
    EXPECT_EQ(copy_->groupSelection->condition->field->table, &host.orders);
}

// Both arrays mix a null entry, an item without a field and a usable item. The usable one stands
// last, at index 2, and must move to index 0 while the count drops from 3 to 1.
TEST_F(QueryDescriptionCopy, SortAndGroupItemsWithoutAFieldAreLeftOut) {
    HostQuery host;
    // The zero is the ascending flag. The item left out carries 1 there, so a copy that took the
    // wrong entry would show up in the check of ascending below.
    SortItem descending{sizeof(SortItem), &host.ofOrders, 0, {}};
    SortItem withoutField{sizeof(SortItem), nullptr, 1, {}};
    SortItem* sorts[] = {nullptr, &withoutField, &descending};
    GroupItem grouped{sizeof(GroupItem), &host.ofUnnamed};
    GroupItem groupWithoutField{sizeof(GroupItem), nullptr};
    GroupItem* groups[] = {&groupWithoutField, nullptr, &grouped};
    host.query.sortCount = 3;
    host.query.sortItems = sorts;
    host.query.groupCount = 3;
    host.query.groupItems = groups;

    copy_ = CopyRecord(&host.query);
    ASSERT_NE(copy_, nullptr);
    ASSERT_EQ(copy_->sortCount, 1u);
    const SortItem* sort = copy_->sortItems[0];
    EXPECT_EQ(sort->size, 16u);
    EXPECT_EQ(sort->ascending, 0);
    ASSERT_NE(sort->field, nullptr);
    // The field is a copy too, so identity is ruled out first and the name then shows which field
    // was copied.
    EXPECT_NE(sort->field, &host.ofOrders);
    EXPECT_EQ(textOf(sort->field->name), u"ofOrders");
    ASSERT_EQ(copy_->groupCount, 1u);
    ASSERT_NE(copy_->groupItems[0]->field, nullptr);
    EXPECT_EQ(textOf(copy_->groupItems[0]->field->name), u"ofUnnamed");
}

// Six positions are tested: five parameters with different directions and a sixth without a
// parameter record. All six have a current value, so a null in the copied array is the copy's own
// decision.
TEST_F(QueryDescriptionCopy, OnlyInputParametersKeepTheirCurrentValues) {
    HostQuery host;
    const uint32_t directions[] = {0, kParameterInput, 2, kParameterInputOutput, 4};
    ParameterInfo parameters[5];
    ParameterInfo* parameterEntries[6];
    PropertyValue values[6];
    PropertyValue* valueEntries[6];
    for (int i = 0; i < 5; ++i) {
        parameters[i].direction = directions[i];
        parameterEntries[i] = &parameters[i];
    }
    // A value with no parameter beside it has no direction that would mark it as input, so it is
    // expected to be dropped.
    parameterEntries[5] = nullptr;
    for (int i = 0; i < 6; ++i) {
        values[i] = scalarValue(kDbTypeString, text(u"current"));
        valueEntries[i] = &values[i];
    }
    host.query.parameterCount = 6;
    host.query.parameters = parameterEntries;
    host.query.parameterValues = valueEntries;

    copy_ = CopyRecord(&host.query);
    ASSERT_NE(copy_, nullptr);
    ASSERT_EQ(copy_->parameterCount, 6u);
    ASSERT_NE(copy_->parameterValues, nullptr);
    // Indexes 1 and 3 are the input and the input-output parameter.
    const bool kept[] = {false, true, false, true, false, false};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The missing parameter stays as a null entry, which keeps parameters and values aligned
        // by index.
        EXPECT_EQ(copy_->parameters[i] != nullptr, i < 5);
        // An ASSERT, because getText is called on the same entry just below.
        ASSERT_EQ(copy_->parameterValues[i] != nullptr, kept[i]);
        if (kept[i]) {
            EXPECT_NE(copy_->parameterValues[i], &values[i]);
            EXPECT_EQ(textOf(copy_->parameterValues[i]->getText()), u"current");
        }
    }
}

TEST_F(QueryDescriptionCopy, FieldPairsComeOnlyFromASourceThatCarriesTheirArray) {
    HostQuery host;
    // The four numbers differ from one another, so members copied into each other's place would be
    // noticed.
    FieldPairItem pair{sizeof(FieldPairItem), &host.ofOrders, &host.ofUnnamed, 2, 7, 3, 4, {}};
    FieldPairItem* pairs[] = {&pair};
    host.query.distinct = 1;
    host.query.fieldPairCount = 1;
    host.query.fieldPairs = pairs;

    // 72 is the full size, the same one a copy of a null query reports. At 64 and 68 the count
    // must come back as 0 along with the null array, although the host's query has one pair; a
    // count of 1 would invite reading through null.
    for (uint32_t size : {64u, 68u, 72u}) {
        SCOPED_TRACE(size);
        ShortRecord<QueryDescription> source(host.query, size);
        // Each turn makes its own copy and frees it at the end, so the fixture's copy_ stays
        // unused.
        QueryDescription* copy = CopyRecord(source.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->size, size);
        // The distinct flag is carried over at all three sizes, so a short source loses its field
        // pairs and not the rest.
        EXPECT_EQ(copy->distinct, 1);
        if (size < 72) {
            EXPECT_EQ(copy->fieldPairCount, 0u);
            EXPECT_EQ(copy->fieldPairs, nullptr);
        } else {
            ASSERT_EQ(copy->fieldPairCount, 1u);
            const FieldPairItem* item = copy->fieldPairs[0];
            EXPECT_NE(item, &pair);
            EXPECT_EQ(textOf(item->first->name), u"ofOrders");
            EXPECT_EQ(textOf(item->second->name), u"ofUnnamed");
            EXPECT_EQ(item->word12, 2);
            EXPECT_EQ(item->word16, 7u);
            EXPECT_EQ(item->word20, 3);
            EXPECT_EQ(item->word22, 4);
        }
        DestroyRecord(copy);
    }
}

// The link joins the two tables and carries a condition tree whose leaves are field values, so two
// kinds of tree are copied, one hanging from the other.
TEST_F(QueryDescriptionCopy, HasALinkTreeOfItsOwnThatWalksLikeTheHosts) {
    HostQuery host;
    PropertyValue fromField{sizeof(PropertyValue), kValueField, kDbTypeNone, &host.ofOrders};
    PropertyValue toField{sizeof(PropertyValue), kValueField, kDbTypeNone, &host.ofUnnamed};
    treetesting::HostTree<ExprTreeNode> conditions;
    treetesting::HostTree<QueryTreeNode> links;
    QueryTreeNode* link = links.inner(1, links.leaf(&host.orders), links.leaf(&host.unnamed));
    link->condition = conditions.inner(4, conditions.leaf(&fromField), conditions.leaf(&toField));
    host.query.linkTree = link;

    copy_ = CopyRecord(&host.query);
    ASSERT_NE(copy_, nullptr);
    QueryTreeNode* copiedLink = copy_->linkTree;
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_NE(copiedLink, link);
    ASSERT_NE(copiedLink->left, nullptr);
    EXPECT_EQ(copiedLink->left->leafValue, &host.orders) << "the link's tables are the host's";
    // The walk lists the inner node's number and nothing for the two leaves, hence a single 1.
    EXPECT_EQ(treetesting::walkOf(*copiedLink).ids, std::vector<uint32_t>{1});
    ASSERT_NE(copiedLink->condition, nullptr);
    EXPECT_NE(copiedLink->condition, link->condition);
    PropertyValue* from = nullptr;
    ASSERT_EQ(copiedLink->condition->getLeftLeafValue(from), kDbOk);
    ASSERT_NE(from, nullptr);
    EXPECT_NE(from, &fromField);
    // The leaf's data is a FieldInfo, reached here through the copied value; its name shows that
    // the left side is still the left one.
    EXPECT_EQ(textOf(static_cast<FieldInfo*>(from->data)->name), u"ofOrders");
    // This comes after the copied tree has been walked, so it also shows that the two trees share
    // no visited mark at the root.
    EXPECT_EQ(host.query.linkTree->visited, 0) << "the host's tree is not walked by the copy";
}

TEST_F(QueryDescriptionCopy, ANullQueryIsAllZero) {
    // The cast gives the null pointer a type, which a bare nullptr lacks, so that the overload for
    // queries is chosen. The result is a real record with its size set, and it has to be destroyed
    // like any other.
    copy_ = CopyRecord(static_cast<const QueryDescription*>(nullptr));
    ASSERT_NE(copy_, nullptr);
    EXPECT_EQ(copy_->size, 72u);
    EXPECT_EQ(copy_->tableCount, 0u);
    EXPECT_EQ(copy_->tables, nullptr);
    EXPECT_EQ(copy_->linkTree, nullptr);
    EXPECT_EQ(copy_->parameterValues, nullptr);
}

// Every allocation of a whole query copy fails in turn: the copy is never half-freeable.
TEST_F(QueryDescriptionCopy, AnyFailedAllocationLeavesACopyThatFreesCleanly) {
    HostQuery host;
    SortItem sort{sizeof(SortItem), &host.ofOrders, 1, {}};
    SortItem* sorts[] = {&sort};
    host.query.sortCount = 1;
    host.query.sortItems = sorts;
    // Each turn lets one more allocation through before the failures begin, so the copy breaks off
    // one step later each time. The bound must stay above the number of allocations this query
    // needs, or the last ones go untested.
    for (uint32_t allowed = 0; allowed < 40; ++allowed) {
        hostmemory::test::failAllocationsAfter(allowed);
        QueryDescription* copy = CopyRecord(&host.query);
        hostmemory::test::allowAllAllocations();
        // Whatever CopyRecord returned is passed on without a look, a null pointer included. The
        // block count after it must be zero in each turn, so neither the partial copy nor its
        // parts may be left over.
        DestroyRecord(copy);
        EXPECT_EQ(blocksLeft(), 0) << allowed;
    }
}

}  // namespace
