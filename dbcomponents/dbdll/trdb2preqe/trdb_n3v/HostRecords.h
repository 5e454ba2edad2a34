// HostRecords.h - how the driver makes, copies and destroys the host records: every block through
// hostAlloc, every new record with its defaults, lists element by element with null elements and
// null arrays skipped. A copy never fails as a whole: a part that cannot be allocated stays null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include "DbInterface.h"
#include "HostMemory.h"

// The byte just past `field` of `Record`: a source carries the field when its size reaches it.
#define HOST_FIELD_END(Record, field) (offsetof(Record, field) + sizeof(Record::field))

// A new record with the defaults of its definition, or null when memory runs out.
template <typename Record>
Record* NewRecordWithDefaults() {
    void* block = hostAlloc(sizeof(Record));
    return block == nullptr ? nullptr : new (block) Record{};
}

// A new record as the driver makes it, or null when memory runs out.
template <typename Record>
Record* NewRecord() {
    return NewRecordWithDefaults<Record>();
}

// These records start with a record of their own (an empty value, an empty collection, empty
// key columns); when that one cannot be allocated, the pointer stays null.
template <>
Property* NewRecord<Property>();
template <>
TableInfo* NewRecord<TableInfo>();
template <>
ForeignKeyInfo* NewRecord<ForeignKeyInfo>();

// An empty value of the given value type.
PropertyValue* NewPropertyValue(uint32_t valueType);

// Whether the typed-value copy copies values of `type`; it answers null for every other type.
bool IsCopyableValueType(uint32_t type);

// Deep copies: a new, independent record; a null source gives a new record with the defaults.
// Null only when the record itself cannot be allocated.
PropertyValue* CopyRecord(const PropertyValue* source);
Property* CopyRecord(const Property* source);
PropertyCollection* CopyRecord(const PropertyCollection* source);
LogonInfo* CopyRecord(const LogonInfo* source);
DbTableInfoHeader* CopyRecord(const DbTableInfoHeader* source);
TableInfo* CopyRecord(const TableInfo* source);
FieldInfo* CopyRecord(const FieldInfo* source);
ParameterInfo* CopyRecord(const ParameterInfo* source);
SelectionNode* CopyRecord(const SelectionNode* source);
SelectionCondition* CopyRecord(const SelectionCondition* source);
FieldPairItem* CopyRecord(const FieldPairItem* source);
QueryDescription* CopyRecord(const QueryDescription* source);
// A link tree's leaves share the source's values; each link gets its own copy of its condition.
QueryTreeNode* CopyRecord(const QueryTreeNode* source);
// A condition's leaves get their own copies of their values.
ExprTreeNode* CopyRecord(const ExprTreeNode* source);

// A copy of a part that may be absent: null stays null.
template <typename Record>
Record* CopyPresent(const Record* source) {
    return source == nullptr ? nullptr : CopyRecord(source);
}

// Copies that tell whether they got every part: false when an allocation failed, the part that
// failed then left null (a value cleared).
bool CopyInto(Property& target, const Property& source);
bool CopyInto(FieldInfo& target, const FieldInfo& source);
bool CopyInto(ParameterInfo& target, const ParameterInfo& source);

// A new record filled by CopyInto from `source`, or with the defaults for none; null when the
// record itself cannot be allocated. `whole` tells whether the copy got every part.
template <typename Record>
Record* NewCopy(const Record* source, bool& whole) {
    Record* copy = NewRecord<Record>();
    whole = copy != nullptr && (source == nullptr || CopyInto(*copy, *source));
    return copy;
}

// Destruction of a record the driver owns, with everything it owns; null is ignored.
void DestroyRecord(PropertyValue* value);
void DestroyRecord(RangeValue* range);
void DestroyRecord(PropertyValueArray* array);
void DestroyRecord(Property* property);
void DestroyRecord(PropertyCollection* collection);
void DestroyRecord(LogonInfo* info);
void DestroyRecord(DbTableInfoHeader* header);
void DestroyRecord(TableInfo* table);
void DestroyRecord(FieldInfo* field);
void DestroyRecord(ParameterInfo* parameter);
void DestroyRecord(SelectionNode* node);
void DestroyRecord(SelectionCondition* condition);
void DestroyRecord(SortItem* item);
void DestroyRecord(GroupItem* item);
void DestroyRecord(FieldPairItem* item);
void DestroyRecord(QueryDescription* query);
void DestroyRecord(QueryTreeNode* node);
void DestroyRecord(ExprTreeNode* node);
void DestroyRecord(ForeignKeyColumns* columns);
void DestroyRecord(ForeignKeyInfo* key);
void DestroyRecord(DbFunctionArgument* argument);
void DestroyRecord(DbFunctionTypeList* list);
void DestroyRecord(DbFunctionInfo* function);
void DestroyRecord(DbFunctionCategory* category);
void DestroyRecord(ServerFunctionInfo* info);

// A zeroed array of `count` pointers; null for a count of 0, or when it cannot be allocated.
template <typename Element>
Element** NewPointerArray(size_t count) {
    if (count == 0 || count > std::numeric_limits<size_t>::max() / sizeof(Element*)) return nullptr;
    auto** array = static_cast<Element**>(hostAlloc(count * sizeof(Element*)));
    if (array == nullptr) return nullptr;
    for (size_t i = 0; i < count; ++i) array[i] = nullptr;
    return array;
}

// A copy of a list's array, element by element (a null element stays null); null for a null
// array or a count of 0.
template <typename Record>
Record** CopyRecordArray(uint32_t count, Record* const* source) {
    if (source == nullptr) return nullptr;
    Record** copy = NewPointerArray<Record>(count);
    if (copy == nullptr) return nullptr;
    for (uint32_t i = 0; i < count; ++i) copy[i] = CopyPresent(source[i]);
    return copy;
}

// Destroys each element of a list and then its array.
template <typename Record>
void DestroyRecordArray(uint32_t count, Record** array) {
    if (array == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) DestroyRecord(array[i]);
    hostFree(array);
}

// The query engine's array allocators: for a count of at least 1, *array = a new array of *count
// new records; 10 as soon as the array or a record cannot be allocated, the records made so far
// left in the array for the caller to free. A count below 1 does nothing; 0.
DbError AllocTableInfoArray(int32_t* count, TableInfo*** array);
DbError AllocFieldArray(int32_t* count, FieldInfo*** array);
DbError AllocForeignKeyInfoArray(int32_t* count, ForeignKeyInfo*** array);

// Texts and bytes of the records.

// A copy of `count` texts (a null text stays null); null for a null array or a count of 0.
char16_t** CopyTextArray(uint32_t count, char16_t* const* texts);
// Frees each text and the array.
void FreeTextArray(uint32_t count, char16_t** texts);
// A copy of `length` bytes; null for none, or when the block cannot be allocated.
uint8_t* CopyBytes(const uint8_t* bytes, uint32_t length);
// Replaces `target` (null) with a copy of `source`: false when a text could not be copied.
bool CopyText(char16_t*& target, const char16_t* source);
