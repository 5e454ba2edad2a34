// DbInterface.h - what a host sees of the driver: the exported functions, the records that cross
// the interface and the Db error codes every export answers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Abi.h"

// Every export answers one of these codes.
using DbError = uint32_t;

inline constexpr DbError kDbOk = 0;
inline constexpr DbError kDbFromLegacyStatus9 = 1;
inline constexpr DbError kDbOutOfMemory = 10;  // the error record itself included
inline constexpr DbError kDbFailed = 11;       // no more precise code applies
inline constexpr DbError kDbMissingArgument = 12;
inline constexpr DbError kDbNotSupported = 13;  // the legacy entry needed is empty, or refused
inline constexpr DbError kDbFromLegacyStatus17 = 20;
inline constexpr DbError kDbNoDatabaseType = 30;
inline constexpr DbError kDbInfoNotAvailable = 100;
inline constexpr DbError kDbCancelled = 202;  // by the user, or a logon that may not prompt
inline constexpr DbError kDbFromLegacyStatus10 = 210;
inline constexpr DbError kDbNotFound = 220;
inline constexpr DbError kDbNoUsableColumns = 221;
inline constexpr DbError kDbFromLegacyStatus4 = 222;
inline constexpr DbError kDbStillExecuting = 300;  // accepted; the rowset stays open
inline constexpr DbError kDbCommandOpen = 303;     // another command is open on the server handle
inline constexpr DbError kDbNoMoreRecords = 500;
inline constexpr DbError kDbRefusedInReadingMode = 501;
inline constexpr DbError kDbConversionNotSupported = 600;
inline constexpr DbError kDbBufferTooSmall = 601;
inline constexpr DbError kDbNoFunctionCategory = 701;
inline constexpr DbError kDbQueryTreeFault = 801;
inline constexpr DbError kDbExpressionTreeFault = 802;
inline constexpr DbError kDbExpressionLeafFault = 803;

// A 32-bit boolean answer: 0 false, anything else true.
using DbBool = int32_t;

// Host records use natural alignment; their offsets are part of the contract with the host.

// What the host tells DbInitialize. Only the mode is read; the size is not consulted.
struct InitializeInfo {
    uint32_t size;
    uint32_t notRead;
    uint32_t mode;  // kInitModeInteractive: the driver may show its dialogs
};
static_assert(sizeof(InitializeInfo) == 12);
static_assert(offsetof(InitializeInfo, mode) == 8);

inline constexpr uint32_t kInitModeInteractive = 1;

// One error record the host receives through an export's last argument and releases, with every
// record chained behind it, through DbFreeErrorInfo.
struct ErrorInfoEntry {
    ErrorInfoEntry* next;  // null in every record the driver makes
    DbError code;
    char16_t* message;  // NUL-terminated, on the general heap; may be null
    uint32_t reserved;  // 0
};
static_assert(sizeof(ErrorInfoEntry) == 16);
static_assert(offsetof(ErrorInfoEntry, next) == 0);
static_assert(offsetof(ErrorInfoEntry, code) == 4);
static_assert(offsetof(ErrorInfoEntry, message) == 8);
static_assert(offsetof(ErrorInfoEntry, reserved) == 12);

extern "C" {

// Starts the driver for one host; every call with an InitializeInfo must be matched by one
// DbTerminate. The first starts the driver; later ones only take the mode. No InitializeInfo: 12.
DB_EXPORT DbError DB_API DbInitialize(const InitializeInfo* info, const char16_t* localeCode,
                                      ErrorInfoEntry** error);

// Ends one DbInitialize; the last tears the driver down. A DbTerminate without an outstanding
// DbInitialize answers 0 and changes nothing.
DB_EXPORT DbError DB_API DbTerminate(const char16_t* localeCode, ErrorInfoEntry** error);

// Whether the host may call the driver from several threads at once; needs no DbInitialize.
DB_EXPORT DbBool DB_API IsThreadSafe();

// Releases an error record and every record chained behind it; null is accepted. Always 0.
DB_EXPORT DbError DB_API DbFreeErrorInfo(ErrorInfoEntry* entry);

}  // extern "C"
