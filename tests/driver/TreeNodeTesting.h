// TreeNodeTesting.h - link and condition trees as a host builds them: nodes the test owns, named
// by their code words, and the walk of a tree written out as the code words it gives.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "DbInterface.h"

namespace treetesting {

// Nodes of one tree, at addresses that stay put while the tree grows.
template <typename Node>
class HostTree {
  public:
    using Value = decltype(Node::leafValue);

    Node* leaf(Value value = nullptr) {
        Node& node = add(kTreeNodeLeaf);
        node.leafValue = value;
        return &node;
    }
    Node* empty() { return &add(kTreeNodeEmpty); }
    Node* ofKind(uint32_t kind) { return &add(kind); }
    // An inner node named `id` (its code word) over two children, which may be null.
    Node* inner(uint32_t id, Node* left, Node* right) {
        Node& node = add(kTreeNodeInner);
        node.codeWord = id;
        node.left = left;
        node.right = right;
        if (left != nullptr) left->parent = &node;
        if (right != nullptr) right->parent = &node;
        return &node;
    }

    std::deque<Node>& nodes() { return nodes_; }

  private:
    Node& add(uint32_t kind) {
        Node& node = nodes_.emplace_back();
        node.kind = kind;
        return node;
    }

    std::deque<Node> nodes_;
};

// What a walk gave: the code words of the nodes in order, and the code that ended it.
inline constexpr uint32_t kNoNode = 0xFFFFFFFFu;  // a step that answered 0 without a node

struct Walk {
    std::vector<uint32_t> ids;
    DbError end = kDbOk;
};

// First node, then next node until the walk answers anything but 0; a walk that never ends
// stops after more steps than any tree here has nodes.
template <typename Node>
Walk walkOf(Node& root) {
    constexpr size_t kMostSteps = 64;
    Walk walk;
    Node* node = nullptr;
    DbError code = root.firstNode(node);
    while (code == kDbOk && walk.ids.size() < kMostSteps) {
        walk.ids.push_back(node != nullptr ? node->codeWord : kNoNode);
        code = root.nextNode(node);
    }
    walk.end = code;
    return walk;
}

}  // namespace treetesting
