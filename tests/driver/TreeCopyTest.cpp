// TreeCopyTest.cpp - copies of link and condition trees: a link tree's leaves share the host's
// values while every link gets its own condition, a condition's leaves get their own values, the
// sides that do not classify are left out, the host's text arrays are not copied, and every copy,
// however many of its allocations failed, is destroyed down to its last block.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "HostRecordTesting.h"
#include "HostRecords.h"
#include "TreeNodeTesting.h"

namespace {

using hostrecords::HostRecordTest;
using hostrecords::scalarValue;
using hostrecords::text;
using hostrecords::textOf;
using treetesting::HostTree;
using treetesting::walkOf;

// Code words as the link conversion reads them: join kinds of links, comparisons and a
// combination of two comparisons.
constexpr uint32_t kJoinInner = 1;
constexpr uint32_t kJoinLeftOuter = 2;
constexpr uint32_t kEqual = 4;
constexpr uint32_t kGreater = 64;
// The number is the same as kJoinInner's. Links and conditions are nodes of different types and
// are walked separately, so a 1 in a list of walked code words is read by the tree it came from.
constexpr uint32_t kBoth = 1;

// A field reference as a condition leaf holds it.
struct HostField {
    // The value points at the field inside this same object, so a HostField has to stay where it
    // was built. A copy of it would still lead to the field of the first one.
    explicit HostField(TableInfo* table, const char16_t* name) {
        field.table = table;
        field.name = text(name);
        value = PropertyValue{sizeof(PropertyValue), kValueField, kDbTypeNone, &field};
    }
    FieldInfo field;
    PropertyValue value;
};

// A host's links between orders, customers and items: orders joined to customers on one
// comparison, and that join to items on two. Every node carries a text array of the host's.
struct HostLinks {
    // The trees are wired from the addresses of this object's own members: leaves point at the
    // tables and at the values inside the fields. A HostLinks is therefore used in place and has
    // to outlive every link copy made from it, because such a copy keeps the table addresses.
    HostLinks() {
        orders.alias = text(u"o");
        customers.alias = text(u"c");
        items.alias = text(u"i");
        // Conditions are built from the leaves up, since inner() takes finished children and
        // writes their parent pointers.
        ExprTreeNode* onCustomer = conditions.inner(kEqual, conditions.leaf(&orderCustomer.value),
                                                    conditions.leaf(&customerId.value));
        ExprTreeNode* onOrder = conditions.inner(kEqual, conditions.leaf(&orderId.value),
                                                 conditions.leaf(&itemOrder.value));
        ExprTreeNode* onQuantity = conditions.inner(kGreater, conditions.leaf(&itemQuantity.value),
                                                    conditions.leaf(&five));
        // In post-order this condition gives 4, 64, 1: the equality, the greater-than, then the
        // node that combines them.
        ExprTreeNode* onItem = conditions.inner(kBoth, onOrder, onQuantity);

        QueryTreeNode* toCustomers =
            links.inner(kJoinInner, links.leaf(&orders), links.leaf(&customers));
        toCustomers->condition = onCustomer;
        // The first join is the left child of the second, so the links are walked as 1 and then 2,
        // and each link's condition hangs on the link node itself, not among its children.
        root = links.inner(kJoinLeftOuter, toCustomers, links.leaf(&items));
        root->condition = onItem;
        // A text array on each node makes the null checks on the copies tell something. The array
        // is a member of this object and not a block from hostAlloc, so a copy that took over the
        // pointer would have DestroyRecord free memory that was never allocated that way.
        for (QueryTreeNode& node : links.nodes()) node.texts = hostTexts;
        for (ExprTreeNode& node : conditions.nodes()) node.texts = hostTexts;
    }

    TableInfo orders, customers, items;
    HostField orderCustomer{&orders, u"customer"};
    HostField customerId{&customers, u"id"};
    HostField orderId{&orders, u"id"};
    HostField itemOrder{&items, u"order"};
    HostField itemQuantity{&items, u"quantity"};
    int32_t fiveData = 5;
    PropertyValue five = scalarValue(kDbTypeInt32, &fiveData);
    char16_t* hostTexts[1] = {text(u"host text")};
    HostTree<ExprTreeNode> conditions;
    HostTree<QueryTreeNode> links;
    QueryTreeNode* root = nullptr;
};

// A condition copy against its source: new nodes of the same kinds and code words, parents
// inside the copy, no text arrays, and leaf values that are copies of the source's.
void expectCopiedCondition(const ExprTreeNode* copy, const ExprTreeNode* source,
                           const ExprTreeNode* parent) {
    // Past this point both nodes are null or neither is, so the code below tests the source alone.
    // A failed ASSERT ends this one call; the calls further up go on with their remaining sides.
    ASSERT_EQ(copy == nullptr, source == nullptr);
    if (source == nullptr) return;
    // The traces pile up with the recursion, so a failure prints the code words on the path from
    // the condition's root down to the node at fault.
    SCOPED_TRACE(source->codeWord);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->kind, source->kind);
    EXPECT_EQ(copy->codeWord, source->codeWord);
    EXPECT_EQ(copy->parent, parent);
    EXPECT_EQ(copy->texts, nullptr);
    if (source->kind == kTreeNodeLeaf) {
        ASSERT_NE(copy->leafValue, nullptr);
        // Both the value record and the data behind it must be new. A copied record over shared
        // data would leave two owners for one block.
        EXPECT_NE(copy->leafValue, source->leafValue);
        EXPECT_EQ(copy->leafValue->kind, source->leafValue->kind);
        EXPECT_NE(copy->leafValue->data, source->leafValue->data);
        if (source->leafValue->kind == kValueField) {
            const auto* field = static_cast<const FieldInfo*>(copy->leafValue->data);
            const auto* sourceField = static_cast<const FieldInfo*>(source->leafValue->data);
            // The name is compared as text because the copy has its own string, while the table is
            // compared by address because the copied field still refers to the host's table.
            EXPECT_EQ(textOf(field->name), textOf(sourceField->name));
            EXPECT_EQ(field->table, sourceField->table);
        } else {
            // Constants are compared through their text form, which spares a case for each data
            // type.
            EXPECT_EQ(textOf(copy->leafValue->getText()), textOf(source->leafValue->getText()));
        }
    }
    // The copied node becomes the expected parent one level down, which catches a copy whose
    // children still point up into the host's tree.
    expectCopiedCondition(copy->left, source->left, copy);
    expectCopiedCondition(copy->right, source->right, copy);
}

class TreeCopy : public HostRecordTest {};

TEST_F(TreeCopy, ALinkTreeSharesItsLeafValuesAndGivesEachLinkItsOwnCondition) {
    HostLinks host;
    QueryTreeNode* copy = CopyRecord(host.root);
    ASSERT_NE(copy, nullptr);

    // One row per node of the five-node link tree, pairing the copy with its source at the same
    // position and naming the parent expected inside the copy.
    struct NodeCase {
        const char* node;
        const QueryTreeNode* copied;
        const QueryTreeNode* source;
        const QueryTreeNode* parent;
    };
    const NodeCase cases[] = {
        {"root", copy, host.root, nullptr},
        {"first link", copy->left, host.root->left, copy},
        {"orders", copy->left->left, host.root->left->left, copy->left},
        {"customers", copy->left->right, host.root->left->right, copy->left},
        {"items", copy->right, host.root->right, copy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_NE(c.copied, nullptr);
        EXPECT_NE(c.copied, c.source);
        EXPECT_EQ(c.copied->kind, c.source->kind);
        EXPECT_EQ(c.copied->parent, c.parent);
        EXPECT_EQ(c.copied->leafValue, c.source->leafValue);  // the host's own tables
        EXPECT_EQ(c.copied->texts, nullptr);
        // Code word and condition are compared on the two links; the three leaves are told apart
        // by their tables.
        if (c.source->kind == kTreeNodeInner) {
            EXPECT_EQ(c.copied->codeWord, c.source->codeWord);
            EXPECT_NE(c.copied->condition, c.source->condition);
            // The condition's root has no parent: it hangs on the link through the condition
            // pointer, and no condition node points back to the link.
            expectCopiedCondition(c.copied->condition, c.source->condition, nullptr);
        }
    }
    // The walk goes through the copy's own child pointers and visited flags, so it also shows that
    // the copy can be walked like a tree the host built: links 1, 2 and the second link's
    // condition 4, 64, 1.
    EXPECT_EQ(walkOf(*copy).ids, (std::vector<uint32_t>{kJoinInner, kJoinLeftOuter}));
    EXPECT_EQ(walkOf(*copy->condition).ids, (std::vector<uint32_t>{kEqual, kGreater, kBoth}));

    DestroyRecord(copy);
    // The host's trees are still alive here, so zero means that the copy gave back each block it
    // took and that none of the host's records is counted.
    EXPECT_EQ(blocksLeft(), 0);
    // The copy shared its leaf values with the host. Walking the source and reading a field name
    // after the destruction shows that freeing the copy left the host's side usable.
    EXPECT_EQ(walkOf(*host.root).ids, (std::vector<uint32_t>{kJoinInner, kJoinLeftOuter}));
    EXPECT_EQ(textOf(host.orderCustomer.field.name), u"customer");
}

// Trees whose copies leave something out, and which sides the copy keeps.
struct PartialCase {
    const char* shape;
    // A plain function pointer, which the lambdas of the table convert to because they capture
    // nothing. The values come in as an argument for the same reason.
    ExprTreeNode* (*build)(HostTree<ExprTreeNode>& tree, PropertyValue* values);
    // Whether the copied root has a child on that side; a source child that was left out counts as
    // false.
    bool left, right;
    uint32_t kind;
};

TEST_F(TreeCopy, AConditionSideThatDoesNotClassifyIsLeftOut) {
    // values[0] a range, values[1] a constant
    int32_t sevenData = 7;
    PropertyValue values[2] = {{sizeof(PropertyValue), kValueRange, kDbTypeInt32, nullptr},
                               scalarValue(kDbTypeInt32, &sevenData)};
    using Tree = HostTree<ExprTreeNode>;
    // The constant always sits on the side expected to survive. With the range on the right, for
    // example, values[1] goes left and the row expects left true, right false. One bad side must
    // not cost the copy its good one.
    const PartialCase cases[] = {
        {"left leaf holds a range",
         [](Tree& t, PropertyValue* v) { return t.inner(kEqual, t.leaf(&v[0]), t.leaf(&v[1])); },
         false, true, kTreeNodeInner},
        {"right leaf holds a range",
         [](Tree& t, PropertyValue* v) { return t.inner(kEqual, t.leaf(&v[1]), t.leaf(&v[0])); },
         true, false, kTreeNodeInner},
        {"empty left child",
         [](Tree& t, PropertyValue* v) { return t.inner(kEqual, t.empty(), t.leaf(&v[1])); }, false,
         true, kTreeNodeInner},
        {"leaf root", [](Tree& t, PropertyValue* v) { return t.leaf(&v[1]); }, false, false,
         kTreeNodeLeaf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        Tree tree;
        ExprTreeNode* copy = CopyRecord(c.build(tree, values));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kind, c.kind);
        // This holds for the leaf root as well, although its source carries values[1]: copying
        // takes over the values of leaf children, while a root that is itself a leaf comes out as
        // a leaf without a value.
        EXPECT_EQ(copy->leafValue, nullptr);
        EXPECT_EQ(copy->left != nullptr, c.left);
        EXPECT_EQ(copy->right != nullptr, c.right);
        for (const ExprTreeNode* side : {copy->left, copy->right}) {
            if (side == nullptr) continue;
            ASSERT_NE(side->leafValue, nullptr);
            // The surviving leaf owns a copy of the constant: a different record whose text is
            // still 7.
            EXPECT_NE(side->leafValue, &values[1]);
            EXPECT_EQ(textOf(side->leafValue->getText()), u"7");
        }
        DestroyRecord(copy);
    }
}

TEST_F(TreeCopy, ALinkTreeCopiesOnlyTheChildrenOfAnInnerNode) {
    TableInfo table;
    HostTree<QueryTreeNode> tree;
    QueryTreeNode* leafRoot = tree.leaf(&table);
    // The code word is set on the leaf so that the copy can show which parts of such a root are
    // carried over: kind and code word are, the value is not.
    leafRoot->codeWord = kJoinInner;
    QueryTreeNode* emptyLeft = tree.inner(kJoinInner, tree.empty(), tree.leaf(&table));

    QueryTreeNode* leafCopy = CopyRecord(leafRoot);
    ASSERT_NE(leafCopy, nullptr);
    EXPECT_EQ(leafCopy->kind, kTreeNodeLeaf);
    EXPECT_EQ(leafCopy->codeWord, kJoinInner);
    EXPECT_EQ(leafCopy->leafValue, nullptr);
    DestroyRecord(leafCopy);

    QueryTreeNode* innerCopy = CopyRecord(emptyLeft);
    ASSERT_NE(innerCopy, nullptr);
    // The empty child is dropped and not copied as an empty node, while its sibling on the right
    // is kept and shares the host's table.
    EXPECT_EQ(innerCopy->left, nullptr);
    ASSERT_NE(innerCopy->right, nullptr);
    EXPECT_EQ(innerCopy->right->leafValue, &table);
    DestroyRecord(innerCopy);

    // The cast picks the overload, as a bare nullptr would not say which node type is meant.
    // Copying no source must give the same fresh, empty record as NewRecord does.
    for (QueryTreeNode* copy :
         {CopyRecord(static_cast<const QueryTreeNode*>(nullptr)), NewRecord<QueryTreeNode>()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->size, 56u);
        EXPECT_EQ(copy->kind, kTreeNodeEmpty);
        EXPECT_EQ(copy->codeWord, 0u);
        DestroyRecord(copy);
    }
    ExprTreeNode* condition = CopyRecord(static_cast<const ExprTreeNode*>(nullptr));
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->size, 56u);
    EXPECT_EQ(condition->kind, kTreeNodeEmpty);
    // A fresh condition node starts from its own default code word, where the link node above
    // starts from 0.
    EXPECT_EQ(condition->codeWord, kExprDefaultCodeWord);
    DestroyRecord(condition);
}

// A condition whose leaves all hold a field or a constant: a side whose value could not be
// copied is left out instead of holding a value that is not the host's.
bool leavesHoldTheirValues(const ExprTreeNode* node) {
    // A missing side passes, since leaving a side out is the permitted result of a failed copy.
    // What fails is a leaf that is there but has no value, or one whose value is neither a field
    // nor a constant.
    if (node == nullptr) return true;
    if (node->kind == kTreeNodeLeaf)
        return node->leafValue != nullptr &&
               (node->leafValue->kind == kValueField || node->leafValue->kind == kValueScalar);
    return leavesHoldTheirValues(node->left) && leavesHoldTheirValues(node->right);
}

// A link's leaf needs no look at the kind of its value: the table is shared and not allocated, so
// the pointer is either set or not. Conditions go through the stricter check above.
bool linksHoldTheirValues(const QueryTreeNode* node) {
    if (node == nullptr) return true;
    if (node->kind == kTreeNodeLeaf) return node->leafValue != nullptr;
    return leavesHoldTheirValues(node->condition) && linksHoldTheirValues(node->left) &&
           linksHoldTheirValues(node->right);
}

TEST_F(TreeCopy, ACopyMissingAnyOfItsBlocksHoldsNoHalfLeafAndIsDestroyedWhole) {
    HostLinks host;
    QueryTreeNode* whole = CopyRecord(host.root);
    // The count is taken while the complete copy is alive and the host's records do not count, so
    // it is the number of blocks one whole copy needs.
    const int64_t blocksOfWholeCopy = blocksLeft();
    DestroyRecord(whole);
    // Makes sure that the loop below has many failure points to try. Five link nodes, ten
    // condition nodes and six copied leaf values come to 21 at one block each, before any field,
    // name or number behind a value.
    ASSERT_GT(blocksOfWholeCopy, 20);

    // Each round lets one more allocation through than the last, so the first failure moves across
    // the whole copy. The loop stops before the full count, because with that many allowed nothing
    // would fail.
    for (int64_t allowed = 0; allowed < blocksOfWholeCopy; ++allowed) {
        SCOPED_TRACE(allowed);
        hostmemory::test::failAllocationsAfter(static_cast<uint32_t>(allowed));
        QueryTreeNode* copy = CopyRecord(host.root);
        hostmemory::test::allowAllAllocations();
        // A bound and not an equality: the copy may give back blocks of a side it could not
        // finish, but it cannot hold more than it was allowed to take.
        EXPECT_LE(blocksLeft(), allowed);
        EXPECT_TRUE(linksHoldTheirValues(copy));
        DestroyRecord(copy);
        // Checked in each round, so a block lost at one failure point is reported under that
        // number and does not spoil the count of the next round.
        EXPECT_EQ(blocksLeft(), 0);
    }
}

TEST_F(TreeCopy, DestructionFreesTheTextArraysTheHostSet) {
    QueryTreeNode* link = NewRecord<QueryTreeNode>();
    // A leaf may be attached without a value. The call is used here to turn the new link into an
    // inner node with a child that can carry texts of its own.
    ASSERT_EQ(link->attachLeftLeaf(nullptr), kDbOk);
    link->condition = NewRecord<ExprTreeNode>();
    ASSERT_EQ(link->condition->attachRightLeaf(NewPropertyValue(kDbTypeInt32)), kDbOk);
    // Each call gives a new block. The four nodes must not share one, since destroying the tree
    // frees the array of each node separately.
    auto newTexts = [] { return static_cast<char16_t**>(hostAlloc(2 * sizeof(char16_t*))); };
    link->texts = newTexts();
    link->left->texts = newTexts();
    link->condition->texts = newTexts();
    link->condition->right->texts = newTexts();
    DestroyRecord(link);
}

}  // namespace
