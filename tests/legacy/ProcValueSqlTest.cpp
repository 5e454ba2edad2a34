// ProcValueSqlTest.cpp - the one writer of parameter values into SQL, as one table over the three
// statements' rules: the call's values, the describe statements' null rules, and every refusal,
// which leaves the text as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "ParamTestValues.h"
#include "n3v/ExtParams.h"
#include "n3v/ParamValues.h"
#include "n3v/ProcValueSql.h"
#include "olddb/ParamSqlTypes.h"

namespace {

using legacytest::bytesOf;
using legacytest::textBytes;

// The bytes that stand for null inside a value. How they are written depends on rules and type:
// for a character value quoted under Call and DescribeTable, bare under DescribeProcedure.
const std::string& kMarker = legacytest::kMarkerBytes;
// A null pointer, so that refused cannot be confused with an empty text. It is compared as a
// pointer, never as a string.
constexpr const char* kRefused = nullptr;

using Rules = ProcValueRules;

// One row of the table, filled by position: what goes in and the exact text that must come out.
struct SqlCase {
    Rules rules;
    int16_t type;
    // No value and an empty value are different inputs: nullopt becomes a null pointer, an empty
    // string a valid pointer with length 0. For a Call on a varbinary, the empty text gives 0x.
    std::optional<std::string> bytes;  // none: no value
    // Separate from the bytes, since the rules differ on it: an integer 5 with the flag set is
    // NULL in a Call but 5 under DescribeTable.
    bool null;                         // the null flag
    const char* expected;              // kRefused: refused
};

// Names the rules in failure messages. The switch has no default, which lets a compiler warn when
// an enumerator is added; the question mark covers values outside the enum.
const char* rulesName(Rules rules) {
    switch (rules) {
        case Rules::Call:
            return "call";
        case Rules::DescribeTable:
            return "describe table";
        case Rules::DescribeProcedure:
            return "describe procedure";
    }
    return "?";
}

TEST(ProcValueSql, EachStatementWritesItsValuesAndRefusesWhatATypeCannotBe) {
    // Numbers and dates are given as their raw bytes, while characters, binaries and decimals are
    // given as text. Quotes inside characters are doubled, O'Brien giving 'O''Brien'. Binary text
    // must be bare hex digits, so 0A1B becomes 0x0A1B but 0x0A is refused. A decimal may start
    // with a minus but not hold one later, and 1e5 is refused. Raw values must have their type's
    // size: a float given the 4 bytes of 2.5f is refused, as it needs 8. The null flag is looked
    // at before the text, so a Call with a flagged bad numeric is NULL, not a refusal.
    const SqlCase cases[] = {
        // The call's values by type.
        {Rules::Call, kSqlInteger, bytesOf(int32_t{5}), false, "5"},
        {Rules::Call, kSqlVarChar, textBytes("O'Brien"), false, "'O''Brien'"},
        {Rules::Call, kSqlChar, textBytes("it's"), false, "'it''s'"},
        {Rules::Call, kSqlLongVarChar, textBytes("a'; drop table orders --"), false,
         "'a''; drop table orders --'"},
        {Rules::Call, kSqlDate, bytesOf(ParamDate{2020, 1, 5}), false, "'2020-01-05'"},
        {Rules::Call, kSqlTime, bytesOf(ParamTime{13, 5, 9}), false, "'13:05:09'"},
        {Rules::Call, kSqlTimestamp, bytesOf(ParamTimestamp{2020, 1, 5, 0, 0, 0, 0}), false,
         "'2020-01-05 00:00:00.000'"},
        {Rules::Call, kSqlBinary, textBytes("0A1B"), false, "0x0A1B"},
        {Rules::Call, kSqlVarBinary, textBytes("ff"), false, "0xff"},
        {Rules::Call, kSqlLongVarBinary, textBytes("00"), false, "0x00"},
        {Rules::Call, kSqlVarBinary, textBytes(""), false, "0x"},
        {Rules::Call, kSqlNumeric, textBytes("-12.50"), false, "-12.50"},
        {Rules::Call, kSqlDecimal, std::nullopt, false, "0.0"},
        {Rules::Call, kSqlFloat, bytesOf(5.0), false, "5.0"},
        {Rules::Call, kSqlReal, bytesOf(2.5f), false, "2.5"},
        {Rules::Call, kSqlBigInt, bytesOf(int64_t{-9000000000}), false, "-9000000000"},
        {Rules::Call, kSqlUnsignedBigInt, bytesOf(uint64_t{18446744073709551615u}), false,
         "18446744073709551615"},
        {Rules::Call, kSqlBit, bytesOf(uint8_t{1}), false, "1"},
        {Rules::Call, kSqlInteger, std::nullopt, false, "0"},
        {Rules::Call, kSqlTimestamp, std::nullopt, false, "'yyyy-mm-dd hh:mm:ss.fff'"},
        {Rules::Call, kSqlUnknown, std::nullopt, false, "NULL"},
        // The call's null rules: the null flag over any value, the marker quoted as its type
        // quotes values.
        {Rules::Call, kSqlInteger, bytesOf(int32_t{5}), true, "NULL"},
        {Rules::Call, kSqlVarChar, textBytes("x"), true, "NULL"},
        {Rules::Call, kSqlNumeric, textBytes("1; delete from orders"), true, "NULL"},
        {Rules::Call, kSqlVarChar, kMarker, false, "'NULL'"},
        {Rules::Call, kSqlChar, textBytes("trwnull"), false, "'NULL'"},
        {Rules::Call, kSqlTimestamp, kMarker, false, "'NULL'"},
        {Rules::Call, kSqlInteger, kMarker, false, "NULL"},
        {Rules::Call, kSqlBinary, kMarker, false, "NULL"},
        {Rules::Call, kSqlNumeric, kMarker, false, "NULL"},
        {Rules::Call, kSqlUnknown, kMarker, false, "NULL"},
        // The describe statement of typed values: a timestamp's null rules, a character marker
        // quoted.
        {Rules::DescribeTable, kSqlTimestamp, std::nullopt, false, "NULL"},
        {Rules::DescribeTable, kSqlTimestamp, std::string(), false, "NULL"},
        {Rules::DescribeTable, kSqlTimestamp, kMarker, false, "NULL"},
        {Rules::DescribeTable, kSqlTimestamp, textBytes("nUlL"), false, "NULL"},
        {Rules::DescribeTable, kSqlTimestamp, bytesOf(ParamTimestamp{2020, 1, 5, 13, 5, 9, 7}),
         false, "'2020-01-05 13:05:09.007'"},
        {Rules::DescribeTable, kSqlChar, kMarker, false, "'NULL'"},
        {Rules::DescribeTable, kSqlVarChar, textBytes("TrWnUlL"), false, "'NULL'"},
        {Rules::DescribeTable, kSqlVarChar, textBytes("null"), false, "'null'"},
        {Rules::DescribeTable, kSqlInteger, kMarker, false, "NULL"},
        {Rules::DescribeTable, kSqlInteger, bytesOf(int32_t{5}), true, "5"},
        {Rules::DescribeTable, kSqlInteger, std::nullopt, false, "0"},
        // The describe statement of the caller's values: a marker of any type bare.
        {Rules::DescribeProcedure, kSqlChar, kMarker, false, "NULL"},
        {Rules::DescribeProcedure, kSqlDate, kMarker, false, "NULL"},
        {Rules::DescribeProcedure, kSqlTimestamp, std::nullopt, false, "NULL"},
        {Rules::DescribeProcedure, kSqlTimestamp, textBytes("NULL"), false, "NULL"},
        {Rules::DescribeProcedure, kSqlVarChar, textBytes("O'Brien"), false, "'O''Brien'"},
        // Refused under every rule.
        {Rules::Call, kSqlNumeric, textBytes("1; delete from orders"), false, kRefused},
        {Rules::DescribeTable, kSqlDecimal, textBytes("1; delete from orders"), false, kRefused},
        {Rules::DescribeProcedure, kSqlNumeric, textBytes("12.-5"), false, kRefused},
        {Rules::Call, kSqlNumeric, textBytes(""), false, kRefused},
        {Rules::Call, kSqlNumeric, textBytes("1e5"), false, kRefused},
        {Rules::Call, kSqlBinary, textBytes("0A; drop table orders"), false, kRefused},
        {Rules::DescribeProcedure, kSqlVarBinary, textBytes("0x0A"), false, kRefused},
        {Rules::DescribeTable, kSqlLongVarBinary, textBytes("zz"), false, kRefused},
        {Rules::Call, kSqlUnknown, textBytes("x"), false, kRefused},
        {Rules::DescribeTable, kSqlUnknown, std::string(), false, "NULL"},
        {Rules::Call, kSqlInteger, textBytes("5"), false, kRefused},
        {Rules::Call, kSqlTimestamp, bytesOf(ParamDate{2020, 1, 5}), false, kRefused},
        {Rules::DescribeProcedure, kSqlUnsignedBigInt, bytesOf(int32_t{1}), false, kRefused},
        {Rules::DescribeTable, kSqlFloat, bytesOf(2.5f), false, kRefused},
    };
    for (const SqlCase& c : cases) {
        ProcValue value;
        value.sqlType = c.type;
        // Points into the table's own string, which outlives the call. A row without bytes gives
        // null and length 0.
        value.value = c.bytes ? c.bytes->data() : nullptr;
        value.length = c.bytes ? static_cast<uint32_t>(c.bytes->size()) : 0;
        value.null = c.null;
        // Text already present shows two things at once: an accepted value is appended after it,
        // and a refused one leaves exactly this prefix.
        std::string sql = "proc ";
        const LegacyStatus status = AppendProcValueSql(sql, value, c.rules);
        // The test for refusal comes first because a std::string may not be built from a null
        // pointer.
        const std::string written = c.expected != kRefused ? c.expected : "";
        // All rows fail on the same source line, so the rules and the type in the message are what
        // identify the row.
        EXPECT_EQ(status, c.expected != kRefused ? kLegacyOk : kLegacyBadArgument)
            << rulesName(c.rules) << ", type " << c.type << ": " << written;
        EXPECT_EQ(sql, "proc " + written) << rulesName(c.rules) << ", type " << c.type;
    }
}

TEST(ProcValueSql, ArgumentsFollowTheNameAndARefusalWritesNoneOfThem) {
    // The array itself lives on the stack but its values are on the heap, hence the
    // ClearParamArray at the end.
    ParamArray values{};
    const int32_t five = 5;
    ParamValue* number = NewParamValue(kSqlInteger, 10, 0, "@custid");
    ASSERT_TRUE(SetParamValueBytes(*number, &five, sizeof five));
    ASSERT_TRUE(AppendParamValue(values, number));
    ParamValue* name = NewParamValue(kSqlVarChar, 0, 0, "@name");
    // The length 8 is seven characters and the terminating zero. The zero belongs to the stored
    // value and does not show in the SQL.
    ASSERT_TRUE(SetParamValueBytes(*name, "O'Brien", 8));
    ASSERT_TRUE(AppendParamValue(values, name));

    std::string sql = "sales.dbo.getorders";
    // A space parts the name from the first argument, and a comma with a space parts the arguments
    // from each other.
    EXPECT_EQ(AppendProcArguments(sql, values, Rules::DescribeTable), kLegacyOk);
    EXPECT_EQ(sql, "sales.dbo.getorders 5, 'O''Brien'");

    // The same two values as a driver-style list go through the other overload. Their text is the
    // same because neither is null or a marker, where the rules would differ.
    std::unique_ptr<ExtParamList, ExtParamListDeleter> list(ExtParamListFromArray(values));
    ASSERT_NE(list, nullptr);
    sql = "sales.dbo.getorders";
    EXPECT_EQ(AppendProcArguments(sql, *list, Rules::Call), kLegacyOk);
    EXPECT_EQ(sql, "sales.dbo.getorders 5, 'O''Brien'");

    // The bad value is third, after two good ones. They must vanish from the text with it, as half
    // an argument list would be a different call.
    ParamValue* bad = NewParamValue(kSqlNumeric, 10, 2, "@amount");
    // 22 bytes: the 21 characters of the text and its zero.
    ASSERT_TRUE(SetParamValueBytes(*bad, "1; delete from orders", 22));
    ASSERT_TRUE(AppendParamValue(values, bad));
    sql = "sales.dbo.getorders";
    EXPECT_EQ(AppendProcArguments(sql, values, Rules::DescribeTable), kLegacyBadArgument);
    EXPECT_EQ(sql, "sales.dbo.getorders");

    // Without arguments the name stays as it is, with no trailing space. The string still holds
    // the bare name after the refusal above.
    ParamArray none{};
    EXPECT_EQ(AppendProcArguments(sql, none, Rules::DescribeTable), kLegacyOk);
    EXPECT_EQ(sql, "sales.dbo.getorders");
    ClearParamArray(values);
}

}  // namespace
