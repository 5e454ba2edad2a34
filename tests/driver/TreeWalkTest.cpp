// TreeWalkTest.cpp - the walks of link and condition trees: inner nodes in post-order, left
// subtree first, then 500 until the walk restarts; the faults a link tree reports and a condition
// tree passes over; and the resets of the visited flags.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DbInterface.h"
#include "TreeNodeTesting.h"

namespace {

using treetesting::HostTree;
using treetesting::Walk;
using treetesting::walkOf;

template <typename Node>
class TreeWalk : public ::testing::Test {};
using NodeTypes = ::testing::Types<QueryTreeNode, ExprTreeNode>;
// Both node types go through the same walk tests, as they share the order for well-formed trees;
// their differences on faulty trees are tested separately below.
TYPED_TEST_SUITE(TreeWalk, NodeTypes);

// A tree and the order in which its inner nodes (named by their code words) are given.
template <typename Node>
struct WalkCase {
    const char* shape;
    // Builds into a tree the caller owns. The returned root and all nodes below it live in that
    // tree and are valid no longer than it is.
    Node* (*build)(HostTree<Node>& tree);
    std::vector<uint32_t> order;
};

// The inner nodes are numbered in the order the walk should give them, so each expected list
// simply counts up from 1. Leaves are created without a value or a number, as the walk does not
// give them.
template <typename Node>
std::vector<WalkCase<Node>> wellFormedTrees() {
    using Tree = HostTree<Node>;
    return {
        {"root over two leaves", [](Tree& t) { return t.inner(1, t.leaf(), t.leaf()); }, {1}},
        {"left child inner",
         [](Tree& t) { return t.inner(2, t.inner(1, t.leaf(), t.leaf()), t.leaf()); },
         {1, 2}},
        {"both children inner",
         [](Tree& t) {
             return t.inner(3, t.inner(1, t.leaf(), t.leaf()), t.inner(2, t.leaf(), t.leaf()));
         },
         {1, 2, 3}},
        {"right-deep chain",
         [](Tree& t) {
             // The root's left side is a leaf, so nothing is given there; the walk goes down the
             // right side and gives the deepest node first: 1, 2, 3.
             return t.inner(3, t.leaf(), t.inner(2, t.leaf(), t.inner(1, t.leaf(), t.leaf())));
         },
         {1, 2, 3}},
        {"no right children",
         [](Tree& t) { return t.inner(2, t.inner(1, t.leaf(), nullptr), nullptr); },
         {1, 2}},
        {"three levels",
         [](Tree& t) {
             Node* left =
                 t.inner(3, t.inner(1, t.leaf(), t.leaf()), t.inner(2, t.leaf(), t.leaf()));
             Node* right = t.inner(5, t.inner(4, t.leaf(), t.leaf()), t.leaf());
             // Node 3 stands over 1 and 2, node 5 over 4. The left subtree gives 1, 2, 3, the
             // right one 4, 5, and the root comes last as 6.
             return t.inner(6, left, right);
         },
         {1, 2, 3, 4, 5, 6}},
    };
}

using NodeBytes = std::array<unsigned char, 56>;

// Every node's bytes but the walk's visited flag.
template <typename Node>
std::vector<NodeBytes> bytesBesideTheVisitedFlag(const HostTree<Node>& tree) {
    std::vector<NodeBytes> all;
    // nodes() is not a const method, hence the cast; the loop only reads.
    for (const Node& node : const_cast<HostTree<Node>&>(tree).nodes()) {
        NodeBytes bytes;
        std::memcpy(bytes.data(), &node, sizeof node);
        // Blanking this one member hides the change the walk is allowed to make. The other flag,
        // secondVisited, stays in the comparison.
        std::memset(bytes.data() + offsetof(Node, visited), 0, sizeof node.visited);
        all.push_back(bytes);
    }
    return all;
}

TYPED_TEST(TreeWalk, GivesTheInnerNodesInPostOrderAndWritesOnlyTheirVisitedFlags) {
    for (const auto& c : wellFormedTrees<TypeParam>()) {
        SCOPED_TRACE(c.shape);
        HostTree<TypeParam> tree;
        TypeParam* root = c.build(tree);
        const auto before = bytesBesideTheVisitedFlag(tree);
        const Walk walk = walkOf(*root);
        EXPECT_EQ(walk.ids, c.order);
        EXPECT_EQ(walk.end, kDbNoMoreRecords);
        // The bytes are compared after a complete walk, so a changed link, kind, code word or
        // second flag in any node, leaves included, would show up.
        EXPECT_EQ(bytesBesideTheVisitedFlag(tree), before);
    }
}

TYPED_TEST(TreeWalk, AnswersNoMoreUntilFirstNodeRestartsIt) {
    HostTree<TypeParam> tree;
    // The last shape is the three-level one with six inner nodes, big enough to stop half way
    // through.
    TypeParam* root = wellFormedTrees<TypeParam>().back().build(tree);
    ASSERT_EQ(walkOf(*root).end, kDbNoMoreRecords);
    for (int call = 0; call < 3; ++call) {
        // Preset to the root, so the null below must come from the call. Repeating it shows that
        // asking past the end does not start the walk over.
        TypeParam* node = root;
        EXPECT_EQ(root->nextNode(node), kDbNoMoreRecords) << call;
        EXPECT_EQ(node, nullptr);
    }

    // A walk cut off half way restarts from its first node too.
    TypeParam* node = nullptr;
    ASSERT_EQ(root->firstNode(node), kDbOk);
    ASSERT_EQ(root->nextNode(node), kDbOk);
    ASSERT_EQ(root->nextNode(node), kDbOk);
    // The first call gave 1 and the two after it gave 2 and 3, so the left subtree is marked
    // visited while 4, 5 and 6 are still to come.
    EXPECT_EQ(node->codeWord, 3u);
    // walkOf begins with firstNode, which has to clear the marks of the abandoned walk; otherwise
    // 1, 2 and 3 would be missing from the list.
    EXPECT_EQ(walkOf(*root).ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

// Trees a host could get wrong, and what each walk gives before it ends with `end`.
template <typename Node>
struct FaultCase {
    const char* shape;
    Node* (*build)(HostTree<Node>& tree);
    // The nodes given before the end, empty when firstNode itself already answers the fault.
    std::vector<uint32_t> order;
    DbError end;
};

// Takes the array by reference so that its length is deduced and the loop cannot run past the
// cases.
template <typename Node, size_t count>
void expectWalks(const FaultCase<Node> (&cases)[count]) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        HostTree<Node> tree;
        const Walk walk = walkOf(*c.build(tree));
        EXPECT_EQ(walk.ids, c.order);
        EXPECT_EQ(walk.end, c.end);
    }
}

using LinkTree = HostTree<QueryTreeNode>;
using QueryFault = FaultCase<QueryTreeNode>;

TEST(LinkTreeWalk, ReportsEveryFaultOfTheTree) {
    // A missing left child and an empty one answer different codes, kDbFailed and
    // kDbQueryTreeFault. Faults surface when the walk gets to them, not in a check beforehand.
    const QueryFault cases[] = {
        {"empty root", [](LinkTree& t) { return t.empty(); }, {}, kDbQueryTreeFault},
        {"leaf root", [](LinkTree& t) { return t.leaf(); }, {}, kDbQueryTreeFault},
        {"no left child", [](LinkTree& t) { return t.inner(1, nullptr, t.leaf()); }, {}, kDbFailed},
        {"empty left child",
         [](LinkTree& t) { return t.inner(1, t.empty(), t.leaf()); },
         {},
         kDbQueryTreeFault},
        {"empty right child",
         [](LinkTree& t) { return t.inner(1, t.leaf(), t.empty()); },
         {},
         kDbQueryTreeFault},
        {"right child of no kind",
         [](LinkTree& t) { return t.inner(1, t.leaf(), t.ofKind(7)); },
         {},
         kDbQueryTreeFault},
        {"no left child below",
         [](LinkTree& t) { return t.inner(2, t.inner(1, nullptr, t.leaf()), t.leaf()); },
         {},
         kDbFailed},
        {"empty right child of a later link",
         [](LinkTree& t) {
             // Node 1 is sound and is given first. The walk then enters node 2, meets its empty
             // right child and ends with the fault, so neither 2 nor 3 is given.
             return t.inner(3, t.inner(1, t.leaf(), t.leaf()), t.inner(2, t.leaf(), t.empty()));
         },
         {1},
         kDbQueryTreeFault},
    };
    expectWalks(cases);
}

using ConditionTree = HostTree<ExprTreeNode>;
using ExprFault = FaultCase<ExprTreeNode>;

// A side with nothing to visit is passed over: the walk answers only nodes and 500.
TEST(ConditionTreeWalk, PassesOverWhatItCannotVisit) {
    // Static, so the lambda below can name it without a capture and still convert to the function
    // pointer in the table.
    static PropertyValue range{sizeof(PropertyValue), kValueRange, kDbTypeInt32, nullptr};
    // The root is given even when it is empty or a leaf, with the default code word that such a
    // node carries. Below the root, a child that is missing, empty, of no kind or not classifiable
    // is skipped, and its parent is still given: with the child of kind 7 the walk answers 1, then
    // 2.
    const ExprFault cases[] = {
        {"empty root",
         [](ConditionTree& t) { return t.empty(); },
         {kExprDefaultCodeWord},
         kDbNoMoreRecords},
        {"leaf root",
         [](ConditionTree& t) { return t.leaf(); },
         {kExprDefaultCodeWord},
         kDbNoMoreRecords},
        {"no left child",
         [](ConditionTree& t) { return t.inner(1, nullptr, t.leaf()); },
         {1},
         kDbNoMoreRecords},
        {"empty children",
         [](ConditionTree& t) { return t.inner(1, t.empty(), t.empty()); },
         {1},
         kDbNoMoreRecords},
        {"child of no kind",
         [](ConditionTree& t) { return t.inner(2, t.ofKind(7), t.inner(1, t.leaf(), t.leaf())); },
         {1, 2},
         kDbNoMoreRecords},
        {"leaf that does not classify",
         [](ConditionTree& t) {
             // The range leaf is a fault when it is classified directly, but here the walk goes
             // past it and still gives 2.
             return t.inner(2, t.inner(1, t.leaf(), t.leaf()), t.leaf(&range));
         },
         {1, 2},
         kDbNoMoreRecords},
    };
    expectWalks(cases);
}

// The flags of a tree, inner nodes and the leaf and empty node below them, after every flag of
// every node was set.
template <typename Node>
struct FlaggedTree {
    // Inner nodes 1, 2 and 4 lie below root 3, with leaves, an empty node and a missing child
    // among them, so a reset has to reach both sides and several depths.
    FlaggedTree() {
        lowerLeaf = tree.leaf();
        lower = tree.inner(1, lowerLeaf, tree.leaf());
        emptySide = tree.empty();
        middle = tree.inner(2, lower, emptySide);
        root = tree.inner(3, middle, tree.inner(4, tree.leaf(), nullptr));
        // Both flags are set on all eight nodes, so whatever the reset clears stands out against
        // the ones it leaves.
        for (Node& node : tree.nodes()) {
            node.secondVisited = 1;
            node.visited = 1;
        }
    }
    HostTree<Node> tree;
    // These point into the tree member, so a FlaggedTree is used where it was built and not
    // copied.
    Node *lowerLeaf, *lower, *emptySide, *middle, *root;
};

TYPED_TEST(TreeWalk, AResetClearsTheSelectedFlagOfEveryInnerNodeBelow) {
    struct SelectorCase {
        uint32_t selector;
        uint32_t secondVisited;  // of the inner nodes after the reset
        uint16_t visited;
    };
    // The unknown selector 7 acts like the one for the walk's flag: it clears visited and leaves
    // secondVisited at 1.
    const SelectorCase cases[] = {
        {kResetSecondVisitedFlag, 0, 1}, {kResetWalkVisitedFlag, 1, 0}, {7, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        FlaggedTree<TypeParam> flagged;
        ASSERT_EQ(flagged.root->resetVisitedFlags(c.selector), kDbOk);
        for (const TypeParam& node : flagged.tree.nodes()) {
            // Leaves and the empty node keep both flags at 1, whatever the selector is.
            const bool inner = node.kind == kTreeNodeInner;
            EXPECT_EQ(node.secondVisited, inner ? c.secondVisited : 1u) << "node " << node.codeWord;
            EXPECT_EQ(node.visited, inner ? c.visited : 1) << "node " << node.codeWord;
        }
    }
}

// Only a link tree's reset has a fault to answer; a condition node that is not inner still has
// its own flag cleared.
TEST(VisitedFlagReset, ANodeThatIsNotInnerIsALinkTreeFault) {
    // Both constants are converted to uint32_t, so the braced list has one element type for the
    // loop to deduce.
    for (uint32_t kind : {uint32_t{kTreeNodeLeaf}, uint32_t{kTreeNodeEmpty}}) {
        SCOPED_TRACE(kind);
        QueryTreeNode link;
        link.kind = kind;
        link.visited = 1;
        EXPECT_EQ(link.resetVisitedFlags(kResetWalkVisitedFlag), kDbQueryTreeFault);
        // The refused reset changes nothing: the flag still has the value set above.
        EXPECT_EQ(link.visited, 1);

        ExprTreeNode comparison;
        comparison.kind = kind;
        comparison.visited = 1;
        EXPECT_EQ(comparison.resetVisitedFlags(kResetWalkVisitedFlag), kDbOk);
        // Here the node is the one the reset is called on. A leaf or empty node below an inner
        // node keeps its flag, as the test before this one shows.
        EXPECT_EQ(comparison.visited, 0);
    }
}

}  // namespace
