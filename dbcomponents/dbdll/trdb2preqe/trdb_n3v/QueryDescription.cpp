// QueryDescription.cpp - the copy of the host's query that a rowset keeps while it runs: tables,
// fields, the link tree, selections, sort and group items, parameters with their current values
// and field pairs, the copied fields tied to the copied tables by alias; and the copy's
// destruction.
#include <string_view>

#include "HostRecords.h"

namespace {

// The field pairs come with a source that carries both their count and their array.
constexpr uint32_t kQuerySizeWithFieldPairs = 72;
static_assert(kQuerySizeWithFieldPairs >= HOST_FIELD_END(QueryDescription, fieldPairCount));
static_assert(kQuerySizeWithFieldPairs >= HOST_FIELD_END(QueryDescription, fieldPairs));

// An alias as text; an alias the host left null counts as empty.
std::u16string_view aliasText(const TableInfo& table) {
    return table.alias != nullptr ? std::u16string_view(table.alias) : std::u16string_view();
}

// The first copied table whose alias equals `alias` exactly, or null.
TableInfo* copiedTableWithAlias(const QueryDescription& copy, std::u16string_view alias) {
    if (copy.tables == nullptr) return nullptr;
    for (uint32_t i = 0; i < copy.tableCount; ++i) {
        TableInfo* table = copy.tables[i];
        if (table != nullptr && aliasText(*table) == alias) return table;
    }
    return nullptr;
}

// A copied field still points at the host's table: point it at the copied table of the same
// alias. A field whose alias no copied table carries keeps the host's table, which outlives the
// copy (the copy lives only within the call that made it).
void repointField(FieldInfo* field, const QueryDescription& copy) {
    if (field == nullptr || field->table == nullptr) return;
    TableInfo* table = copiedTableWithAlias(copy, aliasText(*field->table));
    if (table != nullptr) field->table = table;
}

void repointConditions(SelectionNode* node, const QueryDescription& copy) {
    if (node == nullptr) return;
    if (node->kind == kSelectionAll || node->kind == kSelectionAny) {
        if (node->children == nullptr) return;
        for (uint32_t i = 0; i < node->childCount; ++i) repointConditions(node->children[i], copy);
    } else if (node->condition != nullptr) {
        repointField(node->condition->field, copy);
    }
}

// A copy of a sort or group item with a copy of its field; null for a null item, an item without
// a field or one whose field could not be copied, which the copy leaves out.
template <typename Item>
Item* copyItemWithField(const Item* source) {
    if (source == nullptr || source->field == nullptr) return nullptr;
    Item* copy = NewRecord<Item>();
    if (copy == nullptr) return nullptr;
    copy->field = CopyRecord(source->field);
    if (copy->field != nullptr) return copy;
    hostFree(copy);
    return nullptr;
}

SortItem* copySortItem(const SortItem* source) {
    SortItem* copy = copyItemWithField(source);
    if (copy != nullptr) copy->ascending = source->ascending;
    return copy;
}

// The items that carry a field, closed up; `copiedCount` how many.
template <typename Item, typename CopyItem>
Item** copyItems(uint32_t count, Item* const* source, CopyItem copyItem, uint32_t& copiedCount) {
    copiedCount = 0;
    if (source == nullptr) return nullptr;
    Item** copy = NewPointerArray<Item>(count);
    if (copy == nullptr) return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        Item* item = copyItem(source[i]);
        if (item != nullptr) copy[copiedCount++] = item;
    }
    return copy;
}

bool keepsCurrentValue(const ParameterInfo* parameter) {
    return parameter != nullptr &&
           (parameter->direction == kParameterInput || parameter->direction == kParameterInputOutput);
}

void copyParameters(QueryDescription& copy, const QueryDescription& source) {
    copy.parameterCount = source.parameterCount;
    copy.parameters = CopyRecordArray(source.parameterCount, source.parameters);
    copy.parameterValues = NewPointerArray<PropertyValue>(source.parameterCount);
    if (copy.parameterValues == nullptr || source.parameters == nullptr || source.parameterValues == nullptr)
        return;
    for (uint32_t i = 0; i < source.parameterCount; ++i) {
        if (keepsCurrentValue(source.parameters[i]))
            copy.parameterValues[i] = CopyPresent(source.parameterValues[i]);
    }
}

}  // namespace

FieldPairItem* CopyRecord(const FieldPairItem* source) {
    FieldPairItem* copy = NewRecord<FieldPairItem>();
    if (copy == nullptr || source == nullptr) return copy;
    copy->first = CopyPresent(source->first);
    copy->second = CopyPresent(source->second);
    copy->word12 = source->word12;
    copy->word16 = source->word16;
    copy->word20 = source->word20;
    copy->word22 = source->word22;
    return copy;
}

QueryDescription* CopyRecord(const QueryDescription* source) {
    QueryDescription* copy = NewRecord<QueryDescription>();
    if (copy == nullptr || source == nullptr) return copy;
    copy->size = source->size;

    copy->tableCount = source->tableCount;
    copy->tables = CopyRecordArray(source->tableCount, source->tables);
    copy->fieldCount = source->fieldCount;
    copy->fields = CopyRecordArray(source->fieldCount, source->fields);
    for (uint32_t i = 0; copy->fields != nullptr && i < copy->fieldCount; ++i)
        repointField(copy->fields[i], *copy);

    copy->linkTree = CopyPresent(source->linkTree);
    copy->recordSelection = CopyPresent(source->recordSelection);
    repointConditions(copy->recordSelection, *copy);
    copy->groupSelection = CopyPresent(source->groupSelection);

    copy->sortItems = copyItems(source->sortCount, source->sortItems, copySortItem, copy->sortCount);
    copy->groupItems = copyItems(source->groupCount, source->groupItems,
                                 copyItemWithField<GroupItem>, copy->groupCount);
    copyParameters(*copy, *source);
    copy->distinct = source->distinct;

    if (source->size >= kQuerySizeWithFieldPairs) {
        copy->fieldPairCount = source->fieldPairCount;
        copy->fieldPairs = CopyRecordArray(source->fieldPairCount, source->fieldPairs);
    }
    return copy;
}

void DestroyRecord(SortItem* item) {
    if (item == nullptr) return;
    DestroyRecord(item->field);
    hostFree(item);
}

void DestroyRecord(GroupItem* item) {
    if (item == nullptr) return;
    DestroyRecord(item->field);
    hostFree(item);
}

void DestroyRecord(FieldPairItem* item) {
    if (item == nullptr) return;
    DestroyRecord(item->first);
    DestroyRecord(item->second);
    hostFree(item);
}

void DestroyRecord(QueryDescription* query) {
    if (query == nullptr) return;
    DestroyRecordArray(query->tableCount, query->tables);
    DestroyRecord(query->linkTree);
    DestroyRecordArray(query->fieldCount, query->fields);
    DestroyRecord(query->recordSelection);
    DestroyRecord(query->groupSelection);
    DestroyRecordArray(query->sortCount, query->sortItems);
    DestroyRecordArray(query->groupCount, query->groupItems);
    DestroyRecordArray(query->parameterCount, query->parameters);
    DestroyRecordArray(query->parameterCount, query->parameterValues);
    DestroyRecordArray(query->fieldPairCount, query->fieldPairs);
    hostFree(query);
}
