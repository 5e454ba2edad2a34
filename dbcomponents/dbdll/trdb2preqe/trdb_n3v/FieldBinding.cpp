// FieldBinding.cpp - the binding exports: DbBindToField finds the query field a FieldRef names
// (by position through the column map, or by name) and points a new binding at its value and
// null word; DbBindToFieldEx also adopts the host's buffer for fields it can hold.
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "ConvertShared.h"
#include "CurrentCodePage.h"
#include "DbBindingHandle.h"
#include "DbExportGuard.h"
#include "DbInterface.h"
#include "IntegerText.h"
#include "Logger.h"
#include "PreQEN3VDll.h"
#include "RowsetHandle.h"
#include "TextConversion.h"
#include "ValueTypes.h"
#include "olddb/FieldList.h"
#include "olddb/QueryRecords.h"

namespace {

using MorlibKQ500::SWCharString;

constexpr const char* kAssertSource = "trdb_n3v";
constexpr int32_t kNoBindingLine = 2510;
constexpr int32_t kNoBufferLine = 2523;
constexpr int32_t kNotAdoptedLine = 2574;
constexpr const char* kNotAdoptedCondition =
    "usingClientInfo || returnedType == blobValue || returnedType == memoValue || "
    "(returnedType == stringValue && nBytesInField > 256)";
// Strings up to this many characters are expected to come in a buffer of the host's.
constexpr uint32_t kLongStringChars = 256;

bool isEmptyName(const char* name) { return name == nullptr || name[0] == '\0'; }

// The name a field is found by: its summary item's once the rowset built them, else its
// column's; none for a field without either.
const char* fieldNameOf(const DbRowsetHandle& rowset, uint32_t field) {
    if (rowset.summaryRecordsBuilt != 0)
        return rowset.summaryItems != nullptr && rowset.summaryItems[field] != nullptr
                   ? rowset.summaryItems[field]->fieldName
                   : nullptr;
    const FieldDescription* column = rowset.columnEntries[field];
    return column != nullptr ? column->name : nullptr;
}

// The field a FieldRef names by name: the first whose name collates equal to the name with its
// occurrence suffix, else the "Expr" column it names, else the first field.
uint32_t fieldByName(const DbRowsetHandle& rowset, const FieldRef& ref, uint32_t codePage) {
    const SWCharString base(ref.name);
    SWCharString wanted = base;
    if (ref.occurrence != 0) {
        SWCharString number;
        FormatIntegerText(number, ref.occurrence, 10);
        wanted += u"(";
        wanted += number;
        wanted += u")";
    }
    const bool builtItems = rowset.summaryRecordsBuilt != 0;
    for (uint32_t j = 0; j < rowset.fieldCount; ++j) {
        const char* name = fieldNameOf(rowset, j);
        if (!builtItems && rowset.columnEntries[j] == nullptr) continue;
        if (wanted.collate(WideString(name, codePage)) == 0) return j;
    }
    if (!builtItems) {
        const int32_t position = ParseExprColumnIndex(base);
        if (position >= 0 && static_cast<uint32_t>(position) < rowset.fieldCount) {
            const FieldDescription* column = rowset.columnEntries[position];
            if (column != nullptr && isEmptyName(column->name))
                return static_cast<uint32_t>(position);
        }
    }
    return 0;
}

// Points the binding at field `i`: 0, or 11 for a column field without a column to read.
DbError locate(const DbRowsetHandle& rowset, uint32_t i, const FieldRef& ref,
               DbBindingHandle& binding, uint32_t codePage) {
    if (rowset.summaryRecordsBuilt != 0 && rowset.summaryItems != nullptr) {
        SummaryItem* item = rowset.summaryItems[i];
        binding.summaryItem = item;
        if (item != nullptr && IsComputedItem(*item)) {
            uint32_t p = 0;
            while (p < rowset.computedFieldIndexes.size() && rowset.computedFieldIndexes[p] != i)
                ++p;
            // A field missing from the list has no place to read: reading it answers 11.
            if (p == rowset.computedFieldIndexes.size()) return kDbOk;
            binding.nullIndicator = const_cast<uint16_t*>(rowset.computedNulls.data()) + p;
            binding.data =
                const_cast<uint8_t*>(rowset.computedValues.data()) + item->valueOffset;
            return kDbOk;
        }
    }
    FieldDescription* entry = rowset.columnEntries[i];
    // A second field on a column, or a field without table, reads nothing.
    if (entry == nullptr) return kDbFailed;
    const uint32_t statement = rowset.statementNumbers[i];
    binding.statementNumber = statement;
    binding.columnEntry = entry;
    const FieldList& description = *rowset.descriptions[statement];
    const SWCharString entryName = WideString(entry->name, codePage);
    uint32_t selectedBefore = 0;
    uint32_t sameNameBefore = 0;
    for (uint16_t c = 0; c < description.fieldCount; ++c) {
        const FieldDescription& column = description.fields[c];
        const bool sameName = WideString(column.name, codePage).compareNoCase(entryName) == 0;
        if (sameName && sameNameBefore == ref.occurrence) {
            binding.nullIndicator =
                const_cast<uint16_t*>(rowset.nullIndicators[statement].data()) + selectedBefore;
            binding.data =
                const_cast<uint8_t*>(rowset.rowBuffers[statement].data()) + entry->selectedOffset;
            return kDbOk;
        }
        if (column.selected != 0) ++selectedBefore;
        if (sameName) ++sameNameBefore;
    }
    return kDbOk;
}

DbError bindToField(DbRowsetHandle* rowset, const FieldRef* ref, DbBindingHandle** binding) {
    const uint32_t codePage = GetCurrentCodePage();
    if (rowset == nullptr || ref == nullptr || binding == nullptr || rowset->fieldCount == 0)
        return kDbMissingArgument;
    const bool byPosition = ref->mode == kFieldRefByPosition;
    if (byPosition && (ref->position < 1 || ref->position > rowset->fieldCount))
        return kDbMissingArgument;
    std::unique_ptr<DbBindingHandle> made(new (std::nothrow) DbBindingHandle);
    *binding = made.get();
    if (made == nullptr) return kDbOutOfMemory;
    uint32_t i = 0;
    if (byPosition)
        i = rowset->columnMap != nullptr ? rowset->columnMap[ref->position - 1]
                                         : ref->position - 1;
    else
        i = fieldByName(*rowset, *ref, codePage);
    const DbError located = locate(*rowset, i, *ref, *made, codePage);
    if (located != kDbOk) {
        *binding = nullptr;
        return located;
    }
    made.release();
    return kDbOk;
}

// Adopts the request's buffer when it holds the field's value in the requested type.
bool adopt(DbBindingHandle& binding, const FieldBindingRequest& request) {
    const FieldShape shape = FieldShapeOf(binding);
    if (shape.type != request.valueType || shape.type == kDbTypeMemo || shape.type == kDbTypeBlob)
        return false;
    const uint32_t need = shape.type == kDbTypeString ? shape.length * 2 : BoundValueSize(shape.type);
    if (need > request.bufferSize) return false;
    binding.callerBuffer = request.buffer;
    binding.callerBufferSize = request.bufferSize;
    binding.callerValueType = request.valueType;
    return true;
}

DbError bindToFieldEx(DbRowsetHandle* rowset, const FieldBindingRequest* request,
                      uint16_t* usingClientInfo, DbBindingHandle** binding) {
    if (rowset == nullptr || request == nullptr || usingClientInfo == nullptr)
        return kDbMissingArgument;
    g_preQEN3VDll.SetLanguage(rowset->language());
    const DbError bound = bindToField(rowset, &request->field, binding);
    if (bound != kDbOk) return bound;
    if (*binding == nullptr) {
        LogAssertIfEnabled(kAssertSource, kNoBindingLine, "FALSE");
        return kDbFailed;
    }
    if (request->bufferSize == 0) return kDbOk;
    if (request->buffer == nullptr) {
        LogAssertIfEnabled(kAssertSource, kNoBufferLine, "FALSE");
        return kDbFailed;
    }
    *usingClientInfo = adopt(**binding, *request) ? 1 : 0;
    const FieldShape shape = FieldShapeOf(**binding);
    if (*usingClientInfo == 0 && shape.type != kDbTypeMemo && shape.type != kDbTypeBlob &&
        !(shape.type == kDbTypeString && shape.length > kLongStringChars))
        LogAssertIfEnabled(kAssertSource, kNotAdoptedLine, kNotAdoptedCondition);
    return kDbOk;
}

}  // namespace

extern "C" DB_EXPORT DbError DB_API DbBindToField(DbRowsetHandle* rowset, const FieldRef* field,
                                                  DbBindingHandle** binding,
                                                  ErrorInfoEntry** error) {
    (void)error;
    return GuardDbExport([&] { return bindToField(rowset, field, binding); });
}

extern "C" DB_EXPORT DbError DB_API DbBindToFieldEx(DbRowsetHandle* rowset,
                                                    const FieldBindingRequest* request,
                                                    uint16_t* usingClientInfo,
                                                    DbBindingHandle** binding,
                                                    ErrorInfoEntry** error) {
    (void)error;
    return GuardDbExport([&] { return bindToFieldEx(rowset, request, usingClientInfo, binding); });
}
