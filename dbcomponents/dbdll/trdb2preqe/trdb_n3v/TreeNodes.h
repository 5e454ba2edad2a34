// TreeNodes.h - what link and condition tree nodes share, written once over either node type:
// leaf attach, the copy of an inner child, destruction, the visited flags and the walk's restart
// and stop.
#pragma once

#include <cstdint>

#include "HostRecords.h"

namespace treenodes {

template <typename Node>
bool isInner(const Node* node) {
    return node != nullptr && node->kind == kTreeNodeInner;
}

template <typename Node>
bool isUnvisitedInner(const Node* node) {
    return isInner(node) && node->visited == 0;
}

// Hangs a new leaf holding `value` in `slot`, one of the child slots of `node`; `fault` is the
// tree's code for a leaf node or a taken slot. The node is inner from here on, whether the slot
// was free or not.
template <typename Node, typename Value>
DbError attachLeaf(Node& node, Node*& slot, Value* value, DbError fault) {
    if (node.kind == kTreeNodeLeaf) return fault;
    node.kind = kTreeNodeInner;
    if (slot != nullptr) return fault;
    Node* leaf = NewRecord<Node>();
    if (leaf == nullptr) return kDbOutOfMemory;
    leaf->parent = &node;
    leaf->kind = kTreeNodeLeaf;
    leaf->leafValue = value;
    slot = leaf;
    return kDbOk;
}

// A deep copy of the inner `child` in `slot` of `copy`; when it cannot be allocated, the side
// stays empty.
template <typename Node>
void copyInnerChild(Node& copy, Node*& slot, const Node* child) {
    slot = CopyRecord(child);
    if (slot != nullptr) slot->parent = &copy;
}

// Destroys both subtrees, then what the node owns (`destroyOwned`), then its text array and the
// node. The array's length is recorded nowhere, so only the array itself is freed.
template <typename Node, typename DestroyOwned>
void destroyNode(Node* node, DestroyOwned destroyOwned) {
    if (node == nullptr) return;
    DestroyRecord(node->left);
    DestroyRecord(node->right);
    destroyOwned(*node);
    hostFree(node->texts);
    hostFree(node);
}

template <typename Node>
void clearVisitedFlag(Node& node, uint32_t selector) {
    if (selector == kResetSecondVisitedFlag)
        node.secondVisited = 0;
    else
        node.visited = 0;
}

// The reset of every inner child and what lies below it; what a child answers is not passed up.
template <typename Node>
void resetInnerChildren(Node& node, uint32_t selector) {
    if (isInner(node.left)) node.left->resetVisitedFlags(selector);
    if (isInner(node.right)) node.right->resetVisitedFlags(selector);
}

// First node: the root and the inner nodes below it unvisited, then the first step of the walk.
template <typename Node>
DbError restartWalk(Node& root, Node*& node) {
    root.visited = 0;
    resetInnerChildren(root, kResetWalkVisitedFlag);
    return root.nextNode(node);
}

// Where a step of the walk stops: the node is marked visited and given.
template <typename Node>
DbError giveNode(Node* current, Node*& node) {
    current->visited = 1;
    node = current;
    return kDbOk;
}

}  // namespace treenodes
