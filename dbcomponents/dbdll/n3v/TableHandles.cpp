// TableHandles.cpp - opening a table, view or stored procedure on a connection (a handle that
// shares the connection's command and keeps the logon's date option) and closing it again.
#include "TableHandles.h"

#include "ColumnDescription.h"
#include "ConnectionRecord.h"
#include "LegacyHeap.h"
#include "ParamValues.h"
#include "RowsetRecords.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LegacyLogonRecord.h"

namespace {

// The date option of the logon's query options; a handle opened without them describes dates
// as dates.
uint16_t dateOptionOf(const LegacyLogonRecord* logon) {
    if (logon == nullptr) return kDateAsDate;
    const LegacyQueryOptions* options = logon->queryOptions;
    return options != nullptr ? options->dateOption : kDateAsDate;
}

}  // namespace

TableHandle* CreateTableHandle(ConnectionRecord* connection, const char* name, uint16_t tableKind,
                               uint16_t dateOption) {
    TableHandle* table = HeapNew<TableHandle>();
    if (table == nullptr) return nullptr;
    table->connection = connection;
    table->command = connection != nullptr ? &connection->Command() : nullptr;
    table->firstTable = 1;
    table->lastTable = 0;
    table->tableKind = tableKind;
    table->dateOption = dateOption;
    table->name = HeapCopyText(name);
    if (table->name == nullptr) {
        DestroyTableHandle(table);
        return nullptr;
    }
    return table;
}

void DestroyTableHandle(TableHandle* table) {
    if (table == nullptr) return;
    // A query the caller never closed goes with its table: its rowset record and memo files.
    ReleaseRowsetRecord(table);
    HeapRelease(table->name);
    HeapRelease(table->lastStatement);
    ClearParamArray(table->parameters);
    HeapRelease(table);
}

LegacyStatus DB_API SQLOpenTable(ConnectionRecord* connection, LegacyLogonRecord* logon,
                                 const char* name, uint16_t tableKind, char** text,
                                 uint16_t* opened, TableHandle** table, ErrorTextBuffer error) {
    // Whether the caller's text is empty was once told to the open, which never used it.
    (void)text;
    (void)error;
    if (opened != nullptr) *opened = 1;
    if (table == nullptr) return kLegacyBadArgument;
    *table = nullptr;
    if (name == nullptr) return kLegacyBadArgument;
    *table = CreateTableHandle(connection, name, tableKind, dateOptionOf(logon));
    return *table != nullptr ? kLegacyOk : kLegacyOutOfMemory;
}

LegacyStatus DB_API SQLCloseTable(ConnectionRecord* connection, TableHandle** table,
                                  ErrorTextBuffer error) {
    (void)connection;
    (void)error;
    if (table == nullptr) return kLegacyOk;
    DestroyTableHandle(*table);
    *table = nullptr;
    return kLegacyOk;
}
