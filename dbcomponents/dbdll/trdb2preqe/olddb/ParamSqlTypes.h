// ParamSqlTypes.h - the SQL type codes of stored-procedure parameters (the standard codes) and the
// forms their values take in memory, shared by the legacy driver and the driver interface.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int16_t kSqlUnsignedBigInt = -27;  // u64
inline constexpr int16_t kSqlBit = -7;              // u8
inline constexpr int16_t kSqlTinyInt = -6;          // u8
inline constexpr int16_t kSqlBigInt = -5;           // i64
inline constexpr int16_t kSqlLongVarBinary = -4;    // text of hexadecimal digits
inline constexpr int16_t kSqlVarBinary = -3;        // text of hexadecimal digits
inline constexpr int16_t kSqlBinary = -2;           // text of hexadecimal digits
inline constexpr int16_t kSqlLongVarChar = -1;      // text
inline constexpr int16_t kSqlUnknown = 0;           // no form: a type the driver cannot write
inline constexpr int16_t kSqlChar = 1;              // text
inline constexpr int16_t kSqlNumeric = 2;           // decimal text
inline constexpr int16_t kSqlDecimal = 3;           // decimal text
inline constexpr int16_t kSqlInteger = 4;           // i32
inline constexpr int16_t kSqlSmallInt = 5;          // i16
inline constexpr int16_t kSqlFloat = 6;             // double
inline constexpr int16_t kSqlReal = 7;              // float
inline constexpr int16_t kSqlDouble = 8;            // double
inline constexpr int16_t kSqlDate = 9;              // ParamDate
inline constexpr int16_t kSqlTime = 10;             // ParamTime
inline constexpr int16_t kSqlTimestamp = 11;        // ParamTimestamp
inline constexpr int16_t kSqlVarChar = 12;          // text
// Texts are NUL-terminated; their length counts the terminator.

#pragma pack(push, 1)
struct ParamDate {
    uint16_t year, month, day;
};
struct ParamTime {
    uint16_t hour, minute, second;
};
struct ParamTimestamp {
    uint16_t year, month, day, hour, minute, second;
    uint32_t fraction;  // the digits written after the point: milliseconds
};
#pragma pack(pop)

static_assert(sizeof(ParamDate) == 6);
static_assert(sizeof(ParamTime) == 6);
static_assert(sizeof(ParamTimestamp) == 16);
static_assert(offsetof(ParamTimestamp, fraction) == 12);
