// ColumnType.h - the server datatype of a result column: its datatype code, length, precision
// and scale, found from the column's declared type or, for an expression, from its value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halden {

struct ColumnType {
    int32_t datatype = 0;
    int32_t maxLength = 0;  // bytes of the longest value; long types: the session's text size
    int32_t precision = 0;  // numeric and decimal
    int32_t scale = 0;
    int32_t userType = 0;  // the server's own type code, when it has one
};

// A declared type such as "varchar(30)", "numeric(10,2)", "unsigned bigint" (without regard to
// case, blanks around the parts allowed); nothing for a type the server does not know.
std::optional<ColumnType> columnTypeFromDeclared(std::string_view declared, int32_t textSize);

// The type of an expression column whose first value has the given SQLite storage class
// (SQLITE_INTEGER and so on; SQLITE_NULL when there is no row). Integers beyond 32 bits are
// 8-byte integers.
ColumnType columnTypeFromValue(int storageClass, int64_t integerValue);

// The server's own type code of a column or parameter, as its catalog (syscolumns.type) keeps it:
// 47 char, 39 varchar, 35 text, 34 image, 45 binary, 37 varbinary, 48 tinyint, 52 smallint,
// 56 int, 191 bigint, 67 unsigned bigint, 59 real, 62 float, 50 bit, 61 datetime,
// 58 smalldatetime, 60 money, 122 smallmoney, 63 numeric, 55 decimal, 135 unichar, 174 unitext.
// A nullable column has the type's nullable form where the server has one: 38 for the integers,
// 68 unsigned, 109 the floats, 110 the money types, 111 the date-times, 108 numeric, 106 decimal.
int32_t serverTypeCode(const ColumnType& type, bool nullable);

// The length the catalog gives: bytes of the value (numerics: a sign byte and the magnitude), 16
// for the long types (their text pointer).
int32_t serverTypeLength(const ColumnType& type);

// The declared text the column type reads back as ("varchar(30)", "numeric(10,2)", "int").
std::string declaredTypeText(const ColumnType& type);

// The exact types (numeric, decimal, money, small money) keep their values as text in the
// engine (ExactNumbers.h): the type the engine is told for such a column carries this word
// before its arguments, which gives the column text affinity; columnTypeFromDeclared passes
// over it.
inline constexpr std::string_view kExactStorageWord = "exact_text";

inline constexpr int32_t kExpressionTextLength = 255;
inline constexpr int32_t kDefaultNumericPrecision = 18;

}  // namespace halden
