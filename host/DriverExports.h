// DriverExports.h - the names of every function the driver exports to its host: the connection,
// catalog, query and release families, and the three dialog procedures.
#pragma once

#include <array>
#include <string_view>

namespace host {

inline constexpr std::array<std::string_view, 43> kDriverExports = {
    // connection family
    "DbInitialize", "DbTerminate", "DbLogonServer", "DbLogoffServer", "DbMatchLogonInfo",
    "DbFetchServerName", "DbFetchDatabaseType", "DbGetInfo", "IsThreadSafe",
    // catalog family
    "DbFetchTableList", "DbFetchTableInfo", "DbFetchTableInfoEx", "DbFetchTableFields",
    "DbFetchTableParameters", "DbGetForeignKeyInfo", "DbGetServerFunctionInfo",
    "DbParseExpressionOnServer",
    // query family
    "DbBuildCommand", "DbExecuteQuery", "DbCancelQuery", "DbUpdateFilter", "DbBindToField",
    "DbBindToFieldEx", "DbReadRecord", "DbReadRecordEx", "DbReadFieldValue", "DbCloseRowset",
    // release family
    "DbFreeBlob", "DbFreeErrorInfo", "DbFreeFieldBinding", "DbFreeFieldList", "DbFreeFieldValue",
    "DbFreeForeignKeyInfoList", "DbFreeLogonInfo", "DbFreeParametersList",
    "DbFreePropertyCollection", "DbFreeServerFunctionInfo", "DbFreeString", "DbFreeTableInfo",
    "DbFreeTableList",
    // dialog procedures
    "SQLServerDlgProc", "FetchOptionsDlgProc", "FetchInputDlgProc",
};

}  // namespace host
