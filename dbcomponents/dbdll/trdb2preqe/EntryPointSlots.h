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
using SQLExecuteQuerySlot = UnbuiltEntry;
using SQLExecuteQueryExSlot = UnbuiltEntry;
using SQLExecuteQueryEx2Slot = WordsEntry<24>;
using SQLExecuteQueryLegacySlot = WordsEntry<15>;
using SQLReserved74Slot = ReservedEntry;
using SQLCancelQuerySlot = UnbuiltEntry;

// 24 to 35: records, long values, descriptions, index lists and parameter values. Entry 31 is
// empty.
using SQLReadRecordSlot = UnbuiltEntry;
using SQLReadRecordExSlot = UnbuiltEntry;
using SQLReadLongValueSlot = UnbuiltEntry;
using SQLFreeLongValueSlot = UnbuiltEntry;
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
using SQLParseExpressionSlot = UnbuiltEntry;
using SQLCloseQuerySlot = UnbuiltEntry;
using SQLGetTableInfoSlot = decltype(&SQLGetTableInfo);
using SQLFreeTableInfoSlot = decltype(&SQLFreeTableInfo);
using SQLGetJoinTypesSlot = UnbuiltEntry;
using SQLFreeJoinTypesSlot = UnbuiltEntry;

// 50 to 57: thread safety, keyed reading, information strings, qualified table information,
// index support and the calling thread's language. Entries 52, 53 and 54 are empty.
using SQLGetThreadSafetySlot = decltype(&SQLGetThreadSafety);
using SQLReadRecordByKeySlot = UnbuiltEntry;
using SQLConvertKeyValueSlot = WordsEntry<6>;
using SQLGetInfoStringSlot = LegacyStatus(DB_API*)(ConnectionRecord* connection, char** text,
                                                   ErrorTextBuffer error);
using SQLFreeInfoStringSlot = LegacyStatus(DB_API*)(char* text, ErrorTextBuffer error);
using SQLGetQualifiedTableInfoSlot = decltype(&SQLGetQualifiedTableInfo);
using SQLGetIndexSupportSlot = decltype(&SQLGetIndexSupport);
using SQLSetLanguageSlot = decltype(&SQLSetLanguage);
