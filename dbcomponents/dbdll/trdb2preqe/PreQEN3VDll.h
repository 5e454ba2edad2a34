// PreQEN3VDll.h - the table of the N3V legacy driver's 58 entry points, through which alone the
// driver interface reaches the legacy driver: its binding, the legacy driver's start-up and the
// hand-over of the calling thread's language.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "EntryPointSlots.h"
#include "PreQEDll.h"
#include "morlib/SWCharString.h"

class PreQEN3VDll : public PreQEDll {
  public:
    // Every slot empty, every flag clear, index support 0.
    PreQEN3VDll() = default;
    // Releases nothing.
    ~PreQEN3VDll() override = default;

    // LoadEx without a language code.
    LegacyStatus Load(platform::ModuleHandle module, ErrorTextBuffer error) override;
    // Frees a recorded module (there is none for the built-in legacy driver) and clears the bound
    // flag; the slots keep their addresses. 0.
    uint32_t Unload() override;
    // Binds the table when it is not bound, hands `languageCode` to the calling thread's legacy
    // language, judges the interface version, asks for index support and starts the legacy
    // driver; the start's status.
    virtual LegacyStatus LoadEx(platform::ModuleHandle module, ErrorTextBuffer error,
                                const MorlibKQ500::SWCharString& languageCode);
    // When the bound flag is clear: stores the address of every entry the legacy driver provides,
    // then sets the flag. Neither argument is read; always 0. The addresses are stored by the
    // first binding only (they never change), so two threads may bind at once and the slots are
    // never written while another thread calls through them.
    virtual LegacyStatus BindEntryPoints(platform::ModuleHandle module, ErrorTextBuffer error);

    // Hands a language code to the legacy driver for the calling thread: nothing for an empty
    // code; the code in the current code page, or null when it cannot be converted.
    void SetLanguage(const MorlibKQ500::SWCharString& languageCode);

    bool IsBound() const { return bound_.load(std::memory_order_acquire) != 0; }
    // Whether the table list comes through entry 14 in place of entry 12; set by nothing.
    bool UseExtendedTableList() const { return useExtendedTableList_ != 0; }
    // The legacy driver's answer to SQLGetIndexSupport at the last LoadEx; 0 without one.
    uint16_t GetIndexSupport() const { return indexSupport_; }

    // The slots, in slot order; null while empty. Call sites test the slots their entries may
    // leave empty.
    SQLInitDriverSlot SQLInitDriver = nullptr;                    // 0
    SQLTerminateDriverSlot SQLTerminateDriver = nullptr;          // 1
    SQLGetDriverVersionSlot SQLGetDriverVersion = nullptr;        // 2
    SQLGetDriverCapabilitySlot SQLGetDriverCapability = nullptr;  // 3
    SQLGetDriverFlagsSlot SQLGetDriverFlags = nullptr;            // 4
    SQLLogOnSQLServerVer16Slot SQLLogOnSQLServerVer16 = nullptr;  // 5
    SQLLogOnSQLServerWithExtendableOptionsSlot SQLLogOnSQLServerWithExtendableOptions =
        nullptr;                                                      // 6
    SQLLogOnSQLServerSlot SQLLogOnSQLServer = nullptr;                // 7
    SQLLogOffSQLServerSlot SQLLogOffSQLServer = nullptr;              // 8
    SQLReserved40Slot SQLReserved40 = nullptr;                        // 9
    SQLGetDatabaseTypesSlot SQLGetDatabaseTypes = nullptr;            // 10
    SQLFreeDatabaseTypesSlot SQLFreeDatabaseTypes = nullptr;          // 11
    SQLGetTableListSlot SQLGetTableList = nullptr;                    // 12
    SQLFreeTableListSlot SQLFreeTableList = nullptr;                  // 13
    SQLGetTableListExSlot SQLGetTableListEx = nullptr;                // 14
    SQLFreeTableListExSlot SQLFreeTableListEx = nullptr;              // 15
    SQLOpenTableSlot SQLOpenTable = nullptr;                          // 16
    SQLCloseTableSlot SQLCloseTable = nullptr;                        // 17
    SQLExecuteQuerySlot SQLExecuteQuery = nullptr;                    // 18
    SQLExecuteQueryExSlot SQLExecuteQueryEx = nullptr;                // 19
    SQLExecuteQueryEx2Slot SQLExecuteQueryEx2 = nullptr;              // 20
    SQLExecuteQueryLegacySlot SQLExecuteQueryLegacy = nullptr;        // 21
    SQLReserved74Slot SQLReserved74 = nullptr;                        // 22
    SQLCancelQuerySlot SQLCancelQuery = nullptr;                      // 23
    SQLReadRecordSlot SQLReadRecord = nullptr;                        // 24
    SQLReadRecordExSlot SQLReadRecordEx = nullptr;                    // 25
    SQLReadLongValueSlot SQLReadLongValue = nullptr;                  // 26
    SQLFreeLongValueSlot SQLFreeLongValue = nullptr;                  // 27
    SQLDescribeTableSlot SQLDescribeTable = nullptr;                  // 28
    SQLDescribeProcedureSlot SQLDescribeProcedure = nullptr;          // 29
    SQLFreeTableDescriptionSlot SQLFreeTableDescription = nullptr;    // 30
    SQLDescribeProcedureExSlot SQLDescribeProcedureEx = nullptr;      // 31
    SQLGetIndexListSlot SQLGetIndexList = nullptr;                    // 32
    SQLFreeIndexListSlot SQLFreeIndexList = nullptr;                  // 33
    SQLGetParamValuesSlot SQLGetParamValues = nullptr;                // 34
    SQLFreeParamValuesSlot SQLFreeParamValues = nullptr;              // 35
    SQLGetProcParametersExSlot SQLGetProcParametersEx = nullptr;      // 36
    SQLFreeProcParametersExSlot SQLFreeProcParametersEx = nullptr;    // 37
    SQLGetProcParametersSlot SQLGetProcParameters = nullptr;          // 38
    SQLFreeProcParametersSlot SQLFreeProcParameters = nullptr;        // 39
    SQLGetForeignKeysSlot SQLGetForeignKeys = nullptr;                // 40
    SQLFreeForeignKeysSlot SQLFreeForeignKeys = nullptr;              // 41
    SQLGetServerFunctionsSlot SQLGetServerFunctions = nullptr;        // 42
    SQLFreeServerFunctionsSlot SQLFreeServerFunctions = nullptr;      // 43
    SQLParseExpressionSlot SQLParseExpression = nullptr;              // 44
    SQLCloseQuerySlot SQLCloseQuery = nullptr;                        // 45
    SQLGetTableInfoSlot SQLGetTableInfo = nullptr;                    // 46
    SQLFreeTableInfoSlot SQLFreeTableInfo = nullptr;                  // 47
    SQLGetJoinTypesSlot SQLGetJoinTypes = nullptr;                    // 48
    SQLFreeJoinTypesSlot SQLFreeJoinTypes = nullptr;                  // 49
    SQLGetThreadSafetySlot SQLGetThreadSafety = nullptr;              // 50
    SQLReadRecordByKeySlot SQLReadRecordByKey = nullptr;              // 51
    SQLConvertKeyValueSlot SQLConvertKeyValue = nullptr;              // 52
    SQLGetInfoStringSlot SQLGetInfoString = nullptr;                  // 53
    SQLFreeInfoStringSlot SQLFreeInfoString = nullptr;                // 54
    SQLGetQualifiedTableInfoSlot SQLGetQualifiedTableInfo = nullptr;  // 55
    SQLGetIndexSupportSlot SQLGetIndexSupport = nullptr;              // 56
    SQLSetLanguageSlot SQLSetLanguage = nullptr;                      // 57

  private:
    // Stores the address of every entry the legacy driver provides into its slot.
    void StoreEntryAddresses();

    uint32_t useExtendedTableList_ = 0;
    uint32_t oldVersionCopy_ = 0;  // IsOldVersion at the last LoadEx; nothing reads it
    std::atomic<uint32_t> bound_{0};
    uint16_t indexSupport_ = 0;
    std::once_flag addressesStored_;
};

// The one table of the process, built with every slot empty among the driver's ordered statics.
extern PreQEN3VDll g_preQEN3VDll;
