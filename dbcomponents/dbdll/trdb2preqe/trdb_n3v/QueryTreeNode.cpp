// QueryTreeNode.cpp - a query's link tree: links as inner nodes, each with its condition, over
// leaves that hold values of the host's query; copied with the query, walked link by link.
#include "TreeNodes.h"

namespace {

DbError classifyChild(const QueryTreeNode& node, const QueryTreeNode* child,
                      QueryChildClass& childClass) {
    childClass = kQueryChildUnclassified;
    if (node.kind != kTreeNodeInner) return kDbQueryTreeFault;
    if (child == nullptr) {
        childClass = kQueryChildNone;
        return kDbOk;
    }
    if (child->kind == kTreeNodeInner)
        childClass = kQueryChildInner;
    else if (child->kind == kTreeNodeLeaf)
        childClass = kQueryChildLeaf;
    else
        return kDbQueryTreeFault;
    return kDbOk;
}

// One side of an inner source node into `slot` of `copy`: a leaf shares the host's value, an
// inner child is copied whole, anything else is left out. A leaf that cannot be allocated leaves
// its side out too.
void copyChild(QueryTreeNode& copy, QueryTreeNode*& slot, const QueryTreeNode* child) {
    if (child == nullptr) return;
    if (child->kind == kTreeNodeLeaf)
        treenodes::attachLeaf(copy, slot, child->leafValue, kDbQueryTreeFault);
    else if (child->kind == kTreeNodeInner)
        treenodes::copyInnerChild(copy, slot, child);
}

}  // namespace

DbError QueryTreeNode::attachLeftLeaf(void* value) {
    return treenodes::attachLeaf(*this, left, value, kDbQueryTreeFault);
}

DbError QueryTreeNode::attachRightLeaf(void* value) {
    return treenodes::attachLeaf(*this, right, value, kDbQueryTreeFault);
}

DbError QueryTreeNode::resetVisitedFlags(uint32_t selector) {
    if (kind != kTreeNodeInner) return kDbQueryTreeFault;
    treenodes::clearVisitedFlag(*this, selector);
    treenodes::resetInnerChildren(*this, selector);
    return kDbOk;
}

DbError QueryTreeNode::firstNode(QueryTreeNode*& node) {
    return treenodes::restartWalk(*this, node);
}

// From the root down to the first link whose subtrees have all been given: post-order, left
// subtree first. Every link has a left side; its right side may be missing.
DbError QueryTreeNode::nextNode(QueryTreeNode*& node) {
    node = nullptr;
    if (visited != 0) return kDbNoMoreRecords;
    QueryTreeNode* current = this;
    for (;;) {
        if (current->kind != kTreeNodeInner) return kDbQueryTreeFault;
        if (current->left == nullptr) return kDbFailed;  // a link without its first side
        QueryChildClass leftClass;
        if (current->classifyLeftChild(leftClass) != kDbOk) return kDbQueryTreeFault;
        if (treenodes::isUnvisitedInner(current->left)) {
            current = current->left;
            continue;
        }
        QueryChildClass rightClass;
        DbError code = current->classifyRightChild(rightClass);
        if (code != kDbOk) return code;
        if (!treenodes::isUnvisitedInner(current->right)) return treenodes::giveNode(current, node);
        current = current->right;
    }
}

DbError QueryTreeNode::classifyLeftChild(QueryChildClass& childClass) const {
    return classifyChild(*this, left, childClass);
}

DbError QueryTreeNode::classifyRightChild(QueryChildClass& childClass) const {
    return classifyChild(*this, right, childClass);
}

DbError QueryTreeNode::getCondition(ExprTreeNode*& linkCondition) const {
    linkCondition = condition;
    return kDbOk;
}

DbError QueryTreeNode::getCodeWord(uint32_t& word) const {
    word = codeWord;
    return kDbOk;
}

DbError QueryTreeNode::getRightChild(QueryTreeNode*& child) const {
    child = nullptr;
    if (kind != kTreeNodeInner) return kDbQueryTreeFault;
    child = right;
    return kDbOk;
}

// A leaf root keeps no value: only the children of an inner node are copied.
QueryTreeNode* CopyRecord(const QueryTreeNode* source) {
    QueryTreeNode* copy = NewRecord<QueryTreeNode>();
    if (copy == nullptr || source == nullptr) return copy;
    copy->kind = source->kind;
    copy->codeWord = source->codeWord;
    if (source->kind == kTreeNodeInner) {
        copyChild(*copy, copy->left, source->left);
        copyChild(*copy, copy->right, source->right);
    }
    copy->condition = CopyPresent(source->condition);
    return copy;
}

// A leaf's value is the host's: it is never freed here.
void DestroyRecord(QueryTreeNode* node) {
    treenodes::destroyNode(node, [](QueryTreeNode& link) { DestroyRecord(link.condition); });
}
