// PropertyValue.cpp - the values of properties, selection operands and parameters: by kind a
// scalar, a range, an array of values, a field or a parameter description, each deep-copied and
// freed with what it owns.
#include "HostRecords.h"
#include "TypedValue.h"
#include "ValueConversion.h"
#include "ValueTypes.h"
#include "morlib/SWCharString.h"

namespace {

using MorlibKQ500::SWCharString;

// Room for the text of any value but a text: dates, times, numbers and their formats.
constexpr size_t kValueTextChars = 128;
constexpr uint8_t kWideSourceText = 0;

// A bound object may exist and still mean "no bound": it counts only with a kind and data.
bool boundPresent(const PropertyValue* bound) {
    return bound != nullptr && bound->kind != kValueEmpty && bound->data != nullptr;
}

// A deep copy of a present bound, else an empty value carrying the range's value type.
DbError copyBound(const PropertyValue* bound, uint32_t rangeType, PropertyValue*& copy) {
    copy = NewPropertyValue(rangeType);
    if (copy == nullptr) return kDbOutOfMemory;
    if (!boundPresent(bound)) return kDbOk;
    // The copy takes the bound's own value type in place of the range's. After a failure it stays
    // attached to the range, and buildRange releases it there.
    return copy->copyFrom(bound);
}

// Answers a range whose two bounds both exist as objects, or null with the error code. The upper
// bound is not tried once the lower one has failed.
DbError buildRange(uint32_t type, const PropertyValue* lower, uint16_t lowerFlag,
                   const PropertyValue* upper, uint16_t upperFlag, RangeValue*& range) {
    range = NewRecord<RangeValue>();
    if (range == nullptr) return kDbOutOfMemory;
    range->lowerFlag = lowerFlag;
    range->upperFlag = upperFlag;
    DbError code = copyBound(lower, type, range->lower);
    if (code == kDbOk) code = copyBound(upper, type, range->upper);
    if (code == kDbOk) return kDbOk;
    // Releases whichever bounds were already made; a bound not reached must still be null from
    // NewRecord.
    DestroyRecord(range);
    range = nullptr;
    return code;
}

DbError copyArray(const PropertyValueArray& source, PropertyValueArray*& array) {
    array = NewRecord<PropertyValueArray>();
    if (array == nullptr) return kDbOutOfMemory;
    // Set before the elements exist, because DestroyRecord walks this many slots when a failed
    // copy is undone; slots not yet filled must therefore be null.
    array->count = source.count;
    if (source.count == 0) return kDbOk;
    array->values = NewPointerArray<PropertyValue>(source.count);
    DbError code = array->values != nullptr ? kDbOk : kDbOutOfMemory;
    for (uint32_t i = 0; code == kDbOk && i < source.count; ++i) {
        // A null element becomes an empty value, since copyFrom accepts null. Three elements with
        // a null in the middle give three records, and the indexes stay the same.
        const PropertyValue* element = source.values != nullptr ? source.values[i] : nullptr;
        array->values[i] = NewRecord<PropertyValue>();
        if (array->values[i] == nullptr)
            code = kDbOutOfMemory;
        else
            code = array->values[i]->copyFrom(element);
    }
    if (code == kDbOk) return kDbOk;
    DestroyRecord(array);
    array = nullptr;
    return code;
}

// A new description copied from `source`, or with the defaults for none.
template <typename Description>
DbError copyDescription(const Description* source, Description*& copy) {
    // Incomplete descriptions are not kept: if any part ran out of memory, the partial copy is
    // destroyed and the caller gets null.
    bool whole = false;
    copy = NewCopy(source, whole);
    if (whole) return kDbOk;
    DestroyRecord(copy);
    copy = nullptr;
    return kDbOutOfMemory;
}

// The data of `source` copied as its kind says, into `copy`.
DbError copyData(const PropertyValue& source, void*& copy) {
    copy = nullptr;
    switch (source.kind) {
        case kValueScalar:
            if (source.data == nullptr) return kDbOk;
            copy = CopyTypedValue(source.data, source.valueType);
            // A null copy is an error only for a type that can be copied. For other types the
            // result is a scalar without data and kDbOk.
            return copy != nullptr || !IsCopyableValueType(source.valueType) ? kDbOk : kDbOutOfMemory;
        case kValueRange: {
            const auto* range = static_cast<const RangeValue*>(source.data);
            if (range == nullptr) return kDbOk;
            RangeValue* rangeCopy = nullptr;
            // The source's value type is passed along to label a bound that is absent.
            DbError code = buildRange(source.valueType, range->lower, range->lowerFlag,
                                      range->upper, range->upperFlag, rangeCopy);
            copy = rangeCopy;
            return code;
        }
        case kValueArray: {
            const auto* array = static_cast<const PropertyValueArray*>(source.data);
            if (array == nullptr) return kDbOk;
            PropertyValueArray* arrayCopy = nullptr;
            DbError code = copyArray(*array, arrayCopy);
            copy = arrayCopy;
            return code;
        }
        case kValueField: {
            FieldInfo* field = nullptr;
            // Null data still produces a description with default contents here and for a
            // parameter, while a null range or array stays null.
            DbError code = copyDescription(static_cast<const FieldInfo*>(source.data), field);
            copy = field;
            return code;
        }
        case kValueParameter: {
            ParameterInfo* parameter = nullptr;
            DbError code =
                copyDescription(static_cast<const ParameterInfo*>(source.data), parameter);
            copy = parameter;
            return code;
        }
        // An empty value ends here with no data to copy; copyFrom has already refused kinds above
        // kValueParameter.
        default:
            return kDbOk;
    }
}

}  // namespace

// A type fails only when it is of fixed size and ValueTypeSize knows no size for it. This lets
// callers tell a null copy caused by lack of memory from one that was never possible.
bool IsCopyableValueType(uint32_t type) {
    return ValueTypeSize(type) != 0 || !IsFixedSizeType(type);
}

PropertyValue* NewPropertyValue(uint32_t valueType) {
    PropertyValue* value = NewRecord<PropertyValue>();
    if (value != nullptr) value->valueType = valueType;
    return value;
}

// Kind and value type decide how the data is freed, so both must still describe the old data when
// this runs; copyFrom and setScalar call it before changing either. The value type is kept
// afterwards.
void PropertyValue::clear() {
    switch (kind) {
        case kValueScalar:
            FreeTypedValue(data, valueType);
            break;
        case kValueRange:
            DestroyRecord(static_cast<RangeValue*>(data));
            break;
        case kValueArray:
            DestroyRecord(static_cast<PropertyValueArray*>(data));
            break;
        case kValueField:
            DestroyRecord(static_cast<FieldInfo*>(data));
            break;
        case kValueParameter:
            DestroyRecord(static_cast<ParameterInfo*>(data));
            break;
        default:
            break;
    }
    kind = kValueEmpty;
    data = nullptr;
}

// The old contents are freed first, so `source` must not be this value or anything it owns.
DbError PropertyValue::copyFrom(const PropertyValue* source) {
    clear();
    if (source == nullptr) return kDbOk;
    valueType = source->valueType;
    // An unknown kind cannot be copied or freed by its kind, so the value stays empty, though it
    // already has the source's type.
    if (source->kind > kValueParameter) return kDbFailed;
    void* copy = nullptr;
    DbError code = copyData(*source, copy);
    if (code != kDbOk) return code;
    // Set only after the copy succeeded, so a failure leaves an empty value and never a kind
    // without its data.
    kind = source->kind;
    data = copy;
    return kDbOk;
}

// Without `copy` the value takes over the pointer and later frees it as `type`. The result is
// false when nothing was stored, be it for null data or a failed copy.
bool PropertyValue::setScalar(uint32_t type, void* value, bool copy) {
    clear();
    valueType = type;
    data = copy ? CopyTypedValue(value, type) : value;
    kind = data != nullptr ? kValueScalar : kValueEmpty;
    return data != nullptr;
}

// Ranges, arrays and descriptions have no text and give the empty one, as does a failed
// conversion, so an empty result does not prove that the value is empty.
SWCharString PropertyValue::getText() const {
    if (kind != kValueScalar || data == nullptr) return SWCharString();
    // A memo is text already: read whole rather than cut to a conversion buffer.
    if (valueType == kDbTypeString || valueType == kDbTypeMemo)
        return SWCharString(static_cast<const char16_t*>(data));
    // The size handed to the conversion is in bytes: 128 characters of two bytes make 256.
    char16_t text[kValueTextChars] = {};
    if (ConvertValue(data, valueType, kWideSourceText, text, kDbTypeString, sizeof text) != kDbOk)
        return SWCharString();
    return SWCharString(text);
}

PropertyValue* CopyRecord(const PropertyValue* source) {
    PropertyValue* copy = NewRecord<PropertyValue>();
    // The code of copyFrom is dropped: after a failed copy the caller receives an empty value
    // rather than null, as it does for a null source.
    if (copy != nullptr) copy->copyFrom(source);
    return copy;
}

void DestroyRecord(PropertyValue* value) {
    if (value == nullptr) return;
    value->clear();
    hostFree(value);
}

// Accepts a range with missing bounds, which buildRange relies on when it gives up halfway.
void DestroyRecord(RangeValue* range) {
    if (range == nullptr) return;
    DestroyRecord(range->lower);
    DestroyRecord(range->upper);
    hostFree(range);
}

void DestroyRecord(PropertyValueArray* array) {
    if (array == nullptr) return;
    // The count must match the slots of the array, for it decides how many elements are released.
    DestroyRecordArray(array->count, array->values);
    hostFree(array);
}
