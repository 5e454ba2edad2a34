// QualifiedTableName.cpp - the fully qualified name of a table, view or procedure: its owner found
// in the server's catalog, among the kind asked for, then the procedures, then all kinds, joined
// with the connection's current database and the table part.
#include <cstring>
#include <memory>
#include <string>

#include "ConnectionRecord.h"
#include "LegacyText.h"
#include "TableNames.h"
#include "olddb/ExportGuard.h"
#include "olddb/LegacyEntryPoints.h"

namespace {

// The catalog's type letters a lookup accepts, after the '~' that no object has.
const char* kindList(int32_t kind) {
    // Each result opens with a comma because LookupOwner has already written IN ('~' before it: a
    // table lookup ends up as type IN ('~','U'). The default covers the any-kind lookup and also a
    // kind value that matches no case, so an unknown kind widens the search instead of failing.
    switch (kind) {
        case kLookupTable:
            return ",'U'";
        case kLookupView:
            return ",'V'";
        case kLookupSystemTable:
            return ",'S'";
        case kLookupProcedure:
            return ",'P'";
        default:
            return ",'U','V','S','P'";
    }
}

const char* currentDatabase(ConnectionRecord& connection) {
    // A connection without logon strings gives an empty string, not null, so qualifyName can test
    // the first character and pass the result to strcmp unchecked.
    const LogonStringsRecord* logon = connection.LogonStrings();
    return logon != nullptr ? logon->database() : "";
}

// A name whose database part is another database than the connection's: the catalog of the
// current database cannot tell its owner, and a lookup there would find another object.
bool namesAnotherDatabase(const TableNameInfo& split, const char* current) {
    // A database part exists only when there are two qualifiers, and it is then the first. An
    // empty one counts as the current database. The comparison is exact, so a difference in case
    // alone makes it another database.
    if (split.qualifierCount != 2) return false;
    const char* database = split.qualifiers[0];
    return database[0] != '\0' && std::strcmp(database, current) != 0;
}

LegacyStatus qualifyName(ConnectionRecord& connection, const char* name, int32_t kind,
                         TableNameInfo** info, ErrorTextBuffer error) {
    // StripProcWrapper edits its argument in place, so it gets a copy and the caller's name stays
    // as it was. The resize then cuts the string at the terminator, since its stored size does not
    // follow an edit made through data().
    std::string stripped(name);
    StripProcWrapper(stripped.data());
    stripped.resize(std::strlen(stripped.c_str()));
    const char* current = currentDatabase(connection);

    std::unique_ptr<TableNameInfo, TableNameInfoDeleter> split(SplitTableName(stripped.c_str()));
    if (split == nullptr) return kLegacyOutOfMemory;
    // The split goes to the caller as it is, without a catalog query; release() hands over the
    // ownership.
    if (namesAnotherDatabase(*split, current)) {
        *info = split.release();
        return kLegacyOk;
    }
    // The parts are copied because split.reset() frees the record they come from. The owner is the
    // last qualifier: "dbo" in both "dbo.orders" and "sales.dbo.orders". Without a qualifier it is
    // empty, and LookupOwner then accepts whichever owner the catalog gives.
    const std::string table = split->tablePart;
    const uint32_t qualifiers = split->qualifierCount;
    const std::string ownerGiven = qualifiers > 0 ? split->qualifiers[qualifiers - 1] : "";
    split.reset();

    char found[kOwnerNameBytes] = {};
    uint16_t kindFound = kNameKindNotLookedUp;
    // Any failure, not only a missing object, leads on to the next lookup, and only the status of
    // the third is returned. When the first lookup succeeds, kindFound stays at
    // kNameKindNotLookedUp.
    if (LookupOwner(&connection, kind, table.c_str(), ownerGiven.c_str(), found, error) !=
        kLegacyOk) {
        if (LookupOwner(&connection, kLookupProcedure, table.c_str(), ownerGiven.c_str(), found,
                        error) == kLegacyOk) {
            kindFound = kNameKindProcedure;
        } else {
            const LegacyStatus status = LookupOwner(&connection, kLookupAnyKind, table.c_str(),
                                                    ownerGiven.c_str(), found, error);
            if (status != kLegacyOk) return status;
            kindFound = kNameKindAnyOther;
        }
    }

    // An empty part is left out together with its dot: database "sales", owner "dbo" and table
    // "orders" give "sales.dbo.orders", and without a current database "dbo.orders". The owner is
    // the one the catalog returned.
    std::string qualified;
    if (current[0] != '\0') qualified.append(current).append(".");
    if (found[0] != '\0') qualified.append(found).append(".");
    qualified += table;
    const LegacyStatus status = SQLGetTableInfo(&connection, qualified.c_str(), info, error);
    // Written only on success, as only then is there a record in *info to mark.
    if (status == kLegacyOk) (*info)->kindFound = kindFound;
    return status;
}

}  // namespace

LegacyStatus LookupOwner(ConnectionRecord* connection, int32_t kind, const char* table,
                         const char* owner, char* found, ErrorTextBuffer error) {
    if (connection == nullptr || table == nullptr || owner == nullptr || found == nullptr ||
        error == nullptr)
        return kLegacyBadArgument;
    // Emptied before the query, so a lookup that finds no row leaves no owner of an earlier
    // attempt; qualifyName passes the same buffer to all three.
    found[0] = '\0';
    std::string sql = "SELECT user_name(uid) FROM sysobjects WHERE name = ";
    AppendSqlStringLiteral(sql, table);
    if (owner[0] != '\0') {
        sql += " AND user_name(uid) = ";
        AppendSqlStringLiteral(sql, owner);
    }
    sql.append(" AND type IN ('~'").append(kindList(kind)).append(")");

    LegacyStatus status = connection->ExecuteSql(sql.c_str(), error, 0);
    if (status != kLegacyOk) return status;
    // The column is bound after the statement has run and before the fetch, which is what fills
    // found. One row is fetched, so when several owners have an object of that name, the first row
    // decides.
    status = connection->BindStringOrError(1, found, error);
    if (status != kLegacyOk) return status;
    uint16_t rows = 0;
    status = connection->FetchRowOrError(&rows, error);
    if (status != kLegacyOk) return status;
    return rows > 0 ? kLegacyOk : kLegacyNotFound;
}

LegacyStatus DB_API SQLGetQualifiedTableInfo(ConnectionRecord* connection, const char* name,
                                             int32_t kind, int16_t qualify, uint32_t* unused,
                                             TableNameInfo** info, ErrorTextBuffer error) {
    (void)unused;
    if (connection == nullptr || name == nullptr || error == nullptr) return kLegacyBadArgument;
    if (qualify == 0) return SQLGetTableInfo(connection, name, info, error);
    // Checked here because this path writes through info itself: it is set to null first, so a
    // failed owner lookup leaves the caller with null.
    if (info == nullptr) return kLegacyBadArgument;
    *info = nullptr;
    return GuardExport(kLegacyOutOfMemory, kLegacyFailed,
                       [&] { return qualifyName(*connection, name, kind, info, error); });
}
