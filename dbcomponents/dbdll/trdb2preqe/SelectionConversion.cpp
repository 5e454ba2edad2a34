// SelectionConversion.cpp - the record selection walked node by node: conditions become items of
// one list, AND and OR nodes become tree nodes whose slots the children the server can be given
// fill, in their order.
#include "SelectionConversion.h"

#include <memory>
#include <vector>

#include "ConvertShared.h"
#include "LegacyQueryRecords.h"
#include "RangeCondition.h"
#include "olddb/ExportGuard.h"
#include "trdb_n3v/CurrentCodePage.h"

namespace {

// Node kinds that are neither lists nor conditions: below 1 and 5 are faults, 4 and those above
// 5 select nothing the server is given.
constexpr int32_t kFirstNodeKind = 1;
constexpr int32_t kUnconvertedNodeKind = 4;
constexpr int32_t kFaultyNodeKind = 5;

bool isList(const SelectionNode& node) {
    return node.kind == kSelectionAll || node.kind == kSelectionAny;
}

const SelectionNode* childOf(const SelectionNode& node, uint32_t i) {
    return node.children != nullptr ? node.children[i] : nullptr;
}

struct ItemDeleter {
    void operator()(SelectionItem* item) const { DestroySelectionItem(item); }
};
using OwnedItem = std::unique_ptr<SelectionItem, ItemDeleter>;

struct TreeDeleter {
    void operator()(SelectionTreeNode* node) const { FreeLegacyNodeTree(&node); }
};
using OwnedTree = std::unique_ptr<SelectionTreeNode, TreeDeleter>;

// One conversion's state: its code page, the items made so far, and whether lists are still
// converted (an OR at the top that the server cannot be given whole stops them).
struct SelectionConversion {
    uint16_t indexSupport;
    uint32_t codePage;
    std::vector<OwnedItem> conditions;
    uint16_t keep = 1;
};

SelectionTreeNode* newTreeNode(uint16_t kind, uint16_t countOrItem) {
    SelectionTreeNode* node = NewRecordWithDefaults<SelectionTreeNode>();
    if (node == nullptr) return nullptr;
    node->kind = kind;
    node->countOrItem = countOrItem;
    if (kind == kSelectionLeaf || countOrItem == 0) return node;
    node->children = NewPointerArray<SelectionTreeNode>(countOrItem);
    if (node->children != nullptr) return node;
    hostFree(node);
    return nullptr;
}

// The children's slots closed up over those left empty, the count with them. An OR that lost a
// child would select fewer rows than the host's: 11, and the conversion hands out nothing.
LegacyStatus closeUpSlots(SelectionTreeNode& node) {
    SelectionTreeNode** children = node.children;
    const uint16_t slots = node.countOrItem;
    uint16_t filled = 0;
    for (uint16_t i = 0; children != nullptr && i < slots; ++i) {
        SelectionTreeNode* child = children[i];
        children[i] = nullptr;
        if (child != nullptr) children[filled++] = child;
    }
    if (filled == slots) return kLegacyOk;
    if (node.kind == kSelectionOr) {
        ReportConvertFault("FALSE");
        return kConvertBadInput;
    }
    node.countOrItem = filled;
    return kLegacyOk;
}

LegacyStatus ConvertSelectionTree(const SelectionNode* node, SelectionConversion& conversion,
                                  SelectionTreeNode** slot);

// A condition: its item joins the list, and a leaf naming it fills the slot.
LegacyStatus convertCondition(const SelectionNode& node, SelectionConversion& conversion,
                              SelectionTreeNode** slot) {
    SelectionItem* record = nullptr;
    LegacyStatus status = ConvertRangeCondition(node.condition, conversion.indexSupport,
                                                conversion.codePage, &record);
    if (status != kLegacyOk) {
        ReportConvertFault("FALSE");
        return status;
    }
    if (record == nullptr) return kLegacyOk;
    OwnedItem item(record);
    if (NarrowTimeOperands(record) != kLegacyOk) {
        ReportConvertFault("FALSE");
        return kLegacyOk;
    }
    const auto position = static_cast<uint16_t>(conversion.conditions.size());
    conversion.conditions.push_back(std::move(item));
    if (slot == nullptr) return kLegacyOk;
    *slot = newTreeNode(kSelectionLeaf, position);
    return *slot != nullptr ? kLegacyOk : kConvertOutOfMemory;
}

// An AND or OR: a tree node in the slot with a slot for each child the server can be given, and
// every child converted, those without a slot still joining the list.
LegacyStatus convertList(const SelectionNode& node, SelectionConversion& conversion,
                         SelectionTreeNode** slot) {
    SelectionTreeNode* made = nullptr;
    if (slot != nullptr) {
        uint32_t pushable = 0;
        LegacyStatus status = CountConvertibleChildren(&node, conversion.indexSupport, &pushable);
        if (status != kLegacyOk) return status;
        if (conversion.keep == 0) return kLegacyOk;
        if (node.kind == kSelectionAny && pushable < node.childCount) {
            conversion.keep = 0;
            return kLegacyOk;
        }
        const uint16_t kind = node.kind == kSelectionAll ? kSelectionAnd : kSelectionOr;
        made = newTreeNode(kind, static_cast<uint16_t>(pushable));
        if (made == nullptr) return kConvertOutOfMemory;
        *slot = made;
    } else if (conversion.keep == 0) {
        return kLegacyOk;
    }
    uint16_t nextSlot = 0;
    for (uint32_t i = 0; i < node.childCount; ++i) {
        const SelectionNode* child = childOf(node, i);
        uint16_t ok = 0;
        LegacyStatus status = CanPushDown(child, conversion.indexSupport, &ok);
        if (status != kLegacyOk) return status;
        SelectionTreeNode** childSlot = nullptr;
        if (ok != 0 && made != nullptr && nextSlot < made->countOrItem)
            childSlot = &made->children[nextSlot++];
        status = ConvertSelectionTree(child, conversion, childSlot);
        if (status != kLegacyOk) return status;
    }
    return made != nullptr ? closeUpSlots(*made) : kLegacyOk;
}

LegacyStatus ConvertSelectionTree(const SelectionNode* node, SelectionConversion& conversion,
                                  SelectionTreeNode** slot) {
    if (node == nullptr) {
        ReportConvertFault("FALSE");
        return kConvertBadInput;
    }
    const int32_t kind = node->kind;
    if (kind < kFirstNodeKind || kind == kFaultyNodeKind) {
        ReportConvertFault("FALSE");
        return kConvertBadInput;
    }
    if (kind == kUnconvertedNodeKind || kind > kFaultyNodeKind) return kLegacyOk;
    if (kind == kSelectionCondition) return convertCondition(*node, conversion, slot);
    return convertList(*node, conversion, slot);
}

LegacyStatus ConvertSelectionNodes(const SelectionNode* selection, SelectionConversion& conversion,
                                   SelectionTreeNode** tree) {
    if (selection == nullptr) return kConvertBadInput;
    conversion.keep = 1;
    return ConvertSelectionTree(selection, conversion, tree);
}

}  // namespace

LegacyStatus ConvertRecordSelection(const SelectionNode* selection, SelectionItem*** items,
                                    uint32_t* count, uint16_t indexSupport,
                                    SelectionTreeNode** tree) {
    *items = nullptr;
    *count = 0;
    if (tree != nullptr) *tree = nullptr;
    return GuardExport<LegacyStatus>(kConvertOutOfMemory, kConvertBadInput, [&] {
        SelectionConversion conversion{indexSupport, GetCurrentCodePage(), {}};
        SelectionTreeNode* root = nullptr;
        LegacyStatus status =
            ConvertSelectionNodes(selection, conversion, tree != nullptr ? &root : nullptr);
        OwnedTree ownedRoot(root);
        if (status != kLegacyOk || conversion.conditions.empty()) return status;
        const size_t conditions = conversion.conditions.size();
        SelectionItem** array = NewPointerArray<SelectionItem>(conditions);
        if (array == nullptr) return kConvertOutOfMemory;
        for (size_t i = 0; i < conditions; ++i) array[i] = conversion.conditions[i].release();
        *items = array;
        *count = static_cast<uint32_t>(conditions);
        if (tree != nullptr) *tree = ownedRoot.release();
        return kLegacyOk;
    });
}

LegacyStatus CanPushDown(const SelectionNode* node, uint16_t indexSupport, uint16_t* ok) {
    *ok = 1;
    if (node == nullptr) return kConvertMissingRecord;
    switch (node->kind) {
        case kSelectionAll:
            return kLegacyOk;
        case kSelectionAny:
            for (uint32_t i = 0; i < node->childCount && *ok != 0; ++i) {
                const LegacyStatus status = CanPushDown(childOf(*node, i), indexSupport, ok);
                if (status != kLegacyOk) return status;
            }
            return kLegacyOk;
        case kSelectionCondition:
            return CanPushDownCondition(node->condition, indexSupport, ok);
        default:
            return kConvertMissingRecord;
    }
}

LegacyStatus CountConvertibleChildren(const SelectionNode* node, uint16_t indexSupport,
                                      uint32_t* count) {
    *count = 0;
    if (node == nullptr || !isList(*node)) return kLegacyOk;
    uint32_t convertible = 0;
    for (uint32_t i = 0; i < node->childCount; ++i) {
        uint16_t ok = 0;
        const LegacyStatus status = CanPushDown(childOf(*node, i), indexSupport, &ok);
        if (status != kLegacyOk) return status;
        if (ok != 0) ++convertible;
    }
    *count = convertible;
    return kLegacyOk;
}
