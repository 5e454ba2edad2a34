// ExtParams.cpp - parameter descriptions and their lists: each record owns its name and its
// value, a list owns its records.
#include "ExtParams.h"

#include <cstring>
#include <memory>

#include "LegacyHeap.h"
#include "olddb/LegacyTypes.h"
#include "olddb/ParamSqlTypes.h"

// Builds, collects and releases parameter descriptions that own copies of their name and value.
// NewExtParamInfo does the copying, and ExtParamInfoFromParamValue fills its fields from a
// parameter value. ExtParamListFromArray makes one record per value and appends it to a growing
// list. Until a record or list is complete a smart pointer holds it, so an early null return
// releases what was made so far.
ExtParamInfo* NewExtParamInfo(const ExtParamFields& fields) {
    std::unique_ptr<ExtParamInfo, ExtParamInfoDeleter> parameter(HeapNew<ExtParamInfo>());
    if (parameter == nullptr) return nullptr;
    parameter->sqlType = fields.sqlType;
    parameter->precision = fields.precision;
    parameter->scale = fields.scale;
    parameter->length = fields.length;
    parameter->valueType = fields.valueType;
    parameter->nullable = fields.nullable;
    parameter->null = fields.null;
    if (fields.name != nullptr) {
        parameter->name = HeapCopyText(fields.name);
        if (parameter->name == nullptr) return nullptr;
    }
    // The length is tested as a signed number, so 0x80000000 and above copy nothing, like 0. The
    // record keeps the given length even when no value is copied.
    if (fields.value != nullptr && static_cast<int32_t>(fields.length) > 0 && fields.null == 0) {
        void* value = HeapAllocate(fields.length);
        if (value == nullptr) return nullptr;
        std::memcpy(value, fields.value, fields.length);
        parameter->value = value;
    }
    return parameter.release();
}

ExtParamInfo* ExtParamInfoFromParamValue(const ParamValue& value) {
    ExtParamFields fields;
    fields.sqlType = value.sqlType;
    fields.value = value.value;
    fields.name = value.name;
    fields.precision = value.precision;
    fields.scale = value.scale;
    // A null value gets length 0, but the null flag stays at its default of 0.
    fields.length = value.value != nullptr ? value.length : 0;
    fields.valueType = kLegacyUnknownType;
    fields.nullable = value.sqlType == kSqlBit ? 0 : 1;
    return NewExtParamInfo(fields);
}

void FreeExtParamInfo(ExtParamInfo* parameter) {
    if (parameter == nullptr) return;
    HeapRelease(parameter->value);
    HeapRelease(parameter->name);
    HeapRelease(parameter);
}

ExtParamList* NewExtParamList() {
    return HeapNew<ExtParamList>();
}

bool AppendExtParamInfo(ExtParamList& list, ExtParamInfo* parameter) {
    ExtParamInfo** items = list.items;
    const uint16_t count = list.count;
    // One more record would wrap the 16-bit count from 65535 to 0.
    if (count == UINT16_MAX) return false;
    ExtParamInfo** grown = HeapAppendPointer(items, count, parameter);
    if (grown == nullptr) return false;
    // The old pointer array goes only after the longer one exists, so a failed append leaves the
    // list as it was and the record with the caller.
    HeapRelease(items);
    list.items = grown;
    list.count = static_cast<uint16_t>(count + 1);
    return true;
}

ExtParamList* ExtParamListFromArray(const ParamArray& values) {
    std::unique_ptr<ExtParamList, ExtParamListDeleter> list(NewExtParamList());
    if (list == nullptr) return nullptr;
    ParamValue* const* items = values.items;
    for (uint32_t i = 0; i < values.count; ++i) {
        std::unique_ptr<ExtParamInfo, ExtParamInfoDeleter> parameter(
            ExtParamInfoFromParamValue(*items[i]));
        if (parameter == nullptr || !AppendExtParamInfo(*list, parameter.get())) return nullptr;
        // The list owns the record from here; letting go before the append succeeded would leak it
        // on failure.
        parameter.release();
    }
    return list.release();
}

void FreeExtParamList(ExtParamList* list) {
    if (list == nullptr) return;
    ExtParamInfo** items = list->items;
    for (uint16_t i = 0; i < list->count; ++i) FreeExtParamInfo(items[i]);
    HeapRelease(items);
    HeapRelease(list);
}
