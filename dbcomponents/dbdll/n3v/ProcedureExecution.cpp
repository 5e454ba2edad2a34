// ProcedureExecution.cpp - the stored-procedure path of the execute entry. Describing the
// procedure ran it with the same values, so its rows already wait on the command; the path
// prepares their reading by field position and keeps the call it would send as text.
#include "ProcedureExecution.h"

#include <new>
#include <string>

#include "ConnectionRecord.h"
#include "LegacyHeap.h"
#include "ProcValueSql.h"
#include "RowsetRecords.h"
#include "WaitCursor.h"
#include "olddb/LegacyEntryPoints.h"

namespace {

constexpr const char* kExecPrefix = "EXEC ";

// The selected or the key fields of the list into the record's entries; a procedure's result
// columns are its fields, so each is read at its position.
LegacyStatus fillColumns(const FieldList& fields, RowsetRecord& record, bool keys) {
    return FillRowsetColumns(
        fields, record, keys, true,
        [keys](const FieldDescription& field, uint16_t position, RowsetColumn& column) {
            FillRowsetColumn(column, field, position, keys, static_cast<uint16_t>(position + 1));
            column.declaredLength = field.declaredLength;
        });
}

// The call: the name and the values, each through the one checked writer.
LegacyStatus writeCall(const TableHandle& table, const ExtParamList* parameters,
                       std::string& call) {
    call = table.name;
    if (parameters == nullptr) return kLegacyOk;
    return AppendProcArguments(call, *parameters, ProcValueRules::Call);
}

LegacyStatus placeCall(TableHandle& table, const std::string& call, SqlTextRecord* record,
                       uint16_t layout) {
    if (layout != 0) {
        char* text = HeapCopyText((kExecPrefix + call).c_str());
        if (text == nullptr) return kLegacyOutOfMemory;
        SetSqlText(*record, kSelectKeywordField, text);
        return kLegacyOk;
    }
    return table.command->ReplaceText(call.c_str()) ? kLegacyOk : kLegacyOutOfMemory;
}

// The display record holds the call alone: the keywords the display-keyword step made go, the
// GROUP BY keyword stays for the caller to release.
void clearDisplayTexts(SqlTextRecord& record) {
    for (SqlTextField keyword :
         {kSelectKeywordField, kFromKeywordField, kWhereKeywordField, kOrderByKeywordField})
        HeapRelease(GetSqlText(record, keyword));
    for (SqlTextField field :
         {kSelectKeywordField, kSelectListField, kFromKeywordField, kFromListField,
          kWhereKeywordField, kWhereTextField, kOrderByKeywordField, kOrderByListField})
        SetSqlText(record, field, nullptr);
    record.reserved8 = 0;
    record.procedureFlag = 1;
}

}  // namespace

LegacyStatus BuildProcedureRowset(TableHandle& table, const FieldList& fields) {
    ReleaseRowsetRecord(&table);
    if (fields.fieldCount > 0 && fields.fields == nullptr) return kLegacyBadArgument;
    table.rowset = CreateRowsetRecord(fields);
    if (table.rowset == nullptr) return kLegacyOutOfMemory;
    RowsetRecord& record = *table.rowset;
    record.procedureFieldCount = fields.fieldCount;
    LegacyStatus status = fillColumns(fields, record, false);
    if (status == kLegacyOk) status = fillColumns(fields, record, true);
    if (status != kLegacyOk) ReleaseRowsetRecord(&table);
    return status;
}

LegacyStatus BuildExecText(TableHandle& table, const ExtParamList* parameters,
                           const SqlClauseAdditions* additions, SqlTextRecord* record,
                           uint16_t layout, ErrorTextBuffer error) {
    (void)additions;
    LegacyStatus status = kLegacyBadArgument;
    if (table.name != nullptr && (layout != 0 ? record != nullptr : table.command != nullptr)) {
        try {
            std::string call;
            status = writeCall(table, parameters, call);
            if (status == kLegacyOk) status = placeCall(table, call, record, layout);
        } catch (const std::bad_alloc&) {
            status = kLegacyOutOfMemory;
        }
    }
    if (status != kLegacyOk) SQLCloseQuery(&table, error);
    return status;
}

LegacyStatus ExecuteProcedure(ConnectionRecord* connection, TableHandle* table,
                              FieldList* fields, ExtParamList* parameters, uint16_t layout,
                              int16_t statementRunning, const SqlClauseAdditions* additions,
                              SqlTextRecord* record, ErrorTextBuffer error) {
    if (connection == nullptr) return kLegacyLogonRefused;
    if (table == nullptr || fields == nullptr || (layout != 0 && record == nullptr))
        return kLegacyBadArgument;
    WaitCursor wait;
    if (layout != 0) clearDisplayTexts(*record);
    table->firstTable = 1;
    table->lastTable = 1;

    LegacyStatus status = BuildProcedureRowset(*table, *fields);
    if (status != kLegacyOk) return status;
    status = BuildExecText(*table, parameters, additions, record, layout, error);
    if (status != kLegacyOk) return status;

    // The rows are read through the handle's command: the call goes out on it. Only a display
    // layout gets here without one.
    CommandRecord* command = table->command;
    if (layout == 0 && statementRunning == 0 &&
        command->CmdSend(connection->GetAsynchronous()) != 1) {
        SQLCloseQuery(table, error);
        return connection->ReportFailure(error);
    }
    if (command != nullptr) command->ReleaseText();
    return kLegacyOk;
}
