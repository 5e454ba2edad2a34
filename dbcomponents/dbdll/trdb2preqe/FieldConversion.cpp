// FieldConversion.cpp - summary items with their summary retyping, named expressions of the
// expression fields, and the column map that sorts the computed fields to the end.
#include "FieldConversion.h"

#include <vector>

#include "ConvertShared.h"
#include "LegacyQueryRecords.h"
#include "trdb_n3v/CurrentCodePage.h"

namespace {

// What a summary does to the type of the value it reads.
enum class Retype {
    NumberUnlessCurrency,  // sums and averages: a number, a currency stays currency
    NumberForIntegers,     // maximum and minimum: integers become numbers, others keep their type
    Count,                 // counts: a 32-bit integer, an unsigned one staying unsigned
    Number,
};

// By summary kind 1 to 10.
constexpr Retype kRetypeByKind[kSummaryLastKind] = {
    Retype::NumberUnlessCurrency,  // 1 sum
    Retype::NumberUnlessCurrency,  // 2 average
    Retype::NumberForIntegers,     // 3 maximum
    Retype::NumberForIntegers,     // 4 minimum
    Retype::Count,                 // 5 count
    Retype::Count,                 // 6
    Retype::NumberUnlessCurrency,  // 7
    Retype::NumberUnlessCurrency,  // 8
    Retype::Number,                // 9
    Retype::Number,                // 10
};

// The legacy lengths that go with the retyped values. They are set together with the type, so a
// retyped item does not keep the byte size of the field it came from.
constexpr uint16_t kNumberBytes = 8;
constexpr uint16_t kCountBytes = 4;

// Leans on the order of the type codes: whatever lies at or below kDbTypeUInt32 counts as an
// integer, while the two 64-bit codes lie apart and are named one by one.
bool isIntegerType(uint32_t type) {
    return type <= kDbTypeUInt32 || type == kDbTypeInt64 || type == kDbTypeUInt64;
}

// Works on the type and length already stored in the item, so both must be filled in before the
// call.
void retype(SummaryItem& item, uint32_t summaryKind) {
    if (summaryKind == kSummaryNone) return;
    // Guards the table lookup below. A kind past the table is reported and the item keeps the
    // field's own type and length; the conversion goes on.
    if (summaryKind > kSummaryLastKind) {
        ReportConvertFault("FALSE");
        return;
    }
    const uint16_t type = item.valueType;
    // Kinds start at 1 and the table at 0: kind 3, a maximum, reads entry 2 and so turns an
    // integer into a number but leaves a string or a date as it is.
    switch (kRetypeByKind[summaryKind - 1]) {
        case Retype::NumberUnlessCurrency:
            // Leaves before the length is touched, so a currency sum keeps the currency's own
            // length as well.
            if (type == kDbTypeCurrency) return;
            item.valueType = kDbTypeNumber;
            item.valueLength = kNumberBytes;
            return;
        case Retype::NumberForIntegers:
            if (!isIntegerType(type)) return;
            item.valueType = kDbTypeNumber;
            item.valueLength = kNumberBytes;
            return;
        case Retype::Count:
            // The length becomes 4 whichever type results: a count over a string item of length 21
            // ends as a 32-bit integer of length 4.
            if (type != kDbTypeUInt32) item.valueType = kDbTypeInt32;
            item.valueLength = kCountBytes;
            return;
        case Retype::Number:
            item.valueType = kDbTypeNumber;
            item.valueLength = kNumberBytes;
            return;
    }
}

// The text copies are not checked here. The copier remembers a failure, and the caller asks for it
// once after its loop.
void fillSummaryItem(SummaryItem& item, const FieldInfo& field, uint32_t position,
                     NarrowCopier& narrow) {
    item.fieldName = narrow.copy(field.name);
    item.tableAlias = narrow.aliasOf(field);
    item.aggregateKind = static_cast<uint16_t>(field.summaryKind);
    item.expressionFlag = IsExpressionField(field) ? 1 : 0;
    // The length below is chosen by the field's own type, not by the converted one: a string of 40
    // bytes gives 40 / 2 + 1 = 21.
    item.valueType = static_cast<uint16_t>(ToLegacyFieldType(field.valueType));
    // A string's length counts its narrow characters and the terminator.
    item.valueLength = static_cast<uint16_t>(
        field.valueType == kDbTypeString ? field.byteSize / 2 + 1 : field.byteSize);
    item.hostWord = static_cast<uint16_t>(field.columnWord);
    item.position = static_cast<uint16_t>(position);
    // Has to come last, since it reads the value type and overwrites the length set above.
    retype(item, field.summaryKind);
}

}  // namespace

LegacyStatus ConvertResultFields(FieldInfo* const* fields, uint32_t count, SummaryItem*** items) {
    *items = nullptr;
    if (count == 0 || fields == nullptr) return kLegacyOk;
    const int32_t itemCount = static_cast<int32_t>(count);
    const LegacyStatus status = AllocSummaryItems(items, &itemCount);
    if (status != kLegacyOk) return status;
    NarrowCopier narrow(GetCurrentCodePage());
    for (uint32_t i = 0; i < count; ++i) {
        // The item of a null field stays at its defaults, and the numbering does not close up:
        // field index 2 still gets position 3.
        if (fields[i] == nullptr) {
            ReportConvertFault("FALSE");
            continue;
        }
        fillSummaryItem(*(*items)[i], *fields[i], i + 1, narrow);
    }
    // Items may be partly filled by now; the release frees whatever texts they hold and sets
    // *items back to null.
    if (!narrow.failed()) return kLegacyOk;
    FreeSummaryItems(items, count);
    return kConvertOutOfMemory;
}

LegacyStatus ConvertExpressionItems(FieldInfo* const* fields, uint32_t count,
                                    ExpressionItem*** items, uint32_t* itemCount) {
    *items = nullptr;
    *itemCount = 0;
    if (count == 0 || fields == nullptr) return kLegacyOk;
    int32_t expressions = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // One null field ends the whole conversion with an empty result and a good status. This
        // happens before anything is allocated, and it lets the second loop dereference the fields
        // unchecked.
        if (fields[i] == nullptr) return kLegacyOk;
        if (IsExpressionField(*fields[i])) ++expressions;
    }
    if (expressions == 0) return kLegacyOk;
    const LegacyStatus status = AllocExpressionItems(items, &expressions);
    if (status != kLegacyOk) return status;
    NarrowCopier narrow(GetCurrentCodePage());
    int32_t next = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const FieldInfo& field = *fields[i];
        if (!IsExpressionField(field)) continue;
        // The items are numbered apart from the fields: expression fields at 1 and 4 fill items 0
        // and 1. Both loops use the same test, so next stays within the allocated count.
        ExpressionItem& item = *(*items)[next++];
        item.name = narrow.copy(field.name);
        item.sqlText = narrow.copy(field.secondName);
    }
    if (narrow.failed()) {
        // This release takes the array by value, so the caller's pointer has to be cleared
        // separately.
        FreeNameRecordArray(*items, &expressions);
        *items = nullptr;
        return kConvertOutOfMemory;
    }
    *itemCount = static_cast<uint32_t>(expressions);
    return kLegacyOk;
}

LegacyStatus BuildColumnMap(FieldInfo** fields, uint32_t count, uint32_t** map) {
    *map = nullptr;
    if (fields == nullptr || count == 0) return kLegacyOk;
    auto* positions = static_cast<uint32_t*>(hostAlloc(count * sizeof(uint32_t)));
    FieldInfo** reordered = NewPointerArray<FieldInfo>(count);
    if (positions == nullptr || reordered == nullptr) {
        hostFree(positions);
        hostFree(reordered);
        return kConvertOutOfMemory;
    }
    // Null pointers are looked for before the passes below, while `fields` is still in its first
    // order, so a refusal leaves it untouched.
    for (uint32_t i = 0; i < count; ++i) {
        if (fields[i] != nullptr) continue;
        ReportConvertFault("FALSE");
        hostFree(positions);
        hostFree(reordered);
        return kConvertMissingRecord;
    }
    uint32_t next = 0;
    // One pass for the table columns, then one for the computed fields, with next running on
    // across both. For column A, sum B, column C, expression D the order becomes A C B D and the
    // map 0, 2, 1, 3.
    for (bool computed : {false, true}) {
        for (uint32_t i = 0; i < count; ++i) {
            if (IsComputedField(*fields[i]) != computed) continue;
            positions[i] = next;
            reordered[next++] = fields[i];
        }
    }
    // Copied back only after both passes, because they read `fields` by its old positions.
    for (uint32_t i = 0; i < count; ++i) fields[i] = reordered[i];
    hostFree(reordered);
    *map = positions;
    return kLegacyOk;
}
