// ServerHandleTables.cpp - the server handle's table methods: opening a table, view or stored
// procedure that the host names in a TableInfo, describing it, and releasing what the legacy
// driver handed out, each through its entry of the table.
#include <optional>
#include <string>

#include "CurrentCodePage.h"
#include "DbInterface.h"
#include "PreQEN3VDll.h"
#include "ProcedureNames.h"
#include "ServerHandle.h"
#include "TextConversion.h"
#include "olddb/TableHandle.h"

namespace {

// The description entry reads no flag; the driver interface always passes this.
constexpr uint32_t kDescribeFlag = 1;

// The name the server is given: a stored procedure's in its "Proc(" form, which the legacy
// driver takes as the mark of a procedure.
std::optional<std::string> objectName(const TableInfo& table, uint32_t codePage) {
    std::optional<std::string> narrow = NarrowText(table.serverName, codePage);
    if (!narrow || table.tableType != kTableTypeProcedure ||
        HasProcPrefix(narrow->c_str(), codePage) != nullptr)
        return narrow;
    return NarrowText(WrapProcName(table.serverName).c_str(), codePage);
}

}  // namespace

LegacyStatus DbServerHandle::openTable(const TableInfo* table, TableHandle** handle,
                                       ErrorTextBuffer error) {
    const uint32_t codePage = GetCurrentCodePage();
    if (g_preQEN3VDll.SQLOpenTable == nullptr) return kLegacyNotSupported;
    if (table == nullptr || handle == nullptr) return kLegacyBadArgument;
    const std::optional<std::string> name = objectName(*table, codePage);
    const uint16_t kind =
        table->tableType == kTableTypeProcedure ? kTableKindProcedure : kTableKindTable;
    char empty[] = "";
    char* text[] = {empty};
    uint16_t opened = 0;
    return g_preQEN3VDll.SQLOpenTable(connection_, &logonRecord_, name ? name->c_str() : nullptr,
                                      kind, text, &opened, handle, error);
}

LegacyStatus DbServerHandle::closeTable(TableHandle** handle, ErrorTextBuffer error) {
    if (g_preQEN3VDll.SQLCloseTable == nullptr) return kLegacyNotSupported;
    if (handle == nullptr || *handle == nullptr) return kLegacyOk;
    const LegacyStatus status = g_preQEN3VDll.SQLCloseTable(connection_, handle, error);
    *handle = nullptr;
    return status;
}

LegacyStatus DbServerHandle::describeTable(TableHandle* handle, FieldList** description,
                                           ErrorTextBuffer error) {
    if (g_preQEN3VDll.SQLDescribeTable == nullptr) return kLegacyNotSupported;
    return g_preQEN3VDll.SQLDescribeTable(handle, kDescribeFlag, description, error);
}

LegacyStatus DbServerHandle::openTableAndDescribe(const TableInfo* table, TableHandle** handle,
                                                  FieldList** description, ErrorTextBuffer error) {
    LegacyStatus status = openTable(table, handle, error);
    if (status != kLegacyOk) return status;
    status = describeTable(*handle, description, error);
    if (status != kLegacyOk) {
        // The description's message stays the one the caller sees.
        char16_t ignored[kErrorTextChars] = {};
        closeTable(handle, ignored);
    }
    return status;
}

LegacyStatus DbServerHandle::freeTableDescription(FieldList** description, ErrorTextBuffer error) {
    if (g_preQEN3VDll.SQLFreeTableDescription == nullptr) return kLegacyNotSupported;
    if (description == nullptr || *description == nullptr) return kLegacyOk;
    const LegacyStatus status = g_preQEN3VDll.SQLFreeTableDescription(description, error);
    *description = nullptr;
    return status;
}

LegacyStatus DbServerHandle::closeTableAndDescription(TableHandle** handle, FieldList** description,
                                                      ErrorTextBuffer error) {
    const LegacyStatus status = freeTableDescription(description, error);
    if (status != kLegacyOk) return status;
    return closeTable(handle, error);
}

LegacyStatus DbServerHandle::freeIndexList(IndexList** indexes, ErrorTextBuffer error) {
    if (g_preQEN3VDll.SQLFreeIndexList == nullptr) return kLegacyNotSupported;
    return g_preQEN3VDll.SQLFreeIndexList(indexes, error);
}
