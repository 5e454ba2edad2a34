// LegacyEntryPoints.h - the prototype of every entry point of the legacy driver. The driver
// interface's entry-point table takes its slot types from them (decltype(&SQL...)), so a slot and
// its entry cannot disagree on the arguments.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "platform/Abi.h"

class ConnectionRecord;
struct ExtParamList;
struct FieldList;
struct IndexList;
struct LegacyLogonOptions;
struct LegacyLogonRecord;
struct ParamArray;
struct SqlTextRecord;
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
