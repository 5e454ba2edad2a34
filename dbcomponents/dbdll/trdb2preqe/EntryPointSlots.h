// EntryPointSlots.h - the type of each of the 58 slots of the legacy entry-point table, in slot
// order: the prototype's own type for every entry the legacy driver provides, and for the entries
// it leaves empty a type from the arguments their callers pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "olddb/LegacyEntryPoints.h"
#include "olddb/LegacyTypes.h"
#include "platform/Abi.h"

// The column an empty entry's argument describes (the prototypes declare the other records).
struct FieldDescription;

// The slot of an entry the legacy driver will provide but does not yet: it stays empty, and it
// cannot be called, until the change that builds the entry gives the slot its prototype's type.
struct UnbuiltEntryPoint;
using UnbuiltEntry = UnbuiltEntryPoint*;

// An argument of an empty entry whose type no caller fixes: one 32-bit word.
using LegacyWord = uintptr_t;

namespace entryslots {

template <typename Indexes>
struct WordsThenErrorBuffer;

template <size_t... Index>
struct WordsThenErrorBuffer<std::index_sequence<Index...>> {
    template <size_t>
    using Word = LegacyWord;
    using type = LegacyStatus(DB_API*)(Word<Index>..., ErrorTextBuffer error);
};

}  // namespace entryslots

// An empty entry of `words` words followed by the error buffer.
template <size_t words>
using WordsEntry = typename entryslots::WordsThenErrorBuffer<std::make_index_sequence<words>>::type;

// Entries 9 and 22 have no caller and no arguments.
using ReservedEntry = LegacyStatus(DB_API*)();

// 0 to 4: the legacy driver's start, end, version, capabilities and flags.
using SQLInitDriverSlot = decltype(&SQLInitDriver);
using SQLTerminateDriverSlot = decltype(&SQLTerminateDriver);
using SQLGetDriverVersionSlot = decltype(&SQLGetDriverVersion);
using SQLGetDriverCapabilitySlot = decltype(&SQLGetDriverCapability);
using SQLGetDriverFlagsSlot = decltype(&SQLGetDriverFlags);

// 5 to 9: logon and logoff. Entry 5 is empty; its password buffer holds 512 bytes.
using SQLLogOnSQLServerVer16Slot = LegacyStatus(DB_API*)(LegacyLogonRecord* logon,
                                                         ConnectionRecord** connection,
                                                         char* password, uint16_t nonInteractive,
                                                         ErrorTextBuffer error);
using SQLLogOnSQLServerWithExtendableOptionsSlot =
    decltype(&SQLLogOnSQLServerWithExtendableOptions);
using SQLLogOnSQLServerSlot = decltype(&SQLLogOnSQLServer);
using SQLLogOffSQLServerSlot = decltype(&SQLLogOffSQLServer);
using SQLReserved40Slot = ReservedEntry;

// 10 to 15: database types and table lists. Entries 14 and 15 are empty.
using SQLGetDatabaseTypesSlot = decltype(&SQLGetDatabaseTypes);
using SQLFreeDatabaseTypesSlot = decltype(&SQLFreeDatabaseTypes);
using SQLGetTableListSlot = UnbuiltEntry;
using SQLFreeTableListSlot = UnbuiltEntry;
using SQLGetTableListExSlot = WordsEntry<8>;
using SQLFreeTableListExSlot = WordsEntry<3>;

// 16 to 23: tables and queries. Entries 20, 21 and 22 are empty.
using SQLOpenTableSlot = decltype(&SQLOpenTable);
using SQLCloseTableSlot = decltype(&SQLCloseTable);
using SQLExecuteQuerySlot = decltype(&SQLExecuteQuery);
using SQLExecuteQueryExSlot = decltype(&SQLExecuteQueryEx);
// Entry 20 takes the arguments of entry 19, its parameter list in a form of its own; entry 21
// those of entry 18 without the sort list and the word after it.
using SQLExecuteQueryEx2Slot = LegacyStatus(DB_API*)(
    ConnectionRecord* connection, LegacyLogonRecord* logon, TableHandle** tables,
    FieldList** fieldLists, void* parameters, SortList* sort, uint32_t unused, IndexList** indexes,
    uint16_t tableCount, SelectionItem** items, uint16_t itemCount, LinkRecord** links,
    uint16_t linkCount, int16_t execute, uint16_t layout, SqlClauseAdditions* additions,
    SqlTextRecord* record, int16_t suppressSummaries, SummaryItem** summaries,
    uint16_t summaryCount, GroupList* group, ExpressionItem** expressions,
    uint16_t expressionCount, ExecuteOptions* options, ErrorTextBuffer error);
using SQLExecuteQueryLegacySlot = LegacyStatus(DB_API*)(
    ConnectionRecord* connection, LegacyLogonRecord* logon, TableHandle** tables,
    FieldList** fieldLists, IndexList** indexes, uint16_t tableCount, SelectionItem** items,
    uint16_t itemCount, LinkRecord** links, uint16_t linkCount, int16_t execute, uint16_t layout,
    SqlClauseAdditions* additions, SqlTextRecord* record, ErrorTextBuffer error);
using SQLReserved74Slot = ReservedEntry;
using SQLCancelQuerySlot = decltype(&SQLCancelQuery);

// 24 to 35: records, long values, descriptions, index lists and parameter values. Entry 31 is
// empty.
using SQLReadRecordSlot = decltype(&SQLReadRecord);
using SQLReadRecordExSlot = decltype(&SQLReadRecordEx);
using SQLReadLongValueSlot = decltype(&SQLReadLongValue);
using SQLFreeLongValueSlot = decltype(&SQLFreeLongValue);
using SQLDescribeTableSlot = decltype(&SQLDescribeTable);
using SQLDescribeProcedureSlot = decltype(&SQLDescribeProcedure);
using SQLFreeTableDescriptionSlot = decltype(&SQLFreeTableDescription);
using SQLDescribeProcedureExSlot = LegacyStatus(DB_API*)(TableHandle* table, uint16_t flag,
                                                         FieldList** description,
                                                         void* extendedParameters,
                                                         ErrorTextBuffer error);
using SQLGetIndexListSlot = decltype(&SQLGetIndexList);
using SQLFreeIndexListSlot = decltype(&SQLFreeIndexList);
using SQLGetParamValuesSlot = decltype(&SQLGetParamValues);
using SQLFreeParamValuesSlot = decltype(&SQLFreeParamValues);

// 36 to 41: procedure parameters and foreign keys. Entries 36, 37, 40 and 41 are empty.
using SQLGetProcParametersExSlot = LegacyStatus(DB_API*)(TableHandle* table,
                                                         FieldList** description,
                                                         void** extendedParameters,
                                                         ErrorTextBuffer error);
using SQLFreeProcParametersExSlot = LegacyStatus(DB_API*)(void** extendedParameters,
                                                          ErrorTextBuffer error);
using SQLGetProcParametersSlot = decltype(&SQLGetProcParameters);
using SQLFreeProcParametersSlot = decltype(&SQLFreeProcParameters);
using SQLGetForeignKeysSlot = WordsEntry<6>;
using SQLFreeForeignKeysSlot = WordsEntry<1>;

// 42 to 49: server functions, expressions, closing queries, table information, join types.
using SQLGetServerFunctionsSlot = UnbuiltEntry;
using SQLFreeServerFunctionsSlot = UnbuiltEntry;
using SQLParseExpressionSlot = decltype(&SQLParseExpression);
using SQLCloseQuerySlot = decltype(&SQLCloseQuery);
using SQLGetTableInfoSlot = decltype(&SQLGetTableInfo);
using SQLFreeTableInfoSlot = decltype(&SQLFreeTableInfo);
using SQLGetJoinTypesSlot = UnbuiltEntry;
using SQLFreeJoinTypesSlot = UnbuiltEntry;

// 50 to 57: thread safety, keyed reading, information strings, qualified table information,
// index support and the calling thread's language. Entries 52, 53 and 54 are empty.
using SQLGetThreadSafetySlot = decltype(&SQLGetThreadSafety);
using SQLReadRecordByKeySlot = decltype(&SQLReadRecordByKey);
// Entry 52 would write a key value of the selection into the key column's legacy form.
using SQLConvertKeyValueSlot = LegacyStatus(DB_API*)(TableHandle* table, const void* value,
                                                     uint32_t valueType, uint32_t bufferLength,
                                                     FieldDescription* column, void* keyValue,
                                                     ErrorTextBuffer error);
using SQLGetInfoStringSlot = LegacyStatus(DB_API*)(ConnectionRecord* connection, char** text,
                                                   ErrorTextBuffer error);
using SQLFreeInfoStringSlot = LegacyStatus(DB_API*)(char* text, ErrorTextBuffer error);
using SQLGetQualifiedTableInfoSlot = decltype(&SQLGetQualifiedTableInfo);
using SQLGetIndexSupportSlot = decltype(&SQLGetIndexSupport);
using SQLSetLanguageSlot = decltype(&SQLSetLanguage);
