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

// ---- Value types ------------------------------------------------------------------------------
// Every value that crosses the interface carries one of these codes (a u32 in host records). The
// legacy driver uses the same numbers, except that its long text (12) is read as memo (13).
using DbValueType = uint32_t;

inline constexpr DbValueType kDbTypeInt8 = 0;
inline constexpr DbValueType kDbTypeUInt8 = 1;
inline constexpr DbValueType kDbTypeInt16 = 2;
inline constexpr DbValueType kDbTypeUInt16 = 3;
inline constexpr DbValueType kDbTypeInt32 = 4;
inline constexpr DbValueType kDbTypeUInt32 = 5;
inline constexpr DbValueType kDbTypeNumber = 6;    // double
inline constexpr DbValueType kDbTypeCurrency = 7;  // i64 count of ten-thousandths
inline constexpr DbValueType kDbTypeBoolean = 8;   // u16, 0 or 1
inline constexpr DbValueType kDbTypeDate = 9;      // DateRecord without a time
inline constexpr DbValueType kDbTypeTime = 10;     // DateRecord without a date
inline constexpr DbValueType kDbTypeString = 11;   // UTF-16, NUL-terminated
inline constexpr DbValueType kDbTypeLegacyLongText = 12;
inline constexpr DbValueType kDbTypeMemo = 13;      // UTF-16, NUL-terminated
inline constexpr DbValueType kDbTypeBlob = 14;      // a movable global memory block's handle
inline constexpr DbValueType kDbTypeDateTime = 15;  // DateRecord
inline constexpr DbValueType kDbTypeDecimal = 16;   // DecimalRecord
inline constexpr DbValueType kDbTypeInt64 = 17;
inline constexpr DbValueType kDbTypeUInt64 = 18;
inline constexpr DbValueType kDbTypeHandle = 100;      // 4 bytes, not interpreted
inline constexpr DbValueType kDbTypeInterface = 101;   // a DbSharedObject pointer
inline constexpr DbValueType kDbTypeOfArgument = 250;  // a function result of its argument's type
inline constexpr DbValueType kDbTypeNone = 255;        // none, or any type

// Dates, times and date-times: a day number (1720994 is one day before the Julian Day Number of
// the same day), seconds since midnight and nanoseconds. A date has no time, a time no date.
struct DateRecord {
    int32_t day;           // kNoDay: no date
    int32_t seconds;       // kNoTime: no time
    uint32_t nanoseconds;  // 0 in every record the driver makes
};
static_assert(sizeof(DateRecord) == 12);
static_assert(offsetof(DateRecord, day) == 0);
static_assert(offsetof(DateRecord, seconds) == 4);
static_assert(offsetof(DateRecord, nanoseconds) == 8);

inline constexpr int32_t kNoDay = -1;   // 0xFFFFFFFF
inline constexpr int32_t kNoTime = -1;  // 0xFFFFFFFF

// A decimal number: a 96-bit magnitude (high word, low 64 bits) divided by 10 to the power of
// the scale (0 to 28), with a sign.
struct DecimalRecord {
    uint16_t reserved;  // kDecimalReserved in every decimal the driver makes
    uint8_t scale;
    uint8_t sign;  // kDecimalNegative or 0
    uint32_t high;
    uint64_t low;
};
static_assert(sizeof(DecimalRecord) == 16);
static_assert(offsetof(DecimalRecord, reserved) == 0);
static_assert(offsetof(DecimalRecord, scale) == 2);
static_assert(offsetof(DecimalRecord, sign) == 3);
static_assert(offsetof(DecimalRecord, high) == 4);
static_assert(offsetof(DecimalRecord, low) == 8);

inline constexpr uint16_t kDecimalReserved = 14;  // the type code a decimal carries beside it
inline constexpr uint8_t kDecimalNegative = 0x80;

// A reference-counted object of type 101: its first word points at a table of operations, of
// which the driver calls only the second (adds a reference) and the third (releases one).
struct DbSharedObject;
struct DbSharedObjectOperations {
    void* notCalled;
    uint32_t(DB_API* addReference)(DbSharedObject* self);
    uint32_t(DB_API* releaseReference)(DbSharedObject* self);
};
struct DbSharedObject {
    const DbSharedObjectOperations* operations;
};
static_assert(sizeof(DbSharedObjectOperations) == 12);
static_assert(offsetof(DbSharedObjectOperations, addReference) == 4);
static_assert(offsetof(DbSharedObjectOperations, releaseReference) == 8);
static_assert(sizeof(DbSharedObject) == 4);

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
