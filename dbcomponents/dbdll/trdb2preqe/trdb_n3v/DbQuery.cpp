// DbQuery.cpp - the query exports: DbExecuteQuery, which runs a private copy of the host's query
// on a new rowset, DbCancelQuery, DbCloseRowset, which ends a rowset's statements and deletes it,
// and DbUpdateFilter, which gives a keyed rowset its next key.
#include <memory>
#include <new>

#include "DbErrors.h"
#include "DbExportGuard.h"
#include "DbInterface.h"
#include "FieldConversion.h"
#include "HostRecords.h"
#include "Logger.h"
#include "PreQEN3VDll.h"
#include "RowsetHandle.h"
#include "ServerHandle.h"
#include "olddb/QueryRecords.h"

namespace {

using MorlibKQ500::SWCharString;

constexpr const char* kTraceSource = "trdb_n3v";
// These numbers go into the trace as plain constants, so moving code in this source does not
// change what is logged.
constexpr int32_t kEnteringBuildLine = 1531;
constexpr int32_t kLeavingBuildLine = 1533;

// DbExecuteQuery takes these modes and reads the mode no further.
constexpr uint32_t kAcceptedModes[] = {2, 4, 5};

// Lets unique_ptr give the copy from CopyRecord back through DestroyRecord instead of a plain
// delete, on early returns and on exceptions too.
struct DestroyQuery {
    void operator()(QueryDescription* query) const { DestroyRecord(query); }
};
using QueryCopy = std::unique_ptr<QueryDescription, DestroyQuery>;

// A null server yields an empty language, so callers can set the driver's language before they
// have checked the server.
SWCharString languageOf(const DbServerHandle* server) {
    return server != nullptr ? server->language() : SWCharString();
}

// A linear search of the list: 4 is accepted, while 3 runs through all three entries and returns
// false, which executeQuery answers with kDbNotSupported.
bool acceptedMode(uint32_t mode) {
    for (uint32_t accepted : kAcceptedModes)
        if (mode == accepted) return true;
    return false;
}

// The checks up to the open-rowset test return without writing to out, so a refused second command
// leaves the caller's place as it was, even if it holds the rowset that is still open.
DbError executeQuery(DbServerHandle* server, uint32_t mode, const QueryDescription* query,
                     const BuildOptions* options, DbRowsetHandle** out, ErrorInfoEntry** error) {
    const SWCharString language = languageOf(server);
    g_preQEN3VDll.SetLanguage(language);
    if (server == nullptr || query == nullptr || options == nullptr || out == nullptr ||
        query->tableCount == 0 || query->tables == nullptr || query->tables[0] == nullptr)
        return kDbMissingArgument;
    if (!acceptedMode(mode)) return kDbNotSupported;
    if (server->rowsetOpen()) return server->refuseSecondCommand(error);

    // Every failure from here on leaves no rowset behind.
    *out = nullptr;
    // Zero-filled, so MakeDbError gets an empty text when the call writes none.
    char16_t errorText[kErrorTextChars] = {};
    // Owned here until the release below, so an early return or an exception destroys the
    // half-built rowset.
    std::unique_ptr<DbRowsetHandle> rowset(new (std::nothrow) DbRowsetHandle(server));
    if (rowset == nullptr) return kDbOutOfMemory;
    // The host's record is never changed: the column map reorders the copy's fields.
    QueryCopy copy(CopyRecord(query));
    if (copy == nullptr) return kDbOutOfMemory;
    // Without fields the rowset's column map stays as its constructor left it.
    if (copy->fieldCount > 0) {
        const LegacyStatus mapped =
            BuildColumnMap(copy->fields, copy->fieldCount, &rowset->columnMap);
        // This status is returned directly, not through MakeDbError, so error is not written here.
        if (mapped != kLegacyOk) return mapped;
    }
    SqlTextRecord buildInfo;
    LogRuntimeInfo(kTraceSource, kEnteringBuildLine, u"Entering rowsetHandle->buildAndExecute",
                   kTraceLegacyCalls);
    // The copy and buildInfo end with this function, while a rowset that is handed out lives on,
    // also when its statement is still executing.
    const LegacyStatus status = rowset->buildAndExecute(copy.get(), options, 0, &buildInfo,
                                                        errorText);
    LogRuntimeInfo(kTraceSource, kLeavingBuildLine, u"Leaving rowsetHandle->buildAndExecute",
                   kTraceLegacyCalls);
    const DbError code = MakeDbError(status, errorText, error, language);
    // A statement the server still executes keeps its rowset; every other failure ends it.
    if (code == kDbOk || code == kDbStillExecuting) *out = rowset.release();
    return code;
}

// Closing null succeeds and leaves the driver's language unchanged.
DbError closeRowset(DbRowsetHandle* rowset) {
    if (rowset == nullptr) return kDbOk;
    // The language is read from the rowset, so this has to come before the delete.
    g_preQEN3VDll.SetLanguage(rowset->language());
    // The destructor ends each statement's query before closing its table.
    delete rowset;
    return kDbOk;
}

}  // namespace

// After kDbOk or kDbStillExecuting the host owns the rowset and ends it with DbCloseRowset.
extern "C" DB_EXPORT DbError DB_API DbExecuteQuery(DbServerHandle* server, uint32_t mode,
                                                   const QueryDescription* query,
                                                   const BuildOptions* options, uint32_t notRead1,
                                                   uint32_t notRead2, DbRowsetHandle** rowset,
                                                   uint32_t notRead3, ErrorInfoEntry** error) {
    (void)notRead1;
    (void)notRead2;
    (void)notRead3;
    return GuardDbExport([&] { return executeQuery(server, mode, query, options, rowset, error); });
}

extern "C" DB_EXPORT DbError DB_API DbCancelQuery(DbServerHandle* server, DbRowsetHandle* rowset,
                                                  ErrorInfoEntry** error) {
    return GuardDbExport([&] {
        // Only the rowset is required; a null server just means an empty language for the error
        // report.
        if (rowset == nullptr) return kDbMissingArgument;
        const SWCharString language = languageOf(server);
        g_preQEN3VDll.SetLanguage(language);
        char16_t errorText[kErrorTextChars] = {};
        return MakeDbError(rowset->cancel(errorText), errorText, error, language);
    });
}

// The pointer arrives by value and cannot be cleared here, so the host must not use it again after
// the call.
extern "C" DB_EXPORT DbError DB_API DbCloseRowset(DbRowsetHandle* rowset, ErrorInfoEntry** error) {
    (void)error;
    return GuardDbExport([&] { return closeRowset(rowset); });
}

extern "C" DB_EXPORT DbError DB_API DbUpdateFilter(DbRowsetHandle* rowset,
                                                   const SelectionNode* selection,
                                                   ErrorInfoEntry** error) {
    return GuardDbExport([&] {
        // Only the rowset is checked here; selection goes to updateKeyFromFilter as it came, null
        // included.
        if (rowset == nullptr) return kDbMissingArgument;
        char16_t errorText[kErrorTextChars] = {};
        const SWCharString language = rowset->language();
        g_preQEN3VDll.SetLanguage(language);
        return MakeDbError(rowset->updateKeyFromFilter(selection, errorText), errorText, error,
                           language);
    });
}
