// TreeNodeTest.cpp - single nodes of link and condition trees: leaves attached to empty and inner
// nodes only, the classes of a node's children and the faults of classifying them, the values of
// a condition's leaves and the right child of a link.
#include <gtest/gtest.h>

#include <cstdint>

#include "HostRecordTesting.h"
#include "HostRecords.h"
#include "TreeNodeTesting.h"

namespace {

using hostrecords::HostRecordTest;
using treetesting::HostTree;

// What differs between the two node types where a test treats them alike.
template <typename Node>
struct TreeTraits;

template <>
struct TreeTraits<QueryTreeNode> {
    // The code a refused attach answers, which differs between the two node types while the rule
    // behind it is the same.
    static constexpr DbError kFault = kDbQueryTreeFault;
    // A value of the host's query: the tree never frees it.
    static void* newValue() {
        // Static, so the table outlives any tree that points at it. Each call answers the same
        // address.
        static TableInfo hostTable;
        return &hostTable;
    }
    // Nothing to free, as the value is a static object and not a host block.
    static void releaseUnattached(void*) {}
};

template <>
struct TreeTraits<ExprTreeNode> {
    static constexpr DbError kFault = kDbExpressionTreeFault;
    // The leaf owns its value.
    static PropertyValue* newValue() { return NewPropertyValue(kDbTypeInt32); }
    // A refused or failed attach does not take the value over, so the caller still owns it and has
    // to destroy it.
    static void releaseUnattached(PropertyValue* value) { DestroyRecord(value); }
};

template <typename Node>
class TreeNodeAttach : public HostRecordTest {};
using NodeTypes = ::testing::Types<QueryTreeNode, ExprTreeNode>;
// Runs each TYPED_TEST of the suite once per node type, with TypeParam standing for the type.
TYPED_TEST_SUITE(TreeNodeAttach, NodeTypes);

// One side of a node: how a leaf is attached there and where it hangs.
template <typename Node>
struct Side {
    const char* name;
    // The parameter type is taken from the node's leafValue, so the same declaration fits both
    // node types although their leaves hold different kinds of pointers.
    DbError (Node::*attach)(decltype(Node::leafValue));
    // A pointer to the left or right member, read as node->*slot, so that one test body can check
    // either side.
    Node* Node::*slot;
};

// A variable template: each node type gets its own table of the two sides, both of which the tests
// below go through.
template <typename Node>
const Side<Node> kSides[] = {{"left", &Node::attachLeftLeaf, &Node::left},
                             {"right", &Node::attachRightLeaf, &Node::right}};

TYPED_TEST(TreeNodeAttach, ALeafHangsUnderAnEmptyOrInnerNodeThatIsInnerFromThen) {
    using Traits = TreeTraits<TypeParam>;
    for (const auto& side : kSides<TypeParam>) {
        SCOPED_TRACE(side.name);
        // A new node for each side, because the first attach already changes the kind from empty
        // to inner.
        TypeParam* node = NewRecord<TypeParam>();
        ASSERT_EQ(node->kind, kTreeNodeEmpty);
        auto* value = Traits::newValue();
        ASSERT_EQ((node->*side.attach)(value), kDbOk);
        EXPECT_EQ(node->kind, kTreeNodeInner);
        const TypeParam* leaf = node->*side.slot;
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->kind, kTreeNodeLeaf);
        EXPECT_EQ(leaf->parent, node);
        EXPECT_EQ(leaf->leafValue, value);
        EXPECT_EQ(leaf->size, 56u);

        // The slot is taken now: the node stays inner and keeps its leaf.
        auto* second = Traits::newValue();
        // The node is inner and would accept a leaf on its other side; what refuses this one is
        // the occupied slot.
        EXPECT_EQ((node->*side.attach)(second), Traits::kFault);
        Traits::releaseUnattached(second);
        EXPECT_EQ(node->kind, kTreeNodeInner);
        EXPECT_EQ(node->*side.slot, leaf);
        EXPECT_EQ(leaf->leafValue, value);

        // A leaf takes no children.
        TypeParam* grandchild = node->*side.slot;
        auto* third = Traits::newValue();
        EXPECT_EQ((grandchild->*side.attach)(third), Traits::kFault);
        Traits::releaseUnattached(third);
        EXPECT_EQ(grandchild->kind, kTreeNodeLeaf);
        EXPECT_EQ(grandchild->*side.slot, nullptr);
        // Destroying the root also takes the attached leaf with it, and in a condition the value
        // that the leaf owns.
        DestroyRecord(node);
    }
}

TYPED_TEST(TreeNodeAttach, ALeafThatCannotBeAllocatedLeavesTheNodeInnerAndTheSlotFree) {
    using Traits = TreeTraits<TypeParam>;
    for (const auto& side : kSides<TypeParam>) {
        SCOPED_TRACE(side.name);
        TypeParam* node = NewRecord<TypeParam>();
        // The value is made before allocations are cut off, since for a condition it is a host
        // block too. The allocation that fails is then the leaf node's.
        auto* value = Traits::newValue();
        hostmemory::test::failAllocationsAfter(0);
        EXPECT_EQ((node->*side.attach)(value), kDbOutOfMemory);
        hostmemory::test::allowAllAllocations();
        // The node turns inner before its leaf exists and is not turned back on failure. Callers
        // must therefore expect an inner node without children after kDbOutOfMemory.
        EXPECT_EQ(node->kind, kTreeNodeInner);
        EXPECT_EQ(node->*side.slot, nullptr);
        Traits::releaseUnattached(value);
        DestroyRecord(node);
    }
}

// A child of a node of kind `nodeKind`, put on either side in turn, and what classifying it
// answers.
template <typename Class>
struct ClassCase {
    const char* child;
    uint32_t nodeKind;
    uint32_t childKind;  // kNoChild: the side is null
    // Used by condition leaves; the link cases leave it null because a link child is classified by
    // its kind alone.
    const PropertyValue* leafValue;
    DbError code;
    Class childClass;
};

// Lies outside the kinds the cases use, so it can mark a missing child in the same column.
constexpr uint32_t kNoChild = 0xFFFFFFFFu;

template <typename Node, typename Class>
void expectClasses(const ClassCase<Class>& c) {
    // Index 0 classifies the left child and index 1 the right one, matching the order of the loop
    // below.
    DbError (Node::*const classify[])(Class&)
        const = {&Node::classifyLeftChild, &Node::classifyRightChild};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "left" : "right");
        // Both nodes live on the stack and are new for each side, so the other side stays null and
        // nothing here is handed to DestroyRecord.
        Node node;
        node.kind = c.nodeKind;
        Node child;
        child.kind = c.childKind;
        // The node's member is not const while the cases are. The cast serves the assignment; the
        // test itself writes nothing through the pointer.
        child.leafValue = const_cast<PropertyValue*>(c.leafValue);
        (side == 0 ? node.left : node.right) = c.childKind == kNoChild ? nullptr : &child;
        Class childClass{};
        EXPECT_EQ((node.*classify[side])(childClass), c.code);
        // The class is compared after a fault too, since the cases also fix what the caller's
        // variable holds then.
        EXPECT_EQ(childClass, c.childClass);
    }
}

TEST(LinkChildClass, IsTheKindOfAnInnerOrLeafChild) {
    using Case = ClassCase<QueryChildClass>;
    // A missing child is a regular answer, an empty one is a fault. The parent's kind counts as
    // well: the same missing child gives kDbOk under an inner node and kDbQueryTreeFault under an
    // empty one.
    const Case cases[] = {
        {"inner", kTreeNodeInner, kTreeNodeInner, nullptr, kDbOk, kQueryChildInner},
        {"leaf", kTreeNodeInner, kTreeNodeLeaf, nullptr, kDbOk, kQueryChildLeaf},
        {"none", kTreeNodeInner, kNoChild, nullptr, kDbOk, kQueryChildNone},
        {"empty", kTreeNodeInner, kTreeNodeEmpty, nullptr, kDbQueryTreeFault,
         kQueryChildUnclassified},
        {"of no kind", kTreeNodeInner, 9, nullptr, kDbQueryTreeFault, kQueryChildUnclassified},
        {"under a leaf", kTreeNodeLeaf, kTreeNodeInner, nullptr, kDbQueryTreeFault,
         kQueryChildUnclassified},
        {"under an empty node", kTreeNodeEmpty, kNoChild, nullptr, kDbQueryTreeFault,
         kQueryChildUnclassified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        expectClasses<QueryTreeNode>(c);
    }
}

TEST(ConditionChildClass, TellsFieldsFromConstants) {
    // All five values have null data, so the answers can rest on the value's kind alone.
    const PropertyValue field{sizeof(PropertyValue), kValueField, kDbTypeNone, nullptr};
    const PropertyValue constant{sizeof(PropertyValue), kValueScalar, kDbTypeInt32, nullptr};
    const PropertyValue range{sizeof(PropertyValue), kValueRange, kDbTypeInt32, nullptr};
    const PropertyValue parameter{sizeof(PropertyValue), kValueParameter, kDbTypeNone, nullptr};
    const PropertyValue empty{sizeof(PropertyValue), kValueEmpty, kDbTypeNone, nullptr};
    using Case = ClassCase<ExprChildClass>;
    // Two faults are kept apart: a leaf with no value, or with one that is neither field nor
    // constant, is a leaf fault, while a wrong parent or an unknown child kind is a tree fault.
    // Unlike in a link tree, an empty child is no fault. Its class is the one the faults leave
    // behind too, so a caller has to look at the code first.
    const Case cases[] = {
        {"inner", kTreeNodeInner, kTreeNodeInner, nullptr, kDbOk, kExprChildInner},
        {"field leaf", kTreeNodeInner, kTreeNodeLeaf, &field, kDbOk, kExprChildField},
        {"constant leaf", kTreeNodeInner, kTreeNodeLeaf, &constant, kDbOk, kExprChildConstant},
        {"none", kTreeNodeInner, kNoChild, nullptr, kDbOk, kExprChildNone},
        {"empty", kTreeNodeInner, kTreeNodeEmpty, nullptr, kDbOk, kExprChildEmpty},
        {"range leaf", kTreeNodeInner, kTreeNodeLeaf, &range, kDbExpressionLeafFault,
         kExprChildEmpty},
        {"parameter leaf", kTreeNodeInner, kTreeNodeLeaf, &parameter, kDbExpressionLeafFault,
         kExprChildEmpty},
        {"leaf of an empty value", kTreeNodeInner, kTreeNodeLeaf, &empty, kDbExpressionLeafFault,
         kExprChildEmpty},
        {"leaf without a value", kTreeNodeInner, kTreeNodeLeaf, nullptr, kDbExpressionLeafFault,
         kExprChildEmpty},
        {"of no kind", kTreeNodeInner, 9, nullptr, kDbExpressionTreeFault, kExprChildEmpty},
        {"under a leaf", kTreeNodeLeaf, kTreeNodeLeaf, &field, kDbExpressionTreeFault,
         kExprChildEmpty},
        {"under an empty node", kTreeNodeEmpty, kNoChild, nullptr, kDbExpressionTreeFault,
         kExprChildEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        expectClasses<ExprTreeNode>(c);
    }
}

TEST(ConditionLeafValues, AreThoseOfLeafChildrenOfAnInnerNode) {
    PropertyValue leftValue{sizeof(PropertyValue), kValueField, kDbTypeNone, nullptr};
    HostTree<ExprTreeNode> tree;
    ExprTreeNode* comparison = tree.inner(1, tree.leaf(&leftValue), nullptr);
    // Starts out non-null, so that the null expected for the absent right child must have been
    // written by the call.
    PropertyValue* value = &leftValue;
    EXPECT_EQ(comparison->getLeftLeafValue(value), kDbOk);
    EXPECT_EQ(value, &leftValue);
    EXPECT_EQ(comparison->getRightLeafValue(value), kDbOk);
    EXPECT_EQ(value, nullptr) << "an absent child has no value";

    ExprTreeNode* combination = tree.inner(2, comparison, tree.empty());
    // Set again for the same reason: on a fault the call has to clear the caller's pointer, not
    // leave the old value in it.
    value = &leftValue;
    EXPECT_EQ(combination->getLeftLeafValue(value), kDbExpressionTreeFault) << "an inner child";
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(combination->getRightLeafValue(value), kDbExpressionTreeFault) << "an empty child";

    ExprTreeNode* leaf = comparison->left;
    EXPECT_EQ(leaf->getLeftLeafValue(value), kDbExpressionTreeFault) << "a leaf has no children";
    // The parent's kind decides here: an empty node has no right child either, yet the answer is a
    // fault and not the kDbOk that the inner node gave for its absent child.
    EXPECT_EQ(tree.empty()->getRightLeafValue(value), kDbExpressionTreeFault);
}

TEST(LinkRightChild, IsAskedOfAnInnerNodeOnly) {
    HostTree<QueryTreeNode> tree;
    QueryTreeNode* right = tree.leaf();
    QueryTreeNode* link = tree.inner(1, tree.leaf(), right);
    QueryTreeNode* child = nullptr;
    EXPECT_EQ(link->getRightChild(child), kDbOk);
    EXPECT_EQ(child, right);
    for (QueryTreeNode* notInner : {right, tree.empty()}) {
        // Preset to a real node, so the null below shows that a refused call clears the answer.
        child = link;
        EXPECT_EQ(notInner->getRightChild(child), kDbQueryTreeFault);
        EXPECT_EQ(child, nullptr);
    }
}

}  // namespace
