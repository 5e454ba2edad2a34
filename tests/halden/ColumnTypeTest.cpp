// ColumnTypeTest.cpp - the server datatypes of declared column types, with their lengths,
// precisions and scales, and the declarations that are no type.
#include <gtest/gtest.h>

#include "halden/client.h"
#include "server/ColumnType.h"

namespace halden {
namespace {

// Passed as the session's text size to each columnTypeFromDeclared call. Text, image and unitext
// declare no length of their own, so their expected maxLength is this value.
constexpr int32_t kTextSize = 4096;

// Precision and scale are 0 for types that have neither; maxLength counts bytes, not characters.
struct DeclaredCase {
    const char* declared;
    int32_t datatype, maxLength, precision, scale;
};

// Numeric lengths are three header bytes plus the bytes the largest magnitude needs: 10 digits
// take 5, giving 8; the default precision 18 takes 8, giving 11; 5 digits take 3, giving 6.
// Unichar lengths double because each unit takes two bytes.
const DeclaredCase kDeclared[] = {
    {"char(10)", HAL_DT_CHAR, 10, 0, 0},
    {"CHAR", HAL_DT_CHAR, 1, 0, 0},
    {"varchar(30)", HAL_DT_VARCHAR, 30, 0, 0},
    {"VarChar ( 40 )", HAL_DT_VARCHAR, 40, 0, 0},
    {"text", HAL_DT_TEXT, kTextSize, 0, 0},
    {"image", HAL_DT_IMAGE, kTextSize, 0, 0},
    {"binary(4)", HAL_DT_BINARY, 4, 0, 0},
    {"varbinary(16)", HAL_DT_VARBINARY, 16, 0, 0},
    {"tinyint", HAL_DT_TINYINT, 1, 0, 0},
    {"smallint", HAL_DT_SMALLINT, 2, 0, 0},
    {"int", HAL_DT_INT, 4, 0, 0},
    {"INTEGER", HAL_DT_INT, 4, 0, 0},
    {"bigint", HAL_DT_BIGINT, 8, 0, 0},
    {"unsigned  bigint", HAL_DT_UBIGINT, 8, 0, 0},
    {"real", HAL_DT_REAL, 4, 0, 0},
    {"float", HAL_DT_FLOAT, 8, 0, 0},
    {"bit", HAL_DT_BIT, 1, 0, 0},
    {"datetime", HAL_DT_DATETIME, 8, 0, 0},
    {"smalldatetime", HAL_DT_SMALLDATETIME, 4, 0, 0},
    {"money", HAL_DT_MONEY, 8, 0, 0},
    {"smallmoney", HAL_DT_SMALLMONEY, 4, 0, 0},
    {"numeric(10,2)", HAL_DT_NUMERIC, 8, 10, 2},
    {"numeric", HAL_DT_NUMERIC, 11, 18, 0},
    {"decimal(5, 5)", HAL_DT_DECIMAL, 6, 5, 5},
    {"unichar(10)", HAL_DT_UNICHAR, 20, 0, 0},
    {"univarchar(20)", HAL_DT_UNICHAR, 40, 0, 0},
    {"unitext", HAL_DT_UNITEXT, kTextSize, 0, 0},
};

TEST(ColumnType, DeclaredTypesGiveTheirDatatypes) {
    for (const DeclaredCase& c : kDeclared) {
        std::optional<ColumnType> type = columnTypeFromDeclared(c.declared, kTextSize);
        // Must stay an ASSERT: the lines after it dereference the optional.
        ASSERT_TRUE(type.has_value()) << c.declared;
        EXPECT_EQ(type->datatype, c.datatype) << c.declared;
        EXPECT_EQ(type->maxLength, c.maxLength) << c.declared;
        EXPECT_EQ(type->precision, c.precision) << c.declared;
        EXPECT_EQ(type->scale, c.scale) << c.declared;
    }
}

TEST(ColumnType, UnknownOrMalformedDeclarationsAreNotTypes) {
    // Covers a zero length, a scale above the precision, too many digits, a length on a type that
    // takes none, a longer word that starts with a type's name, and an empty declaration.
    for (const char* declared : {"blob", "varchar(0)", "numeric(5,6)", "numeric(39)", "int(4)",
                                 "chars", "varchar(a)", "numeric(1,2,3)", ""}) {
        EXPECT_FALSE(columnTypeFromDeclared(declared, kTextSize).has_value()) << declared;
    }
}

}  // namespace
}  // namespace halden
