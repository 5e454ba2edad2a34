// LegacyTypes.h - what every legacy entry point and its caller agree on: the status codes the
// legacy driver answers, its value types, and the caller's error-text buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// The 32-bit answer of every legacy entry point. The driver interface turns every value into a Db
// error code, named here or not; the legacy driver answers only the named ones.
using LegacyStatus = uint32_t;

inline constexpr LegacyStatus kLegacyOk = 0;
inline constexpr LegacyStatus kLegacyFailed = 1;  // the message is in the error buffer
inline constexpr LegacyStatus kLegacyOutOfMemory = 2;
inline constexpr LegacyStatus kLegacyNotFound = 3;
inline constexpr LegacyStatus kLegacyNoUsableColumns = 5;
inline constexpr LegacyStatus kLegacyCancelled = 6;  // cancelled by the user
inline constexpr LegacyStatus kLegacyBadArgument = 7;
inline constexpr LegacyStatus kLegacyNotSupported = 8;
inline constexpr LegacyStatus kLegacyLogonRefused = 12;    // no prompt allowed, or no connection
inline constexpr LegacyStatus kLegacyStillExecuting = 15;  // asynchronous: the last command runs on

// Value types of the legacy driver: the driver interface's numbers, except that 12 (long text) is
// read there as memo (13).
using LegacyValueType = uint8_t;

inline constexpr LegacyValueType kLegacyInt8 = 1;
inline constexpr LegacyValueType kLegacyInt16 = 2;
inline constexpr LegacyValueType kLegacyInt32 = 4;
inline constexpr LegacyValueType kLegacyNumber = 6;    // 8-byte float, in hundredths
inline constexpr LegacyValueType kLegacyCurrency = 7;  // 8-byte float, in hundredths
inline constexpr LegacyValueType kLegacyBoolean = 8;   // u16, 0 or 1
inline constexpr LegacyValueType kLegacyDate = 9;      // u32 day number
inline constexpr LegacyValueType kLegacyString = 11;   // narrow, NUL-terminated
inline constexpr LegacyValueType kLegacyLongText = 12;
inline constexpr LegacyValueType kLegacyMemo = 13;      // long text
inline constexpr LegacyValueType kLegacyBlob = 14;      // long binary
inline constexpr LegacyValueType kLegacyDateTime = 15;  // u32 day number, u32 seconds of the day
inline constexpr LegacyValueType kLegacyInt64 = 17;     // two u32, low word first
inline constexpr LegacyValueType kLegacyUInt64 = 18;    // two u32, low word first
inline constexpr LegacyValueType kLegacyArgumentType = 250;  // a result of its argument's type
inline constexpr LegacyValueType kLegacyUnknownType = 255;   // not yet known, or any type

// Memo and blob values never stand in a row buffer: their bytes go to a memo file of their column.
inline constexpr bool IsLongValueType(uint16_t valueType) {
    return valueType == kLegacyMemo || valueType == kLegacyBlob;
}

// The caller's buffer for one NUL-terminated message, zeroed by the caller before each entry
// point and passed last to every entry point but the language setter.
using ErrorTextBuffer = char16_t*;

inline constexpr size_t kErrorTextChars = 512;        // UTF-16 characters, terminator included
inline constexpr size_t kLogonErrorTextChars = 1022;  // the logon entry's buffer

// Texts of the legacy records have 16-bit lengths.
inline constexpr size_t kMaxLegacyTextLength = 32767;
