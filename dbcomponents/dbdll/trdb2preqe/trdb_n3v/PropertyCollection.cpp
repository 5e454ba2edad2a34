// PropertyCollection.cpp - named properties and their collections: the logon keys, the extra
// properties of a table. Lookups ignore case the way the host's own comparisons do.
#include "HostRecords.h"
#include "morlib/SWCharString.h"
#include "platform/CRuntime.h"

namespace {

using MorlibKQ500::SWCharString;

// Equal without regard to case: by the locale's collation, by the plain folded comparison when
// the collation cannot compare.
bool sameNameIgnoringCase(const char16_t* a, const char16_t* b) {
    int order = platform::crt::wcsicoll(a, b);
    if (order == platform::crt::kCollateError) order = platform::crt::wcsicmp(a, b);
    return order == 0;
}

// The member pointer selects which name is compared, so find can run the same scan over either
// one. The lowest matching index wins; null entries and entries without that name are passed over.
int32_t findByName(const PropertyCollection& collection, const char16_t* name,
                   char16_t* Property::*compared) {
    if (collection.properties == nullptr) return -1;
    for (uint32_t i = 0; i < collection.count; ++i) {
        const Property* property = collection.properties[i];
        if (property == nullptr || property->*compared == nullptr) continue;
        if (sameNameIgnoringCase(property->*compared, name)) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

// Gives each new property a value object at once. If that allocation fails the property is still
// returned with a null value, which is why valueText, setValue and CopyInto test for it.
template <>
Property* NewRecord<Property>() {
    auto* property = NewRecordWithDefaults<Property>();
    if (property == nullptr) return nullptr;
    property->value = NewPropertyValue(kDbTypeNone);
    return property;
}

SWCharString Property::valueText() const {
    return value != nullptr ? value->getText() : SWCharString();
}

// With `copy` false the value keeps `data` itself and hands it to FreeTypedValue when it is next
// cleared, so the caller must give up ownership.
DbError Property::setValue(void* data, bool copy) {
    if (value == nullptr) value = NewPropertyValue(valueType);
    if (value == nullptr) return kDbOutOfMemory;
    // Data of a copyable type given but not stored: its copy could not be allocated.
    const bool stored = value->setScalar(valueType, data, copy);
    // Null data, or a copy of a type that cannot be copied, leaves the value empty and still
    // answers kDbOk.
    if (!stored && data != nullptr && copy && IsCopyableValueType(valueType)) return kDbOutOfMemory;
    return kDbOk;
}

// Refuses before touching the value: the property must already have the string type.
DbError Property::setText(const char16_t* text) {
    if (valueType != kDbTypeString) return kDbFailed;
    // Copied, never written through.
    return setValue(const_cast<char16_t*>(text), true);
}

// Carries on after a failed part, so the target holds whatever could be copied and the result
// tells whether it is complete.
bool CopyInto(Property& target, const Property& source) {
    bool whole = CopyText(target.name, source.name);
    whole &= CopyText(target.secondName, source.secondName);
    whole &= CopyText(target.thirdText, source.thirdText);
    target.valueType = source.valueType;
    target.flags = source.flags;
    if (source.children != nullptr) {
        target.children = NewRecord<PropertyCollection>();
        whole &= target.children != nullptr && target.children->addAll(source.children);
    }
    const PropertyValue* value = source.value;
    // A source value without data is skipped, which leaves the target's value object as it was
    // created.
    if (value != nullptr && value->kind != kValueEmpty && value->data != nullptr) {
        // A value of an unknown kind answers kDbFailed, which does not count as incomplete; only
        // lack of memory does.
        whole &= target.value != nullptr && target.value->copyFrom(value) != kDbOutOfMemory;
    }
    return whole;
}

Property* CopyRecord(const Property* source) {
    bool whole = false;
    return NewCopy(source, whole);
}

// Children are released with their own properties, so this frees the whole tree below the
// property.
void DestroyRecord(Property* property) {
    if (property == nullptr) return;
    hostFree(property->name);
    hostFree(property->secondName);
    hostFree(property->thirdText);
    DestroyRecord(property->value);
    DestroyRecord(property->children);
    hostFree(property);
}

// Scans all first names before any second name: if entry 0 has the second name "uid" and entry 3
// the first name "UID", a search for "uid" answers 3. Children are not searched.
int32_t PropertyCollection::find(const char16_t* name) const {
    if (name == nullptr || name[0] == u'\0') return -1;
    int32_t index = findByName(*this, name, &Property::name);
    if (index < 0) index = findByName(*this, name, &Property::secondName);
    return index;
}

// Adds a deep copy or changes nothing: the old array stays in place until both the complete copy
// and the larger array exist. Names are not checked for duplicates; find then answers the earlier
// entry.
bool PropertyCollection::add(const Property* source) {
    if (source == nullptr) return false;
    bool whole = false;
    Property* copy = NewCopy(source, whole);
    Property** grown = whole ? NewPointerArray<Property>(static_cast<size_t>(count) + 1) : nullptr;
    if (grown == nullptr) {
        DestroyRecord(copy);
        return false;
    }
    // Only the pointers move to the new array, so the old one is freed without destroying its
    // properties.
    for (uint32_t i = 0; properties != nullptr && i < count; ++i) grown[i] = properties[i];
    grown[count] = copy;
    hostFree(properties);
    properties = grown;
    ++count;
    return true;
}

// A property that cannot be copied does not stop the rest from being added; the false result is
// the only sign that one is absent.
bool PropertyCollection::addAll(const PropertyCollection* source) {
    if (source == nullptr || source->properties == nullptr) return true;
    bool all = true;
    for (uint32_t i = 0; i < source->count; ++i) {
        const Property* property = source->properties[i];
        if (property != nullptr) all &= add(property);
    }
    return all;
}

// This level is tried first, then the children depth first, and the search ends at the first
// removal. When find answers -1, removeAt refuses it and the search goes on below.
bool PropertyCollection::remove(const char16_t* name) {
    if (removeAt(find(name))) return true;
    if (properties == nullptr) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const Property* property = properties[i];
        if (property != nullptr && property->children != nullptr && property->children->remove(name))
            return true;
    }
    return false;
}

bool PropertyCollection::removeAt(int32_t index) {
    if (properties == nullptr || index < 0 || static_cast<uint32_t>(index) >= count) return false;
    Property* removed = properties[index];
    // Closes the gap and keeps the order: with four entries and index 1, entries 2 and 3 move to 1
    // and 2, the count becomes 3 and slot 3 is nulled. The array itself is not shrunk.
    for (uint32_t i = static_cast<uint32_t>(index) + 1; i < count; ++i) properties[i - 1] = properties[i];
    --count;
    properties[count] = nullptr;
    DestroyRecord(removed);
    return true;
}

// Resetting both count and pointer leaves a collection that add can fill again.
void PropertyCollection::clear() {
    DestroyRecordArray(count, properties);
    count = 0;
    properties = nullptr;
}

PropertyCollection* CopyRecord(const PropertyCollection* source) {
    PropertyCollection* copy = NewRecord<PropertyCollection>();
    // The result of addAll is ignored, so the copy may lack properties; a caller that needs all of
    // them calls addAll itself, as copyWholeCollection does. A null source gives an empty
    // collection, not null.
    if (copy != nullptr) copy->addAll(source);
    return copy;
}

void DestroyRecord(PropertyCollection* collection) {
    if (collection == nullptr) return;
    collection->clear();
    hostFree(collection);
}
