// SelectionNode.cpp - record and group selection trees: and-lists, or-lists and conditions on a
// field, deep-copied node by node and destroyed with everything below them.
#include "HostRecords.h"

SelectionNode* CopyRecord(const SelectionNode* source) {
    SelectionNode* copy = NewRecord<SelectionNode>();
    if (copy == nullptr || source == nullptr) return copy;
    copy->kind = source->kind;
    switch (source->kind) {
        case kSelectionAll:
        case kSelectionAny:
            copy->childCount = source->childCount;
            copy->children = CopyRecordArray(source->childCount, source->children);
            break;
        case kSelectionCondition:
            copy->condition = CopyPresent(source->condition);
            break;
        default:
            break;
    }
    return copy;
}

void DestroyRecord(SelectionNode* node) {
    if (node == nullptr) return;
    if (node->kind == kSelectionAll || node->kind == kSelectionAny)
        DestroyRecordArray(node->childCount, node->children);
    else
        DestroyRecord(node->condition);
    hostFree(node);
}

SelectionCondition* CopyRecord(const SelectionCondition* source) {
    SelectionCondition* copy = NewRecord<SelectionCondition>();
    if (copy == nullptr || source == nullptr) return copy;
    copy->field = CopyPresent(source->field);
    copy->op = source->op;
    // An operand means nothing without its field.
    if (copy->field != nullptr) copy->operand = CopyPresent(source->operand);
    return copy;
}

void DestroyRecord(SelectionCondition* condition) {
    if (condition == nullptr) return;
    DestroyRecord(condition->field);
    DestroyRecord(condition->operand);
    hostFree(condition);
}
