// KeyedReading.h - a query prepared for reading one record a key value: each table handle
// keeps the statement and its key column, and each new key value runs the statement with the
// condition that the key column equals it.
#pragma once

#include <cstdint>

#include "SqlAssembly.h"
#include "olddb/FieldList.h"
#include "olddb/IndexList.h"
#include "olddb/LegacyTypes.h"
#include "olddb/TableHandle.h"

// Keeps a copy of `statement` with the places of its condition on each of the tables, and in
// each table's rowset record the key text (alias "." column) and a copy of the key column's
// description without its name. The key column is the first field of the index entry that the
// table's index list names (its key entry once a key was found, else its default entry); with
// no list or no entries, the table's first column. kLegacyOk; kLegacyOutOfMemory;
// kLegacyBadArgument for a table without a written statement or an index entry that names no
// column of its table.
LegacyStatus PrepareKeyedReading(TableHandle** tables, FieldList** fieldLists,
                                 IndexList** indexes, uint16_t tableCount,
                                 const ExecutedStatement& statement);

// The table's kept statement with the condition that its key column equals `keyValue` (in the
// key column's legacy value form): the statement's own condition in parentheses and the key's
// after " AND ", or the key's alone after " WHERE ", before its GROUP BY and ORDER BY clauses.
// kLegacyOk; kLegacyBadArgument for a table without kept statement or key, or a value without a
// literal; kLegacyOutOfMemory.
LegacyStatus KeyLookupText(const TableHandle& table, const void* keyValue, std::string& sql);

// Runs the key lookup on the table's connection (never asynchronously): kLegacyOk with its first
// result reached, or the failure's status with its message.
LegacyStatus BuildKeyLookup(TableHandle& table, const void* keyValue, ErrorTextBuffer error);
