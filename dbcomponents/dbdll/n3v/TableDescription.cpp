// TableDescription.cpp - the columns an object returns: a statement that returns no rows is sent
// on the handle's command and each column of its result is described through the client library
// into a FieldList entry, with the value type and buffer length the row reader will use.
#include "TableDescription.h"

#include <cstring>
#include <memory>
#include <string>

#include "ClientLoaders.h"
#include "ColumnDescription.h"
#include "ConnectionRecord.h"
#include "LegacyHeap.h"
#include "LegacyMessages.h"
#include "LegacyText.h"
#include "ParamValues.h"
#include "ProcInputDialog.h"
#include "ProcValueSql.h"
#include "TableNames.h"
#include "olddb/ExportGuard.h"
#include "olddb/LegacyEntryPoints.h"

namespace {

// The common-services library under its legacy file name (the second of its pair).
constexpr uint32_t kLegacyCommonServices = 1;

// Columns that no value type serves: security labels, and variable binary where the legacy
// common-services library cannot convert it.
bool isSkipped(int32_t datatype) {
    if (datatype == HAL_DT_SENSITIVITY || datatype == HAL_DT_BOUNDARY) return true;
    return datatype == HAL_DT_VARBINARY && g_halCSDll.GetLibraryIndex() == kLegacyCommonServices;
}

LegacyStatus tooManyColumns(ErrorTextBuffer error) {
    LoadLanguageString(kStringTooManyColumns, error, kErrorTextChars);
    return kLegacyFailed;
}

// The text after the last point of a name.
const char* tablePartOf(const char* name) {
    const char* point = FindLastChar(name, '.');
    return point != nullptr ? point + 1 : name;
}

// Cancels what is left of the describe statement; the diagnostics of the failure that led here
// are already in the caller's text, which a failing cancel does not overwrite.
void cancelStatement(ConnectionRecord& connection) {
    char16_t ignored[kErrorTextChars] = {};
    connection.CancelCommand(ignored, connection.Command().handle());
}

// Sends the statement on the handle's command and describes the columns of its result into the
// list.
LegacyStatus sendAndDescribe(TableHandle& table, FieldList& list, const char* statement,
                             ErrorTextBuffer error) {
    ConnectionRecord& connection = *table.connection;
    LegacyStatus status = connection.ExecuteSql(statement, error, 0);
    if (status != kLegacyOk) return status;
    uint32_t columns = 0;
    status = connection.ColumnCountOrError(&columns, error);
    if (status != kLegacyOk) {
        cancelStatement(connection);
        return status;
    }
    if (columns == 0) {
        cancelStatement(connection);
        return kLegacyNoUsableColumns;
    }
    if (columns > kMaxDescribedLength) {
        cancelStatement(connection);
        return tooManyColumns(error);
    }
    list.fields = HeapNewArray<FieldDescription>(columns);
    if (list.fields == nullptr) {
        cancelStatement(connection);
        return kLegacyOutOfMemory;
    }
    list.fieldCount = static_cast<uint16_t>(columns);
    return DescribeColumns(table, list, error);
}

// The list of a description: the handle's kind and its table part, no columns yet. A
// procedure's name loses its "Proc(" wrapper here, in the handle.
std::unique_ptr<FieldList, FieldListDeleter> newDescription(TableHandle& table) {
    std::unique_ptr<FieldList, FieldListDeleter> list(HeapNew<FieldList>());
    if (list == nullptr) return nullptr;
    list->tableKind = table.tableKind;
    if (table.tableKind == kTableKindProcedure) StripProcWrapper(table.name);
    list->tablePart = HeapCopyText(tablePartOf(table.name));
    if (list->tablePart == nullptr) return nullptr;
    return list;
}

// The statement that runs a stored procedure for its result columns with the handle's values:
// its name, then the values, the first after " " and the others after ", ".
LegacyStatus procedureStatement(TableHandle& table, ProcValueRules rules, std::string& statement) {
    statement = table.name;
    return AppendProcArguments(statement, table.parameters, rules);
}

LegacyStatus describeTable(TableHandle& table, FieldList** description, ErrorTextBuffer error) {
    std::unique_ptr<FieldList, FieldListDeleter> list = newDescription(table);
    if (list == nullptr) return kLegacyOutOfMemory;

    LegacyStatus status = kLegacyOk;
    std::string statement;
    if (table.tableKind == kTableKindProcedure) {
        // The user gives the values first.
        status = PromptProcInputs(table, error);
        if (status == kLegacyOk)
            status = procedureStatement(table, ProcValueRules::DescribeTable, statement);
        if (status != kLegacyOk) return status;
    } else {
        statement.append("SELECT * FROM ").append(table.name).append(" WHERE 0 = 1");
    }
    status = sendAndDescribe(table, *list, statement.c_str(), error);
    if (status != kLegacyOk) return status;
    *description = list.release();
    return kLegacyOk;
}

// True when every record of the caller's list is there.
bool wholeList(const ExtParamList* parameters) {
    if (parameters == nullptr) return true;
    ExtParamInfo* const* items = parameters->items;
    for (uint16_t i = 0; i < parameters->count; ++i) {
        if (items[i] == nullptr) return false;
    }
    return true;
}

// A procedure described with the caller's values, which replace the handle's.
LegacyStatus describeProcedure(TableHandle& table, FieldList** description,
                               const ExtParamList* parameters, ErrorTextBuffer error) {
    std::unique_ptr<FieldList, FieldListDeleter> list = newDescription(table);
    if (list == nullptr) return kLegacyOutOfMemory;
    ClearParamArray(table.parameters);
    if (!AppendParamValuesFromExt(table.parameters, parameters)) return kLegacyOutOfMemory;
    std::string statement;
    LegacyStatus status =
        procedureStatement(table, ProcValueRules::DescribeProcedure, statement);
    if (status != kLegacyOk) return status;
    status = sendAndDescribe(table, *list, statement.c_str(), error);
    if (status != kLegacyOk) return status;
    *description = list.release();
    return kLegacyOk;
}

// True when the handle can be described: it has a connection and a name.
bool describable(const TableHandle* table) {
    return table != nullptr && table->connection != nullptr && table->name != nullptr;
}

}  // namespace

LegacyStatus DescribeColumns(TableHandle& table, FieldList& list, ErrorTextBuffer error) {
    ConnectionRecord& connection = *table.connection;
    FieldDescription* entries = list.fields;
    const uint32_t columns = list.fieldCount;
    uint32_t described = 0;
    uint32_t size = 0;
    for (uint32_t column = 1; column <= columns; ++column) {
        HalDataFormat format{};
        const LegacyStatus status =
            connection.DescribeColumnOrError(static_cast<int16_t>(column), &format, error);
        if (status != kLegacyOk) return status;
        if (isSkipped(format.datatype)) continue;

        ColumnDescription description;
        description.SetDateOption(table.dateOption);
        description.MapServerType(static_cast<uint32_t>(format.datatype));
        const bool fits = description.SetDeclaredLength(static_cast<uint32_t>(format.maxLength));
        const uint32_t declared = description.GetDeclaredLength();
        // Lengths, offsets and their sum are 16-bit words of the description and size the row
        // buffers: a column that passes them is refused, never cut.
        if (!fits || declared > kMaxDescribedLength || size + declared > kMaxDescribedLength)
            return tooManyColumns(error);

        FieldDescription& entry = entries[described];
        entry.name = HeapCopyText(format.name, strnlen(format.name, sizeof format.name - 1));
        if (entry.name == nullptr) return kLegacyOutOfMemory;
        entry.valueType = description.GetValueType();
        entry.bufferLength = description.GetStorageLength();
        entry.serverDatatype = static_cast<uint16_t>(format.datatype);
        entry.descriptionOffset = static_cast<uint16_t>(size);
        entry.declaredLength = static_cast<uint16_t>(declared);
        entry.reserved8 = 0;
        entry.reserved12 = 0;
        entry.reserved14 = 1;
        entry.reserved22 = 0;
        size += declared;
        ++described;
    }
    list.descriptionSize = static_cast<uint16_t>(size);
    if (described == 0) return kLegacyNoUsableColumns;
    list.fieldCount = static_cast<uint16_t>(described);
    return kLegacyOk;
}

void FreeFieldList(FieldList* list) {
    if (list == nullptr) return;
    FieldDescription* entries = list->fields;
    if (entries != nullptr) {
        for (uint16_t i = 0; i < list->fieldCount; ++i) HeapRelease(entries[i].name);
        HeapRelease(entries);
    }
    HeapRelease(list->tablePart);
    HeapRelease(list);
}

LegacyStatus DB_API SQLDescribeTable(TableHandle* table, uint32_t flag, FieldList** description,
                                     ErrorTextBuffer error) {
    (void)flag;
    if (description == nullptr) return kLegacyBadArgument;
    *description = nullptr;
    if (!describable(table)) return kLegacyBadArgument;
    return GuardExport(kLegacyOutOfMemory, kLegacyFailed,
                       [&] { return describeTable(*table, description, error); });
}

LegacyStatus DB_API SQLDescribeProcedure(TableHandle* table, uint16_t flag, FieldList** description,
                                         ExtParamList* parameters, ErrorTextBuffer error) {
    if (table == nullptr || table->tableKind != kTableKindProcedure)
        return SQLDescribeTable(table, flag, description, error);
    if (description == nullptr) return kLegacyBadArgument;
    *description = nullptr;
    if (!describable(table) || !wholeList(parameters)) return kLegacyBadArgument;
    return GuardExport(kLegacyOutOfMemory, kLegacyFailed, [&] {
        return describeProcedure(*table, description, parameters, error);
    });
}

LegacyStatus DB_API SQLFreeTableDescription(FieldList** description, ErrorTextBuffer error) {
    (void)error;
    if (description == nullptr) return kLegacyOk;
    FreeFieldList(*description);
    *description = nullptr;
    return kLegacyOk;
}
