// LegacyEntryPoints.h - the prototype of every entry point of the legacy driver. The driver
// interface's entry-point table takes its slot types from them (decltype(&SQL...)), so a slot and
// its entry cannot disagree on the arguments.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "platform/Abi.h"

class ConnectionRecord;
struct ExecuteOptions;
struct ExpressionItem;
struct ExtParamList;
struct FieldList;
struct GroupList;
struct IndexList;
struct LegacyLogonOptions;
struct LegacyLogonRecord;
struct LinkRecord;
struct LongValueRef;
struct OlderClauseAdditions;
struct OlderSqlTextRecord;
struct ParamArray;
struct SelectionItem;
struct SortList;
struct SqlClauseAdditions;
struct SqlTextRecord;
struct SummaryItem;
struct TableHandle;
struct TableNameInfo;

// The legacy driver's attach and detach routine: the driver's entry routine runs it for every
// notification with the same arguments (module handle, reason, reserved word) and answers its
// result. Process attach answers false, and the driver does not load, when a client library is
// missing.
int LibMain(void* module, uint32_t reason, void* reserved);

// Every entry point is an ordinary C++ function with the standard Windows calling convention,
// answers a LegacyStatus and takes the caller's error-text buffer last (all but the language
// setter). Each entry point is declared here by the change that builds it.

// --- Start, end and the calling thread's language ---

// Opens the cache of language libraries and loads the calling thread's language into it.
LegacyStatus DB_API SQLInitDriver(ErrorTextBuffer error);
// Releases every cached language library.
LegacyStatus DB_API SQLTerminateDriver(ErrorTextBuffer error);
// Sets the calling thread's language: a code over five bytes is ignored, an empty or null code
// means the default language.
LegacyStatus DB_API SQLSetLanguage(const char* language);

// --- Logon and logoff ---

// Connects to the logon record's server and database as its user, with `password` (a narrow
// buffer of 512 bytes, in and out; may be null): silently, or through the logon dialog as the
// options' prompt mode allows (options shorter than 8 bytes: never when `nonInteractive` is set,
// else when needed), which may edit the record's texts and the password. A new connection in
// `*connection` and kLegacyOk; otherwise null and kLegacyOutOfMemory, kLegacyCancelled (the user
// cancelled the dialog), kLegacyBadArgument (a prompt mode above 2, before anything else
// happens) or kLegacyLogonRefused (a silent connect failed; its message is in `error`, a buffer
// of kLogonErrorTextChars).
LegacyStatus DB_API SQLLogOnSQLServerWithExtendableOptions(LegacyLogonRecord* logon,
                                                           ConnectionRecord** connection,
                                                           char* password, int16_t nonInteractive,
                                                           const LegacyLogonOptions* options,
                                                           ErrorTextBuffer error);
// The older logon entry; none of its words is read. kLegacyNotSupported.
LegacyStatus DB_API SQLLogOnSQLServer(uintptr_t first, uintptr_t second, uintptr_t third,
                                      uintptr_t fourth);
// Destroys a connection of the logon entry (null accepted): its logon texts, its command and its
// client connection go. kLegacyOk.
LegacyStatus DB_API SQLLogOffSQLServer(ConnectionRecord* connection, ErrorTextBuffer error);

// --- What the driver is and supports ---

// The interface version of the legacy driver: 1.17.
LegacyStatus DB_API SQLGetDriverVersion(uint16_t* major, uint16_t* minor, ErrorTextBuffer error);
// The answer to one capability code (the codes are those of the driver's information query).
// Neither the logon record nor the connection is read.
LegacyStatus DB_API SQLGetDriverCapability(LegacyLogonRecord* logon, ConnectionRecord* connection,
                                           uint32_t capability, uint32_t* answer,
                                           ErrorTextBuffer error);
LegacyStatus DB_API SQLGetDriverFlags(uint16_t* first, uint16_t* second, uint16_t* third,
                                      ErrorTextBuffer error);
// 1: the driver reads by index.
LegacyStatus DB_API SQLGetIndexSupport(uint16_t* answer, ErrorTextBuffer error);
// 1, or the thread-safety word of the connection given, else of the table handle's connection.
LegacyStatus DB_API SQLGetThreadSafety(ConnectionRecord* connection, TableHandle* table,
                                       uint16_t* answer, ErrorTextBuffer error);

// --- Database types ---

// Writes one name, the database type's, into names[0] as a block of kDatabaseTypeNameChars
// UTF-16 characters that SQLFreeDatabaseTypes releases, and a count of 1; with no memory for
// the block, a count of 0 and kLegacyOutOfMemory, and without a name array a count of 0 and
// kLegacyBadArgument. Neither the maximum nor the narrow buffer is read.
LegacyStatus DB_API SQLGetDatabaseTypes(char16_t** names, uint32_t maximum, uint16_t* count,
                                        char* narrow, ErrorTextBuffer error);
// Frees the first `count` names and clears their pointers.
LegacyStatus DB_API SQLFreeDatabaseTypes(char16_t** names, uint16_t count, ErrorTextBuffer error);

// The characters of a database type's name block, its terminator included.
inline constexpr uint32_t kDatabaseTypeNameChars = 65;

// --- Table names, table handles, table descriptions and index lists ---

// Splits a name at its points into a new TableNameInfo (kind 100) that SQLFreeTableInfo frees:
// kLegacyOk; kLegacyBadArgument for a null name; kLegacyOutOfMemory (nothing is left, *info null).
// The connection is not read.
LegacyStatus DB_API SQLGetTableInfo(ConnectionRecord* connection, const char* name,
                                    TableNameInfo** info, ErrorTextBuffer error);
// Frees a TableNameInfo and clears the pointer. kLegacyOk.
LegacyStatus DB_API SQLFreeTableInfo(TableNameInfo** info, ErrorTextBuffer error);
// With `qualify` 0, SQLGetTableInfo. Otherwise the TableNameInfo of the fully qualified name: the
// current database, the owner found on the server and the table part, looked up as `kind`, then
// as a stored procedure (kind word 2), then among all kinds (kind word 1); a "Proc(" wrapper is
// stripped first. A name in another database than the current one is split as it stands,
// without a lookup. kLegacyNotFound when no lookup found it; kLegacyBadArgument when the
// connection, the name or the error buffer is missing. The word `unused` is not read.
LegacyStatus DB_API SQLGetQualifiedTableInfo(ConnectionRecord* connection, const char* name,
                                             int32_t kind, int16_t qualify, uint32_t* unused,
                                             TableNameInfo** info, ErrorTextBuffer error);

// Opens a handle on the connection for a table or view (`tableKind` 1) or stored procedure (2),
// with the date option of the logon record's query options; sets `*opened` to 1. kLegacyOk, or
// kLegacyOutOfMemory with `*table` null. The text array is not read.
LegacyStatus DB_API SQLOpenTable(ConnectionRecord* connection, LegacyLogonRecord* logon,
                                 const char* name, uint16_t tableKind, char** text,
                                 uint16_t* opened, TableHandle** table, ErrorTextBuffer error);
// Destroys a handle of SQLOpenTable (with its parameter values) and clears the pointer.
// kLegacyOk.
LegacyStatus DB_API SQLCloseTable(ConnectionRecord* connection, TableHandle** table,
                                  ErrorTextBuffer error);

// The columns the handle's object returns, as a new FieldList that SQLFreeTableDescription frees:
// kLegacyOk; kLegacyNoUsableColumns when it returns none a value type serves; kLegacyFailed with
// a message for a server failure and for a description whose lengths pass 16 bits. A stored
// procedure is run with values the user gives: its parameters are read from the catalog into the
// handle and the input dialog asks for them (when the connection prompts); kLegacyCancelled
// when the user cancels, kLegacyBadArgument (nothing sent) when a value cannot be written. The
// flag is not read.
LegacyStatus DB_API SQLDescribeTable(TableHandle* table, uint32_t flag, FieldList** description,
                                     ErrorTextBuffer error);
// The columns of a stored procedure run with the caller's parameter values (null: none), which
// replace the handle's; for a handle that is no procedure, SQLDescribeTable. kLegacyBadArgument
// (nothing sent) when a value cannot be written. The flag is not read.
LegacyStatus DB_API SQLDescribeProcedure(TableHandle* table, uint16_t flag,
                                         FieldList** description, ExtParamList* parameters,
                                         ErrorTextBuffer error);
// Frees a FieldList (null accepted) and clears the pointer. kLegacyOk.
LegacyStatus DB_API SQLFreeTableDescription(FieldList** description, ErrorTextBuffer error);
// One single-field index for each field of the description that is not a long value, as a new
// IndexList that SQLFreeIndexList frees; empty for a stored procedure. kLegacyOk, or
// kLegacyOutOfMemory with `*indexes` null.
LegacyStatus DB_API SQLGetIndexList(TableHandle* table, FieldList* fields, IndexList** indexes,
                                    ErrorTextBuffer error);
// Frees an IndexList (null accepted) and clears the pointer. kLegacyOk.
LegacyStatus DB_API SQLFreeIndexList(IndexList** indexes, ErrorTextBuffer error);

// --- Stored-procedure parameters and values ---

// For a stored-procedure handle: a new FieldList with the procedure's table part and no columns
// (SQLFreeTableDescription frees it), and one ExtParamInfo a parameter of the catalog appended to
// `*parameters` (a new list when it is null; SQLFreeProcParameters frees it). kLegacyOk; any
// failure (kLegacyOutOfMemory, or the connection's diagnostics) frees both, the caller's list
// too, and clears both pointers. For a handle of another kind kLegacyOk and nothing touched.
LegacyStatus DB_API SQLGetProcParameters(TableHandle* table, FieldList** description,
                                         ExtParamList** parameters, ErrorTextBuffer error);
// Frees a parameter list (null accepted) and clears the pointer. kLegacyOk.
LegacyStatus DB_API SQLFreeProcParameters(ExtParamList** parameters, ErrorTextBuffer error);
// A new copy of the handle's parameter values into `*values`, or, when the connection does not
// prompt and `*values` holds an array, a new copy of that array (which stays the caller's);
// SQLFreeParamValues frees it. kLegacyOk, or kLegacyOutOfMemory with `*values` null.
LegacyStatus DB_API SQLGetParamValues(TableHandle* table, ParamArray** values,
                                      ErrorTextBuffer error);
// Frees a value array (null accepted) and clears the pointer. kLegacyOk.
LegacyStatus DB_API SQLFreeParamValues(ParamArray** values, ErrorTextBuffer error);

// --- SQL text ---

// Frees and clears the display texts of a query at offsets 0, 4, 10, 14, 18, 22 and 30; for the
// mode text "GROUPBY" also those at 26, 40 and 44, and the mode text becomes empty. kLegacyOk,
// also for a null record. An entry without a slot in the table.
LegacyStatus DB_API SQLFreeQueryText(SqlTextRecord* record, char* mode, ErrorTextBuffer error);

// --- Running queries ---

// Builds the SELECT statement of the query over `tableCount` opened tables (their FieldLists
// mark the selected and key columns) and then, by `execute` and `layout`:
// - execute set, layout clear: estimates the rows first when the logon's query options ask for
//   it (the user may decline: kLegacyCancelled, nothing sent), then sends the statement on the
//   connection's command: kLegacyOk with its first result reached, or kLegacyStillExecuting
//   when it went out asynchronously (the caller calls again with the options' wait flag set,
//   which collects the outcome of the pending statement and builds nothing);
// - execute set, layout set: the display texts in `record`, a fresh command, nothing sent;
// - execute clear, layout clear (keyed reading): each table handle keeps the statement with its
//   key column, nothing sent; with the layout set only the display texts are made.
// A stored procedure as the only table takes the procedure path; one among several tables
// answers kLegacyFailed with its message. `record` is required; `options` may be null, and at
// most its first 28 bytes are read. The indexes (one a table, or null) are read in keyed
// reading only, the parameters on the procedure path only; `unused` is not read. Otherwise
// kLegacyFailed with a message, kLegacyOutOfMemory, kLegacyBadArgument for a bad selection or
// a missing argument, kLegacyNotSupported for a field the builder has no SQL form for.
LegacyStatus DB_API SQLExecuteQueryEx(
    ConnectionRecord* connection, LegacyLogonRecord* logon, TableHandle** tables,
    FieldList** fieldLists, ExtParamList** parameters, SortList* sort, uint32_t unused,
    IndexList** indexes, uint16_t tableCount, SelectionItem** items, uint16_t itemCount,
    LinkRecord** links, uint16_t linkCount, int16_t execute, uint16_t layout,
    SqlClauseAdditions* additions, SqlTextRecord* record, int16_t suppressSummaries,
    SummaryItem** summaries, uint16_t summaryCount, GroupList* group, ExpressionItem** expressions,
    uint16_t expressionCount, ExecuteOptions* options, ErrorTextBuffer error);
// The older form: SQLExecuteQueryEx with the 36-byte clause additions and display record, the
// procedure's values as a ParamArray (may be null), and no summaries, groups, expressions or
// options. The display record is written back only when the answer is kLegacyOk.
LegacyStatus DB_API SQLExecuteQuery(ConnectionRecord* connection, LegacyLogonRecord* logon,
                                    TableHandle** tables, FieldList** fieldLists,
                                    ParamArray** parameters, SortList* sort, uint32_t unused,
                                    IndexList** indexes, uint16_t tableCount,
                                    SelectionItem** items, uint16_t itemCount, LinkRecord** links,
                                    uint16_t linkCount, int16_t execute, uint16_t layout,
                                    OlderClauseAdditions* additions, OlderSqlTextRecord* record,
                                    ErrorTextBuffer error);
// Cancels what runs on the connection's command: kLegacyOk, or kLegacyFailed with a message;
// kLegacyLogonRefused without a connection. Only the connection is read.
LegacyStatus DB_API SQLCancelQuery(ConnectionRecord* connection, LegacyLogonRecord* logon,
                                   TableHandle** tables, FieldList** fieldLists,
                                   uint16_t tableCount, uint32_t unused, ErrorTextBuffer error);
// The value type and declared length of the result of an SQL expression over the named tables
// (each with its alias, made an alias in place; a table without alias is named alone), asked of
// the server: kLegacyOk; kLegacyFailed with a message (also for an expression of more than one
// column); kLegacyLogonRefused without a connected connection; kLegacyBadArgument for a missing
// argument. The outputs are 255 and 0 until the type is known.
LegacyStatus DB_API SQLParseExpression(ConnectionRecord* connection, const char* expression,
                                       uint16_t tableCount, char** names, char** aliases,
                                       uint16_t* valueType, uint16_t* length,
                                       ErrorTextBuffer error);

// --- Reading records and long values ---

// Reads the table's part of the next record of the statement: the first table of the statement
// fetches the row. Its selected columns go into `row` with one null word each (1: null; a null
// column keeps the bytes it had), the last table's key columns into `key` and `keyNulls`, and
// with the options' computed-values flag set the computed columns of `computed` into the
// options' computed-values buffer and null words. kLegacyOk with `*recordRead` 1, or with 0 at
// the end of the rows; kLegacyFailed with a message when the fetch or a long value fails;
// kLegacyBadArgument for a long column without a memo file or a table without a written
// statement. `*unused` becomes 0; the connection is not read.
LegacyStatus DB_API SQLReadRecordEx(ConnectionRecord* connection, TableHandle* table, void* row,
                                    uint16_t* nulls, void* key, uint16_t* keyNulls,
                                    uint16_t* recordRead, uint32_t* unused,
                                    SummaryItem** computed, uint16_t computedCount,
                                    ExecuteOptions* options, ErrorTextBuffer error);
// SQLReadRecordEx without computed columns.
LegacyStatus DB_API SQLReadRecord(ConnectionRecord* connection, TableHandle* table, void* row,
                                  uint16_t* nulls, void* key, uint16_t* keyNulls,
                                  uint16_t* recordRead, uint32_t* unused, ErrorTextBuffer error);
// Keyed reading: with `requery` set, first runs the table's kept statement with the condition
// that its key column equals `keyValue` (in the key column's legacy value form; any failure
// answers kLegacyFailed), then reads as SQLReadRecord. The key length and type are not read.
LegacyStatus DB_API SQLReadRecordByKey(ConnectionRecord* connection, TableHandle* table,
                                       const void* keyValue, uint32_t keyLength, uint16_t keyType,
                                       int16_t requery, void* row, uint16_t* nulls, void* key,
                                       uint16_t* keyNulls, uint16_t* recordRead,
                                       ErrorTextBuffer error);
// The long value a LongValueRef of the table's row buffer names, into `*value`: a memo as a new
// terminated text of at most 65534 bytes that SQLFreeLongValue frees, a blob as a new movable
// global memory block that the caller frees. kLegacyOk, with `*value` null when the value
// cannot be read back; kLegacyOk and `*value` untouched for a reference without a memo file or
// of length 0; kLegacyOutOfMemory with `*value` null.
LegacyStatus DB_API SQLReadLongValue(TableHandle* table, LongValueRef* reference, void** value,
                                     ErrorTextBuffer error);
// Frees a memo text of SQLReadLongValue and clears the pointer; a null pointer is left alone.
// Only the value is read. kLegacyOk.
LegacyStatus DB_API SQLFreeLongValue(TableHandle* table, void** value, ErrorTextBuffer error);
// Ends the table's query: its rowset record with its memo files (their scratch files gone).
// kLegacyOk, also when there is nothing to end.
LegacyStatus DB_API SQLCloseQuery(TableHandle* table, ErrorTextBuffer error);

// Entries without a slot in the table, which nothing calls.
// The table's record estimate in `*estimate` (1 for none, or without a rowset record). kLegacyOk.
LegacyStatus DB_API SQLGetRecordEstimate(TableHandle* table, uint32_t* estimate,
                                         ErrorTextBuffer error);
// Ranged record reading, never provided: kLegacyNotSupported.
LegacyStatus DB_API SQLReadRecordRangeEx(uintptr_t first, uintptr_t second, uintptr_t third,
                                         uintptr_t fourth, uintptr_t fifth, uintptr_t sixth,
                                         uintptr_t seventh, uintptr_t eighth, uintptr_t ninth,
                                         uintptr_t tenth, ErrorTextBuffer error);
// SQLReadRecordRangeEx with three further zero words.
LegacyStatus DB_API SQLReadRecordRange(uintptr_t first, uintptr_t second, uintptr_t third,
                                       uintptr_t fourth, uintptr_t fifth, uintptr_t sixth,
                                       uintptr_t seventh, ErrorTextBuffer error);
// Sets `*position` to 0. kLegacyOk.
LegacyStatus DB_API SQLGetRecordPosition(uintptr_t table, uint32_t* position,
                                         ErrorTextBuffer error);
// Frees the heap block `*block` points to (null accepted) and clears the pointer. kLegacyOk.
LegacyStatus DB_API SQLFreeRecordBlock(void** block, ErrorTextBuffer error);
// Moving to a record position, never provided: kLegacyNotSupported.
LegacyStatus DB_API SQLSetRecordPosition(uintptr_t table, ErrorTextBuffer error);
