// RecordReading.cpp - the reading exports: DbReadRecord moves every statement of a rowset to its
// next record (by key in keyed reading), DbReadFieldValue hands one bound value to the host in
// its field's value type, and DbReadRecordEx reads a record and every value the host adopted a
// buffer for.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CurrentCodePage.h"
#include "DbBindingHandle.h"
#include "DbErrors.h"
#include "DbExportGuard.h"
#include "DbInterface.h"
#include "FieldValueForms.h"
#include "HostMemory.h"
#include "IntegerText.h"
#include "Logger.h"
#include "PreQEN3VDll.h"
#include "RowsetHandle.h"
#include "ServerHandle.h"
#include "TextConversion.h"
#include "TypedValue.h"
#include "ValueConversion.h"
#include "ValueText.h"
#include "ValueTypes.h"

// A read starts at one of the three exports, which set the driver's language and choose keyed or
// sequential reading from the rowset's sequentialMode. The driver fills the rowset's row buffers
// and null indicators, and the binding handles give access to single values from there. Plain
// values are copied or converted from the row. Memo and blob values take a second driver call
// through a reference held in the row. A record must therefore be read before its values, and the
// next read overwrites the indicators and buffers.
struct LongValueRef;

namespace {

using MorlibKQ500::SWCharString;

constexpr const char* kSource = "trdb_n3v";
constexpr int32_t kBufferTooSmallLine = 1972;
constexpr int32_t kValueTraceLine = 2190;
constexpr int32_t kNoBindingLine = 2607;
// The text of a value in its trace.
constexpr uint32_t kTraceTextBytes = 256;
// Room for the host form of any fixed-size value.
constexpr size_t kHostFormBytes = 16;

// Turns an empty vector into a null pointer, because data() of an empty vector may return a
// pointer that is not null. The driver then sees null where the rowset holds no buffer.
template <typename Element>
Element* bufferOf(std::vector<Element>& buffer) {
    return buffer.empty() ? nullptr : buffer.data();
}

// A null info makes this false. The two reading modes answer such a request in opposite ways:
// keyed reading reports success without reading, sequential reading refuses it.
bool singleRecordRequest(uint32_t request, const FetchInfo* info) {
    return info != nullptr && info->word4 == 0 && request == kReadSingleRecord;
}

// Reads into the buffers of statement 0 alone, since keyed reading is allowed for a single
// statement. The key bytes in keyValue were put there by DbRowsetHandle::updateKeyFromFilter.
DbError readByKey(DbRowsetHandle& rowset, uint32_t request, const FetchInfo* info,
                  ErrorInfoEntry** error) {
    if (singleRecordRequest(request, info)) return kDbOk;
    if (g_preQEN3VDll.SQLReadRecordByKey == nullptr) return kDbFailed;
    char16_t errorText[kErrorTextChars] = {};
    // Starts at 1, so a driver that leaves it untouched counts as having read a record. Just an
    // explicit 0 means the end.
    uint16_t recordRead = 1;
    // The flags of the previous record are wiped first; otherwise a column that was null there
    // could still look null in this record.
    std::fill(rowset.nullIndicators[0].begin(), rowset.nullIndicators[0].end(), 0);
    const LegacyStatus status = g_preQEN3VDll.SQLReadRecordByKey(
        rowset.connection(), rowset.tableHandles[0], bufferOf(rowset.keyValue),
        static_cast<uint32_t>(rowset.keyValue.size()), rowset.keyDatatype,
        static_cast<int16_t>(rowset.newKeyFlag), bufferOf(rowset.rowBuffers[0]),
        bufferOf(rowset.nullIndicators[0]), bufferOf(rowset.keyBuffers[0]),
        bufferOf(rowset.keyNullIndicators[0]), &recordRead, errorText);
    // The new-key mark is good for one call. It is lowered before the status is tested, so a
    // failed read uses it up as well, and the next call goes on with the same key until
    // updateKeyFromFilter raises the mark again.
    rowset.newKeyFlag = 0;
    if (status != kLegacyOk) return MakeDbError(status, errorText, error, rowset.language());
    return recordRead == 0 ? kDbNoMoreRecords : kDbOk;
}

// Advances each statement by one record and stops at the first error or end. The statements are
// not moved back: if the second of three has no more records, the first has already advanced and
// the third has not.
DbError readNext(DbRowsetHandle& rowset, uint32_t request, const FetchInfo* info,
                 ErrorInfoEntry** error) {
    if (singleRecordRequest(request, info)) return kDbRefusedInReadingMode;
    char16_t errorText[kErrorTextChars] = {};
    uint16_t recordRead = 1;
    for (uint32_t i = 0; i < rowset.statementCount; ++i) {
        std::fill(rowset.nullIndicators[i].begin(), rowset.nullIndicators[i].end(), 0);
        uint32_t unused = 0;
        LegacyStatus status = kLegacyOk;
        ConnectionRecord* connection = rowset.connection();
        // The extended entry is preferred because it also takes the summary items and the execute
        // options, through which the computed columns are delivered.
        if (g_preQEN3VDll.SQLReadRecordEx != nullptr) {
            // The last statement reads the computed columns too.
            const bool last = i + 1 == rowset.statementCount;
            // Rewritten on each turn because executeOptions lives as long as the rowset. With
            // three statements and two computed columns the flag goes 0, 0, 1; with no computed
            // columns it stays 0 throughout.
            rowset.executeOptions.computedValuesFlag = last && rowset.computedCount != 0 ? 1 : 0;
            status = g_preQEN3VDll.SQLReadRecordEx(
                connection, rowset.tableHandles[i], bufferOf(rowset.rowBuffers[i]),
                bufferOf(rowset.nullIndicators[i]), bufferOf(rowset.keyBuffers[i]),
                bufferOf(rowset.keyNullIndicators[i]), &recordRead, &unused, rowset.summaryItems,
                static_cast<uint16_t>(rowset.fieldCount), &rowset.executeOptions, errorText);
        } else if (g_preQEN3VDll.SQLReadRecord != nullptr) {
            // This entry has no arguments for summary items or options, so the computed buffers
            // play no part in the call.
            status = g_preQEN3VDll.SQLReadRecord(
                connection, rowset.tableHandles[i], bufferOf(rowset.rowBuffers[i]),
                bufferOf(rowset.nullIndicators[i]), bufferOf(rowset.keyBuffers[i]),
                bufferOf(rowset.keyNullIndicators[i]), &recordRead, &unused, errorText);
        } else {
            return kDbFailed;
        }
        if (status != kLegacyOk) return MakeDbError(status, errorText, error, rowset.language());
        // One statement without a record ends the whole read, since a row of the rowset needs a
        // record from each statement.
        if (recordRead == 0) return kDbNoMoreRecords;
    }
    return kDbOk;
}

// The reads below run in the calling thread's language, which each export sets once.
DbError readRecord(DbRowsetHandle& rowset, uint32_t request, const FetchInfo* info,
                   ErrorInfoEntry** error) {
    // sequentialMode was settled by DbRowsetHandle::execute and is 0 when an index key was found
    // for the selection.
    return rowset.sequentialMode == 0 ? readByKey(rowset, request, info, error)
                                      : readNext(rowset, request, info, error);
}

// How the values of one call are handed over: the code page of their texts, and whether each is
// traced (the level asked once a call).
struct ValueHandOver {
    uint32_t codePage = 0;
    bool traced = false;
};

ValueHandOver handOverOfThisCall() {
    return ValueHandOver{GetCurrentCodePage(), IsLogLevelEnabled(kTraceFieldValues)};
}

// The trace of a value read: its text made from the row's value in the host's form (an adopted
// buffer may hold only the legacy part of it), or the copied text itself.
void traceValue(const DbBindingHandle& binding, DbValueType type, const void* value, uint32_t size,
                uint32_t codePage) {
    // Tracing never changes the result of a read: the function returns nothing, and a value that
    // cannot be turned into text is left out of the log.
    SWCharString text;
    if (type == kDbTypeString || type == kDbTypeMemo) {
        text = static_cast<const char16_t*>(value);
    } else {
        // Sixteen bytes aligned to 8, enough for the host form of the fixed-size types. It is
        // zeroed so that bytes the copy does not write are defined when converted.
        alignas(8) uint8_t hostForm[kHostFormBytes] = {};
        const void* source = value;
        if (type != kDbTypeBlob) {
            // Goes back to the row's own data and not to the value handed over, because that value
            // may be in the adopted form, which the conversion below does not expect.
            CopyFieldValue(binding.data, type, ValueForm::Host, hostForm, sizeof hostForm,
                           codePage);
            source = hostForm;
        }
        char16_t converted[kTraceTextBytes / sizeof(char16_t)] = {};
        // For a blob the source is the address of the variable that holds the block pointer, as
        // passed in by readFieldValue. The text buffer is 256 bytes, which is 128 UTF-16 units.
        if (ConvertValue(source, type, 0, converted, kDbTypeString, kTraceTextBytes) != kDbOk)
            return;
        text = converted;
    }
    SWCharString sizeText;
    SWCharString typeText;
    FormatIntegerText(sizeText, size, 10);
    FormatIntegerText(typeText, type, 10);
    SWCharString record(u"At DbReadFieldValue. Data=");
    record += text;
    record += u",size=";
    record += sizeText;
    record += u",type=";
    record += typeText;
    LogRuntimeInfo(kSource, kValueTraceLine, record.c_str(), kTraceFieldValues);
}

// A memo or blob value out of its memo file: a new UTF-16 text, or the movable block.
DbError readLongValue(DbRowsetHandle& rowset, const DbBindingHandle& binding, DbValueType type,
                      void** value, uint16_t* isNull, uint32_t* ownership, uint32_t codePage,
                      ErrorInfoEntry** error) {
    // The row holds just a reference to the long value, so the driver has to fetch the content
    // from the table of the statement the binding belongs to.
    if (g_preQEN3VDll.SQLReadLongValue == nullptr) return kDbNotSupported;
    char16_t errorText[kErrorTextChars] = {};
    TableHandle* table = rowset.tableHandles[binding.statementNumber];
    void* longValue = nullptr;
    const LegacyStatus status = g_preQEN3VDll.SQLReadLongValue(
        table, static_cast<LongValueRef*>(binding.data), &longValue, errorText);
    if (status != kLegacyOk) return MakeDbError(status, errorText, error, rowset.language());
    if (longValue == nullptr) {
        // Nothing was read back: a null value, and the host's own pointer stays its own.
        *isNull = 1;
        *ownership = kValueInCallerBuffer;
        return kDbOk;
    }
    *ownership = kValueInDriverBuffer;
    // The driver's block itself goes to the host and is not freed here, unlike a memo's narrow
    // text, which is replaced by a new UTF-16 copy.
    if (type == kDbTypeBlob) {
        *value = longValue;
        return kDbOk;
    }
    const char* narrow = static_cast<const char*>(longValue);
    const size_t length = std::strlen(narrow);
    // Allows one UTF-16 unit for each narrow byte plus the terminator. A text of 5 bytes gets 6
    // units, or 12 bytes, and the copy below is bounded by the same count.
    auto* text = static_cast<char16_t*>(hostAlloc((length + 1) * sizeof(char16_t)));
    if (text != nullptr) {
        const std::optional<std::u16string> wide = WideText(narrow, codePage);
        CopyWideBoundedTerminated(text, wide ? wide->c_str() : nullptr,
                                  static_cast<uint32_t>(length + 1));
    }
    // The driver's text is released before the allocation is checked, so it is given back on the
    // out-of-memory path too.
    g_preQEN3VDll.SQLFreeLongValue(table, &longValue, errorText);
    if (text == nullptr) return kDbOutOfMemory;
    *value = text;
    return kDbOk;
}

// Fixes the type and size first, then makes sure there is a buffer, then looks at the null flag,
// and only then copies. The type is therefore reported for null values as well.
DbError readFieldValue(DbRowsetHandle* rowset, DbBindingHandle* binding, void** value,
                       uint32_t valueSize, uint16_t* isNull, uint32_t* valueType,
                       uint32_t* ownership, const ValueHandOver& handOver, ErrorInfoEntry** error) {
    const uint32_t codePage = handOver.codePage;
    const FieldShape shape = FieldShapeOf(*binding);
    const DbValueType type = shape.type;
    *valueType = type;
    // A string's length counts UTF-16 units and the size counts bytes: a length of 20 gives 40
    // bytes.
    uint32_t size = type == kDbTypeString ? shape.length * 2 : shape.length;
    const bool adopted = binding->callerBuffer != nullptr;
    const bool longValue = type == kDbTypeMemo || type == kDbTypeBlob;
    if (adopted) {
        // An adopted buffer takes the bound size of a fixed type. A date and time is widened to a
        // full DateRecord just when the host's buffer has room for one; a smaller buffer keeps the
        // shorter bound form.
        if (IsFixedSizeType(type)) {
            size = BoundValueSize(type);
            if (type == kDbTypeDateTime && valueSize >= sizeof(DateRecord)) size = sizeof(DateRecord);
        }
        // Tested before anything is written. An adopted buffer belongs to the host and is not
        // replaced by a larger one at this point, so a size that does not fit ends the read.
        if (size > valueSize) {
            LogAssertIfEnabled(kSource, kBufferTooSmallLine, "FALSE");
            return kDbFailed;
        }
    } else if (!longValue) {
        if (IsFixedSizeType(type)) size = ValueTypeSize(type);
        // A host buffer without an address holds nothing, whatever its size says.
        uint32_t bufferSize = *value != nullptr ? valueSize : 0;
        // EnsureBufferSize may put a new buffer into *value. The allocated result decides the
        // ownership reported, which tells the host whose buffer it now holds.
        uint32_t allocated = 0;
        if (EnsureBufferSize(&bufferSize, size, value, &allocated) != kDbOk) return kDbOutOfMemory;
        *ownership = allocated != 0 ? kValueInDriverBuffer : kValueInCallerBuffer;
    }
    if (binding->data == nullptr) return kDbFailed;
    *isNull = binding->nullIndicator != nullptr ? *binding->nullIndicator : 0;
    // A null value ends here with success, and the contents of the value buffer are not written.
    if (*isNull != 0) return kDbOk;
    if (longValue) {
        const DbError code =
            readLongValue(*rowset, *binding, type, value, isNull, ownership, codePage, error);
        // A long value can also turn out to be null during its own read. That ends the call before
        // the trace, as there is no value to show.
        if (code != kDbOk || *isNull != 0) return code;
    } else {
        // Adopted buffers get the adopted form and other buffers the host form, so the size worked
        // out above must come from the same branch as the form.
        CopyFieldValue(binding->data, type, adopted ? ValueForm::Adopted : ValueForm::Host, *value,
                       size, codePage);
    }
    if (handOver.traced)
        traceValue(*binding, type, type == kDbTypeBlob ? static_cast<const void*>(value) : *value,
                   size, codePage);
    return kDbOk;
}

// Reads the record first and then walks the bindings. isNull, valueType and ownership are parallel
// to bindings and need count entries each.
DbError readRecordEx(DbRowsetHandle* rowset, uint32_t request, const FetchInfo* info,
                     DbBindingHandle** bindings, void* notRead1, void* notRead2, uint32_t count,
                     uint16_t* isNull, uint32_t* valueType, uint32_t* ownership,
                     ErrorInfoEntry** error) {
    const ValueHandOver handOver = handOverOfThisCall();
    // notRead1 and notRead2 must be non-null although their contents are not used.
    if (rowset == nullptr || bindings == nullptr || notRead1 == nullptr || notRead2 == nullptr ||
        isNull == nullptr || valueType == nullptr || ownership == nullptr)
        return kDbMissingArgument;
    g_preQEN3VDll.SetLanguage(rowset->language());
    const DbError read = readRecord(*rowset, request, info, error);
    // Without a record, whether at the end or after an error, no binding is touched and the output
    // arrays keep what they held.
    if (read != kDbOk) return read;
    for (uint32_t index = 0; index < count; ++index) {
        DbBindingHandle* binding = bindings[index];
        if (binding == nullptr) {
            LogAssertIfEnabled(kSource, kNoBindingLine, "FALSE");
            // The record has already been read and earlier bindings already have their values;
            // neither is undone.
            return kDbMissingArgument;
        }
        // A binding without an adopted buffer is skipped, but its place in the output arrays stays
        // reserved and unwritten. If only bindings 0 and 2 are adopted, results go to entries 0
        // and 2.
        if (binding->callerBuffer == nullptr) continue;
        const DbError code =
            readFieldValue(rowset, binding, &binding->callerBuffer, binding->callerBufferSize,
                           &isNull[index], &valueType[index], &ownership[index], handOver, error);
        if (code != kDbOk) return code;
    }
    return kDbOk;
}

}  // namespace

extern "C" DB_EXPORT DbError DB_API DbReadRecord(DbRowsetHandle* rowset, uint32_t request,
                                                 uint32_t notRead, const FetchInfo* info,
                                                 ErrorInfoEntry** error) {
    (void)notRead;
    // The whole body runs inside the export guard, the null test included. info may be null, which
    // simply rules out the single-record request.
    return GuardDbExport([&] {
        if (rowset == nullptr) return kDbMissingArgument;
        g_preQEN3VDll.SetLanguage(rowset->language());
        return readRecord(*rowset, request, info, error);
    });
}

extern "C" DB_EXPORT DbError DB_API DbReadRecordEx(DbRowsetHandle* rowset, uint32_t request,
                                                   uint32_t notRead, const FetchInfo* info,
                                                   DbBindingHandle** bindings, void* notRead1,
                                                   void* notRead2, uint32_t count,
                                                   uint16_t* isNull, uint32_t* valueType,
                                                   uint32_t* ownership, ErrorInfoEntry** error) {
    (void)notRead;
    // The arguments are checked inside readRecordEx, so the null tests and the language setting
    // happen within the guard as well.
    return GuardDbExport([&] {
        return readRecordEx(rowset, request, info, bindings, notRead1, notRead2, count, isNull,
                            valueType, ownership, error);
    });
}

extern "C" DB_EXPORT DbError DB_API DbReadFieldValue(DbRowsetHandle* rowset,
                                                     DbBindingHandle* binding, uint32_t notRead1,
                                                     uint32_t notRead2, void** value,
                                                     uint32_t valueSize, uint16_t* isNull,
                                                     uint32_t* valueType, uint32_t* ownership,
                                                     ErrorInfoEntry** error) {
    (void)notRead1;
    (void)notRead2;
    // Hands over one value of the current record without moving the rowset. The host's own buffer
    // pointer is passed by address, since the read may replace it.
    return GuardDbExport([&] {
        const ValueHandOver handOver = handOverOfThisCall();
        if (rowset == nullptr || binding == nullptr || value == nullptr || isNull == nullptr ||
            valueType == nullptr || ownership == nullptr)
            return kDbMissingArgument;
        g_preQEN3VDll.SetLanguage(rowset->language());
        return readFieldValue(rowset, binding, value, valueSize, isNull, valueType, ownership,
                              handOver, error);
    });
}
