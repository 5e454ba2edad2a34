// FakeDriver.cpp - a stand-in driver for the loader's tests: exports every name of the driver's
// list, or with HOST_TEST_PARTIAL only the first two of each family.
#include "platform/Abi.h"

// Each expansion defines one function with C linkage, so the loader can look it up by its plain,
// unmangled name. None takes parameters and each answers 0, which makes the module fit for testing
// whether a name is found, not what a driver call does.
#define FAKE_EXPORT(name) \
    extern "C" DB_EXPORT int DB_API name() { return 0; }

// These ten lines are the five pairs that both builds export; the 33 names inside the #ifndef join
// them only in the full build. A name moved across that line changes what the partial module
// lacks.
FAKE_EXPORT(DbInitialize)
FAKE_EXPORT(DbTerminate)
FAKE_EXPORT(DbFetchTableList)
FAKE_EXPORT(DbFetchTableInfo)
FAKE_EXPORT(DbBuildCommand)
FAKE_EXPORT(DbExecuteQuery)
FAKE_EXPORT(DbFreeBlob)
FAKE_EXPORT(DbFreeErrorInfo)
FAKE_EXPORT(SQLServerDlgProc)
FAKE_EXPORT(FetchOptionsDlgProc)

#ifndef HOST_TEST_PARTIAL
FAKE_EXPORT(DbLogonServer)
FAKE_EXPORT(DbLogoffServer)
FAKE_EXPORT(DbMatchLogonInfo)
FAKE_EXPORT(DbFetchServerName)
FAKE_EXPORT(DbFetchDatabaseType)
FAKE_EXPORT(DbGetInfo)
FAKE_EXPORT(IsThreadSafe)
FAKE_EXPORT(DbFetchTableInfoEx)
FAKE_EXPORT(DbFetchTableFields)
FAKE_EXPORT(DbFetchTableParameters)
FAKE_EXPORT(DbGetForeignKeyInfo)
FAKE_EXPORT(DbGetServerFunctionInfo)
FAKE_EXPORT(DbParseExpressionOnServer)
FAKE_EXPORT(DbCancelQuery)
FAKE_EXPORT(DbUpdateFilter)
FAKE_EXPORT(DbBindToField)
FAKE_EXPORT(DbBindToFieldEx)
FAKE_EXPORT(DbReadRecord)
FAKE_EXPORT(DbReadRecordEx)
FAKE_EXPORT(DbReadFieldValue)
FAKE_EXPORT(DbCloseRowset)
FAKE_EXPORT(DbFreeFieldBinding)
FAKE_EXPORT(DbFreeFieldList)
FAKE_EXPORT(DbFreeFieldValue)
FAKE_EXPORT(DbFreeForeignKeyInfoList)
FAKE_EXPORT(DbFreeLogonInfo)
FAKE_EXPORT(DbFreeParametersList)
FAKE_EXPORT(DbFreePropertyCollection)
FAKE_EXPORT(DbFreeServerFunctionInfo)
FAKE_EXPORT(DbFreeString)
FAKE_EXPORT(DbFreeTableInfo)
FAKE_EXPORT(DbFreeTableList)
FAKE_EXPORT(FetchInputDlgProc)
#endif
