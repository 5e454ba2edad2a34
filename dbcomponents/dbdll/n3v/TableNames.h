// TableNames.h - names of tables, views and stored procedures as the host gives them: taken apart
// into database, owner and table part, a procedure's "Proc(" wrapper stripped, and the owner of a
// name looked up on the server.
#pragma once

#include <cstddef>
#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "olddb/TableNameInfo.h"

class ConnectionRecord;

// The bytes of an owner found by LookupOwner, terminator included.
inline constexpr size_t kOwnerNameBytes = 256;

// Kinds of object an owner is looked up among; any other kind looks among all four.
inline constexpr int32_t kLookupTable = 1;
inline constexpr int32_t kLookupView = 2;
inline constexpr int32_t kLookupSystemTable = 3;
inline constexpr int32_t kLookupProcedure = 5;
inline constexpr int32_t kLookupAnyKind = 0;

// Rewrites a procedure name in place: the text before the first "Proc(", then the text between it
// and the last ')'; what follows that ')' is dropped. A name without both, or whose last ')' comes
// before "Proc(", stays as it is (also null).
void StripProcWrapper(char* name);

// A new TableNameInfo of `name` (kind kNameKindNotLookedUp): the table part after the last point,
// and before it the owner, or the database and the owner when a second point precedes it. Null
// when memory runs out (nothing is left allocated).
TableNameInfo* SplitTableName(const char* name);
// Frees a TableNameInfo of SplitTableName and everything it holds; null is ignored.
void FreeTableNameInfo(TableNameInfo* info);

struct TableNameInfoDeleter {
    void operator()(TableNameInfo* info) const { FreeTableNameInfo(info); }
};

// The owner of the object `table` of `kind` (kLookup...; restricted to `owner` when that is not
// empty) into `found` (kOwnerNameBytes bytes): kLegacyOk when a row came, kLegacyNotFound when
// none came, the status of the statement or of its fetch when either failed, kLegacyBadArgument
// when an argument is missing.
LegacyStatus LookupOwner(ConnectionRecord* connection, int32_t kind, const char* table,
                         const char* owner, char* found, ErrorTextBuffer error);
