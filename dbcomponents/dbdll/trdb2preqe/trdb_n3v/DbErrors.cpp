// DbErrors.cpp - the status map, the error records the exports hand to the host (allocated through
// HostMemory), their trace, and their release.
#include "DbErrors.h"

#include <iterator>
#include <new>

#include "DbExportGuard.h"
#include "HostMemory.h"
#include "Logger.h"
#include "morlib/NumberText.h"

namespace {

// Db error codes of the legacy statuses 0 to 17; every higher status is a failure.
constexpr DbError kCodeOfStatus[] = {
    kDbOk,                  // 0 success
    kDbFailed,              // 1 failed, the message in the error buffer
    kDbOutOfMemory,         // 2
    kDbNotFound,            // 3
    kDbFromLegacyStatus4,   // 4
    kDbNoUsableColumns,     // 5
    kDbCancelled,           // 6 cancelled by the user
    kDbFailed,              // 7 bad argument
    kDbNotSupported,        // 8
    kDbFromLegacyStatus9,   // 9
    kDbFromLegacyStatus10,  // 10
    kDbFailed,              // 11
    kDbCancelled,           // 12 logon refused without prompting, or no connection
    kDbFailed,              // 13
    kDbFailed,              // 14
    kDbStillExecuting,      // 15 the server still runs the previous command
    kDbOk,                  // 16
    kDbFromLegacyStatus17,  // 17
};

// The trace of every error record.
constexpr const char* kTraceSource = "convert";
constexpr int32_t kErrorTraceLine = 866;
constexpr int kDecimal = 10;

// The record matters more than its trace: when memory runs out for the text, the trace is left
// out and the record is still made.
void traceError(const char16_t* message, DbError code) {
    if (!IsLogLevelEnabled(kTraceErrors)) return;
    try {
        char16_t number[MorlibKQ500::kMaxDigitText];
        MorlibKQ500::IntToWideText(number, static_cast<int>(code), kDecimal);
        MorlibKQ500::SWCharString text(u"Error: message=");
        text += message;
        text += u", DbError=";
        text += number;
        LogRuntimeInfo(kTraceSource, kErrorTraceLine, text.c_str(), kTraceErrors);
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

DbError ToDbErrorCode(LegacyStatus status) {
    if (status >= std::size(kCodeOfStatus)) return kDbFailed;
    return kCodeOfStatus[status];
}

DbError MakeDbError(LegacyStatus status, const char16_t* message, ErrorInfoEntry** error,
                    const MorlibKQ500::SWCharString& localeCode) {
    (void)localeCode;
    DbError code = ToDbErrorCode(status);
    if (code == kDbOk) return kDbOk;
    return MakeDbErrorRecord(code, message, error);
}

DbError MakeDbErrorRecord(DbError code, const char16_t* message, ErrorInfoEntry** error) {
    traceError(message, code);
    if (error == nullptr) return code;

    auto* record = static_cast<ErrorInfoEntry*>(hostAlloc(sizeof(ErrorInfoEntry)));
    *error = record;
    if (record == nullptr) return kDbOutOfMemory;
    record->next = nullptr;
    record->code = code;
    record->message = DupWideString(message);
    record->reserved = 0;
    return code;
}

extern "C" DB_EXPORT DbError DB_API DbFreeErrorInfo(ErrorInfoEntry* entry) {
    return GuardDbExport([&] {
        // Record by record, so that a long chain needs no deeper stack.
        while (entry != nullptr) {
            ErrorInfoEntry* next = entry->next;
            hostFree(entry->message);
            hostFree(entry);
            entry = next;
        }
        return kDbOk;
    });
}
