// ParamValues.cpp - parameter values and their arrays: each record owns its name and its value,
// an array owns its records, and copies go by the length a value was stored with.
#include "ParamValues.h"

#include <cstring>
#include <memory>

#include "LegacyHeap.h"
#include "LegacyText.h"

namespace {

// A fixedSize of 0 does two jobs: FixedValueSize hands it out as the size, and IsTextSqlType takes
// it as the mark of a text type. A fixed-size type therefore needs a size above 0 here.
struct TypeRow {
    int16_t sqlType;
    const char* name;
    uint32_t fixedSize;  // 0: held as text
};

// ParamValueText checks a value's length against these sizes before it loads the value, so a size
// smaller than the loaded type would let it read past the end. A type without a row has size 0,
// the name "UNKNOWN" and does not count as text.
constexpr TypeRow kTypes[] = {
    {kSqlBit, "BIT", 1},
    {kSqlTinyInt, "TINYINT", 1},
    {kSqlBigInt, "BIGINT", 8},
    {kSqlLongVarBinary, "LVARBINARY", 0},
    {kSqlVarBinary, "VARBINARY", 0},
    {kSqlBinary, "BINARY", 0},
    {kSqlLongVarChar, "LVARCHAR", 0},
    {kSqlChar, "CHAR", 0},
    {kSqlNumeric, "NUMERIC", 0},
    {kSqlDecimal, "DECIMAL", 0},
    {kSqlInteger, "INTEGER", 4},
    {kSqlSmallInt, "SMALLINT", 2},
    {kSqlFloat, "FLOAT", 8},
    {kSqlReal, "REAL", 4},
    {kSqlDouble, "DOUBLE", 8},
    {kSqlDate, "DATE", sizeof(ParamDate)},
    {kSqlTime, "TIME", sizeof(ParamTime)},
    {kSqlTimestamp, "TIMESTAMP", sizeof(ParamTimestamp)},
    {kSqlVarChar, "VARCHAR", 0},
};

// The unsigned 64-bit type has a form but no name.
constexpr uint32_t kUnsignedBigIntSize = 8;

const TypeRow* rowOf(int16_t sqlType) {
    for (const TypeRow& row : kTypes) {
        if (row.sqlType == sqlType) return &row;
    }
    return nullptr;
}

// A copy of `length` bytes on the heap; null when memory runs out.
void* copyBytes(const void* bytes, uint32_t length) {
    void* copy = HeapAllocate(length);
    if (copy != nullptr) std::memcpy(copy, bytes, length);
    return copy;
}

// The name copied into the record; false when memory runs out.
bool copyName(ParamValue& value, const char* name) {
    if (name == nullptr) return true;
    // The old pointer is overwritten without being released, so this is for a record that has no
    // name yet.
    value.name = HeapCopyText(name);
    return value.name != nullptr;
}

ParamValue* newValueLike(int16_t sqlType, uint32_t precision, uint16_t scale, const char* name,
                         const void* bytes, uint32_t length) {
    // The guard frees the record together with its name if copying the bytes fails below.
    std::unique_ptr<ParamValue, ParamValueDeleter> copy(
        NewParamValue(sqlType, precision, scale, name));
    if (copy == nullptr) return nullptr;
    if (bytes != nullptr && length > 0 && !SetParamValueBytes(*copy, bytes, length))
        return nullptr;
    return copy.release();
}

}  // namespace

uint32_t FixedValueSize(int16_t sqlType) {
    // Answered ahead of the table because the type has no row there; a size of 0 would let
    // ParamValueText load 8 bytes from a shorter value.
    if (sqlType == kSqlUnsignedBigInt) return kUnsignedBigIntSize;
    const TypeRow* row = rowOf(sqlType);
    return row != nullptr ? row->fixedSize : 0;
}

bool IsTextSqlType(int16_t sqlType) {
    const TypeRow* row = rowOf(sqlType);
    // The row has to exist: an unlisted type also has FixedValueSize 0 but is not text.
    return row != nullptr && row->fixedSize == 0;
}

const char* SqlTypeName(int16_t sqlType) {
    const TypeRow* row = rowOf(sqlType);
    return row != nullptr ? row->name : "UNKNOWN";
}

bool IsNullMarker(int16_t sqlType, const void* value, uint32_t length) {
    if (value == nullptr) return true;
    // The length is 8, seven letters and the terminator, so an INTEGER or REAL stored in its usual
    // 4 bytes can't be taken for the marker.
    if (length != kNullMarkerLength) return false;
    const char* bytes = static_cast<const char*>(value);
    if (sqlType == kSqlInteger || sqlType == kSqlReal) {
        constexpr size_t kStem = 4;  // "TRWN"
        // Tries offsets 0 to 4, the last one covering bytes 4 to 7. Unlike the comparison for the
        // other types, this one is case-sensitive.
        for (size_t at = 0; at + kStem <= length; ++at) {
            if (std::memcmp(bytes + at, kNullMarker, kStem) == 0) return true;
        }
        return false;
    }
    // Makes sure the text ends within its 8 bytes before it is compared as a string.
    if (bytes[length - 1] != '\0') return false;
    return SafeStrCmpI(bytes, kNullMarker) == 0;
}

bool IsNullMarker(const ParamValue& value) {
    return IsNullMarker(value.sqlType, value.value, value.length);
}

ParamValue* NewParamValue(int16_t sqlType, uint32_t precision, uint16_t scale, const char* name) {
    ParamValue* value = HeapNew<ParamValue>();
    if (value == nullptr) return nullptr;
    value->sqlType = sqlType;
    value->precision = precision;
    value->scale = scale;
    if (!copyName(*value, name)) {
        FreeParamValue(value);
        return nullptr;
    }
    return value;
}

void FreeParamValue(ParamValue* value) {
    if (value == nullptr) return;
    // Both pointers are read from the record, so the record itself goes last.
    HeapRelease(value->value);
    HeapRelease(value->name);
    HeapRelease(value);
}

void ClearParamValue(ParamValue& value) {
    HeapRelease(value.value);
    value.value = nullptr;
    value.length = 0;
}

bool SetParamValueBytes(ParamValue& value, const void* bytes, uint32_t length) {
    // The old value goes before the copy is made, so `bytes` must not point into it, and a failed
    // copy does not bring it back.
    ClearParamValue(value);
    if (bytes == nullptr || length == 0) return true;
    value.value = copyBytes(bytes, length);
    if (value.value == nullptr) return false;
    // Set only once the copy exists, so a record without a value keeps length 0.
    value.length = length;
    return true;
}

bool SetNullMarker(ParamValue& value) {
    // Stored in 8 bytes whatever the type. ParamValueText would read an INTEGER's first 4 bytes as
    // a number, so a null has to be told apart with IsNullMarker first.
    return SetParamValueBytes(value, kNullMarker, kNullMarkerLength);
}

ParamValue* CopyParamValue(const ParamValue& value) {
    return newValueLike(value.sqlType, value.precision, value.scale, value.name, value.value,
                        value.length);
}

ParamValue* ParamValueFromExt(const ExtParamInfo& parameter) {
    // The signed reading turns a length of 2^31 or more into no value: 0xFFFFFFFF counts as -1 and
    // nothing is copied.
    const bool copied = parameter.null == 0 && static_cast<int32_t>(parameter.length) > 0;
    return newValueLike(parameter.sqlType, parameter.precision, parameter.scale, parameter.name,
                        copied ? parameter.value : nullptr, parameter.length);
}

bool SameParamValue(const ParamValue& a, const ParamValue& b) {
    // Names are not compared. Equal lengths are also what lets the memcmp below use a.length for
    // both sides.
    if (a.precision != b.precision || a.scale != b.scale || a.sqlType != b.sqlType ||
        a.length != b.length)
        return false;
    if (a.value == nullptr || b.value == nullptr) return a.value == b.value;
    return std::memcmp(a.value, b.value, a.length) == 0;
}

bool AppendParamValue(ParamArray& values, ParamValue* value) {
    ParamValue** items = values.items;
    const uint32_t count = values.count;
    ParamValue** grown = HeapAppendPointer(items, count, value);
    if (grown == nullptr) return false;
    // Only the old array of pointers is released; the records live on through `grown`.
    HeapRelease(items);
    values.items = grown;
    values.count = count + 1;
    return true;
}

void ClearParamArray(ParamArray& values) {
    ParamValue** items = values.items;
    // The records go first, since the array is the only way this function reaches them.
    for (uint32_t i = 0; i < values.count; ++i) FreeParamValue(items[i]);
    HeapRelease(items);
    values.items = nullptr;
    values.count = 0;
}

ParamArray* NewParamArray() {
    return HeapNew<ParamArray>();
}

ParamArray* CopyParamArray(const ParamArray& values) {
    std::unique_ptr<ParamArray, ParamArrayDeleter> copy(NewParamArray());
    if (copy == nullptr) return nullptr;
    ParamValue* const* items = values.items;
    for (uint32_t i = 0; i < values.count; ++i) {
        std::unique_ptr<ParamValue, ParamValueDeleter> item(CopyParamValue(*items[i]));
        // `item` keeps the record until the append succeeds, so a failure frees it here, while
        // `copy` frees those already appended.
        if (item == nullptr || !AppendParamValue(*copy, item.get())) return nullptr;
        item.release();
    }
    return copy.release();
}

bool AppendParamValuesFromExt(ParamArray& values, const ExtParamList* parameters) {
    if (parameters == nullptr) return true;
    const uint32_t before = values.count;
    ExtParamInfo* const* items = parameters->items;
    for (uint16_t i = 0; i < parameters->count; ++i) {
        std::unique_ptr<ParamValue, ParamValueDeleter> item(ParamValueFromExt(*items[i]));
        if (item == nullptr || !AppendParamValue(values, item.get())) {
            // Read again from `values`, because each successful append replaced the array.
            ParamValue** appended = values.items;
            uint32_t count = values.count;
            while (count > before) FreeParamValue(appended[--count]);
            // With 2 records before the call and a failure on the third new one, count is 4:
            // records 3 and 2 are freed and count returns to 2. The larger array stays in use.
            values.count = count;
            return false;
        }
        item.release();
    }
    return true;
}

void FreeParamArray(ParamArray* values) {
    if (values == nullptr) return;
    ClearParamArray(*values);
    HeapRelease(values);
}

bool SameParamArray(const ParamArray& a, const ParamArray& b) {
    if (a.count != b.count) return false;
    ParamValue* const* left = a.items;
    ParamValue* const* right = b.items;
    // Pairs are matched by position, so the same values in another order are not equal.
    for (uint32_t i = 0; i < a.count; ++i) {
        if (!SameParamValue(*left[i], *right[i])) return false;
    }
    return true;
}
