// ColumnType.h - the server datatype of a result column: its datatype code, length, precision
// and scale, found from the column's declared type or, for an expression, from its value.
#pragma once

#include <cstdint>
#include <optional>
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

inline constexpr int32_t kExpressionTextLength = 255;
inline constexpr int32_t kDefaultNumericPrecision = 18;

}  // namespace halden
