// ExprTreeNode.cpp - the condition of a link: comparisons and their combinations as inner nodes
// over leaves that own a field reference or a constant; copied value by value, walked comparison
// by comparison.
#include "TreeNodes.h"

namespace {

DbError classifyLeaf(const ExprTreeNode& leaf, ExprChildClass& childClass) {
    const uint32_t valueKind = leaf.leafValue != nullptr ? leaf.leafValue->kind : kValueEmpty;
    if (valueKind == kValueField)
        childClass = kExprChildField;
    else if (valueKind == kValueScalar)
        childClass = kExprChildConstant;
    else
        return kDbExpressionLeafFault;
    return kDbOk;
}

DbError classifyChild(const ExprTreeNode& node, const ExprTreeNode* child,
                      ExprChildClass& childClass) {
    childClass = kExprChildEmpty;
    if (node.kind != kTreeNodeInner) return kDbExpressionTreeFault;
    if (child == nullptr) {
        childClass = kExprChildNone;
        return kDbOk;
    }
    switch (child->kind) {
        case kTreeNodeLeaf:
            return classifyLeaf(*child, childClass);
        case kTreeNodeInner:
            childClass = kExprChildInner;
            return kDbOk;
        case kTreeNodeEmpty:
            childClass = kExprChildEmpty;
            return kDbOk;
        default:
            return kDbExpressionTreeFault;
    }
}

DbError leafValueOf(const ExprTreeNode& node, const ExprTreeNode* child, PropertyValue*& value) {
    value = nullptr;
    if (node.kind != kTreeNodeInner) return kDbExpressionTreeFault;
    if (child == nullptr) return kDbOk;
    if (child->kind != kTreeNodeLeaf) return kDbExpressionTreeFault;
    value = child->leafValue;
    return kDbOk;
}

// A leaf in `slot` of `copy` with its own copy of `value`. When the copy or the leaf cannot be
// made, the side is left out rather than holding a value that is not the source's.
void attachValueCopy(ExprTreeNode& copy, ExprTreeNode*& slot, const PropertyValue& value) {
    PropertyValue* valueCopy = NewRecord<PropertyValue>();
    if (valueCopy == nullptr) return;
    if (valueCopy->copyFrom(&value) != kDbOk ||
        treenodes::attachLeaf(copy, slot, valueCopy, kDbExpressionTreeFault) != kDbOk)
        DestroyRecord(valueCopy);
}

// One side of the source into `slot` of `copy`, as its child was classified.
void copyChild(ExprTreeNode& copy, ExprTreeNode*& slot, const ExprTreeNode* child,
               ExprChildClass childClass) {
    switch (childClass) {
        case kExprChildField:
        case kExprChildConstant:
            attachValueCopy(copy, slot, *child->leafValue);
            break;
        case kExprChildInner:
            treenodes::copyInnerChild(copy, slot, child);
            break;
        default:
            break;
    }
}

}  // namespace

DbError ExprTreeNode::attachLeftLeaf(PropertyValue* value) {
    return treenodes::attachLeaf(*this, left, value, kDbExpressionTreeFault);
}

DbError ExprTreeNode::attachRightLeaf(PropertyValue* value) {
    return treenodes::attachLeaf(*this, right, value, kDbExpressionTreeFault);
}

// A node that is not inner has no sides to classify, so nothing below it is reset.
DbError ExprTreeNode::resetVisitedFlags(uint32_t selector) {
    treenodes::clearVisitedFlag(*this, selector);
    if (kind == kTreeNodeInner) treenodes::resetInnerChildren(*this, selector);
    return kDbOk;
}

DbError ExprTreeNode::firstNode(ExprTreeNode*& node) {
    return treenodes::restartWalk(*this, node);
}

// The walk of the link tree without its faults: a side has something to visit only when its
// child is an inner node not yet given, so a root that is not inner is given itself.
DbError ExprTreeNode::nextNode(ExprTreeNode*& node) {
    node = nullptr;
    if (visited != 0) return kDbNoMoreRecords;
    ExprTreeNode* current = this;
    while (current->kind == kTreeNodeInner) {
        if (treenodes::isUnvisitedInner(current->left))
            current = current->left;
        else if (treenodes::isUnvisitedInner(current->right))
            current = current->right;
        else
            break;
    }
    return treenodes::giveNode(current, node);
}

DbError ExprTreeNode::classifyLeftChild(ExprChildClass& childClass) const {
    return classifyChild(*this, left, childClass);
}

DbError ExprTreeNode::classifyRightChild(ExprChildClass& childClass) const {
    return classifyChild(*this, right, childClass);
}

DbError ExprTreeNode::getLeftLeafValue(PropertyValue*& value) const {
    return leafValueOf(*this, left, value);
}

DbError ExprTreeNode::getRightLeafValue(PropertyValue*& value) const {
    return leafValueOf(*this, right, value);
}

DbError ExprTreeNode::getCodeWord(uint32_t& word) const {
    word = codeWord;
    return kDbOk;
}

// A left side that does not classify is left out; a right side that does not classify ends the
// copy.
ExprTreeNode* CopyRecord(const ExprTreeNode* source) {
    ExprTreeNode* copy = NewRecord<ExprTreeNode>();
    if (copy == nullptr || source == nullptr) return copy;
    copy->kind = source->kind;
    copy->codeWord = source->codeWord;
    ExprChildClass childClass;
    if (source->classifyLeftChild(childClass) == kDbOk)
        copyChild(*copy, copy->left, source->left, childClass);
    if (source->classifyRightChild(childClass) != kDbOk) return copy;
    copyChild(*copy, copy->right, source->right, childClass);
    return copy;
}

void DestroyRecord(ExprTreeNode* node) {
    treenodes::destroyNode(node, [](ExprTreeNode& owner) { DestroyRecord(owner.leafValue); });
}
