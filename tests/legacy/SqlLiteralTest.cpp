// SqlLiteralTest.cpp - the literals of values in their legacy forms, the number text of hundredths
// with 15 significant digits, the types and values that have no literal, and LIKE patterns made
// from marked literals, double-byte characters among them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "AnsiCodePageScope.h"
#include "halden/client.h"
#include "n3v/DayNumber.h"
#include "n3v/SqlLiterals.h"

namespace {

// A value's bytes as its legacy form holds them.
template <typename Value>
std::vector<unsigned char> bytes(Value value) {
    // Parentheses matter here: braces would make a vector of one element holding the size, where
    // this makes one zeroed byte for each byte of the value.
    std::vector<unsigned char> form(sizeof value);
    // Copies the object as it lies in memory, so the form follows the host's byte order and the
    // value's own width; a case must therefore pass the exact type, as int16_t{-32768} does for
    // two bytes.
    std::memcpy(form.data(), &value, sizeof value);
    return form;
}

// The day comes first and the seconds since midnight follow, eight bytes in all. 36000 + 7 * 60 +
// 9 is 36429 seconds, or 10:07:09.
std::vector<unsigned char> dateTime(uint32_t day, uint32_t seconds) {
    std::vector<unsigned char> form = bytes(day);
    const std::vector<unsigned char> time = bytes(seconds);
    form.insert(form.end(), time.begin(), time.end());
    return form;
}

// The added byte is the terminating zero, which tells a reader of the bare pointer where the text
// ends. An empty text thus still has one byte, and its data pointer points at something.
std::vector<unsigned char> text(const char* value) {
    return std::vector<unsigned char>(value, value + std::strlen(value) + 1);
}

// One value with the type pair that decides its literal. No length goes along, so LiteralText has
// only the types and the bytes to go by.
struct LiteralCase {
    const char* what;
    uint16_t valueType;
    int16_t datatype;
    std::vector<unsigned char> value;
    const char* expected;
};

std::string literalOf(const LiteralCase& c, LegacyStatus* status) {
    // A text from before shows whether the call replaces the string: a literal appended to it, or
    // a refusal that leaves it alone, would fail the comparison.
    std::string literal = "left over";
    *status = LiteralText(c.valueType, c.datatype, c.value.data(), literal);
    return literal;
}

const uint32_t kJan5th2020 = JulianDayFromDate(2020, 1, 5);

TEST(SqlLiterals, EachValueTypeHasItsLiteral) {
    // The value type tells how the bytes are read, and the datatype can change the form: type 11
    // is quoted for HAL_DT_VARCHAR but follows 0x for the binary datatypes, and type 15 loses its
    // seconds for HAL_DT_SMALLDATETIME. Types 6 and 7 hold hundredths, so 1234.0 becomes 12.34 and
    // 10000.0 becomes 100. with its point.
    const LiteralCase cases[] = {
        {"signed byte", 0, HAL_DT_TINYINT, bytes(int8_t{-5}), "-5"},
        {"byte", 1, HAL_DT_TINYINT, bytes(uint8_t{200}), "200"},
        {"short", 2, HAL_DT_SMALLINT, bytes(int16_t{-32768}), "-32768"},
        {"unsigned short", 3, HAL_DT_INT, bytes(uint16_t{65535}), "65535"},
        {"long", 4, HAL_DT_INT, bytes(int32_t{-2147483647 - 1}), "-2147483648"},
        {"unsigned long", 5, HAL_DT_BIGINT, bytes(uint32_t{4294967295u}), "4294967295"},
        {"currency in hundredths", 7, HAL_DT_MONEY, bytes(1234.0), "12.34"},
        {"a half", 6, HAL_DT_FLOAT, bytes(50.0), "0.5"},
        {"a whole number keeps its point", 6, HAL_DT_FLOAT, bytes(10000.0), "100."},
        {"negative", 6, HAL_DT_FLOAT, bytes(-250.0), "-2.5"},
        {"zero", 6, HAL_DT_FLOAT, bytes(0.0), "0."},
        {"boolean true", 8, HAL_DT_BIT, bytes(uint16_t{2}), "1"},
        {"boolean false", 8, HAL_DT_BIT, bytes(uint16_t{0}), "0"},
        {"day 0", 9, HAL_DT_DATETIME, bytes(uint32_t{0}), "\"Jan 1, 1900\""},
        {"a date", 9, HAL_DT_DATETIME, bytes(kJan5th2020), "\"Jan 5, 2020\""},
        {"a date-time", 15, HAL_DT_DATETIME, dateTime(kJan5th2020, 36000 + 7 * 60 + 9),
         "\"Jan 5 2020 10:07:09\""},
        {"a short date-time has no seconds", 15, HAL_DT_SMALLDATETIME,
         dateTime(kJan5th2020, 36000 + 7 * 60 + 9), "\"Jan 5 2020 10:07\""},
        {"a string", 11, HAL_DT_VARCHAR, text("it's"), "'it''s'"},
        {"an empty string", 11, HAL_DT_VARCHAR, text(""), "''"},
        {"a memo is a string", 13, HAL_DT_TEXT, text("O'Brien"), "'O''Brien'"},
        {"binary", 11, HAL_DT_BINARY, text("0A1B"), "0x0A1B"},
        {"varbinary", 11, HAL_DT_VARBINARY, text("ff"), "0xff"},
        {"long binary", 11, HAL_DT_LONGBINARY, text("00"), "0x00"},
        {"catalog varbinary", 11, 37, text("0a"), "0x0a"},
        {"catalog binary", 11, 45, text("0A1B"), "0x0A1B"},
        {"the smallest bigint", 17, HAL_DT_BIGINT, bytes(std::numeric_limits<int64_t>::min()),
         "-9223372036854775808"},
        {"the largest unsigned bigint", 18, HAL_DT_UBIGINT,
         bytes(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
    };
    for (const LiteralCase& c : cases) {
        // Starts as a failure, so that success has to come from the call.
        LegacyStatus status = kLegacyFailed;
        EXPECT_EQ(literalOf(c, &status), c.expected) << c.what;
        EXPECT_EQ(status, kLegacyOk) << c.what;
    }
}

TEST(SqlLiterals, ValuesWithoutALiteralAreRefused) {
    // Binary text is written after 0x without quotes, so it must be hexadecimal digits throughout:
    // "00 OR 1=1" starts with two digits and is still refused as a whole. The value types 10, 12,
    // 14, 16 and 19 are refused whatever their bytes hold.
    const LiteralCase cases[] = {
        {"a binary value that is no hexadecimal", 11, HAL_DT_VARBINARY, text("00 OR 1=1"), ""},
        {"a binary value with a quote", 11, HAL_DT_BINARY, text("0A'"), ""},
        {"a time", 10, HAL_DT_DATETIME, bytes(uint32_t{3600}), ""},
        {"long text of the older code", 12, HAL_DT_TEXT, text("abc"), ""},
        {"a blob", 14, HAL_DT_IMAGE, text("abc"), ""},
        {"a decimal", 16, HAL_DT_NUMERIC, text("1.5"), ""},
        {"beyond the types", 19, HAL_DT_INT, text("1"), ""},
        {"a number that is no number", 6, HAL_DT_FLOAT,
         bytes(std::numeric_limits<double>::quiet_NaN()), ""},
        {"an infinite number", 6, HAL_DT_FLOAT, bytes(std::numeric_limits<double>::infinity()),
         ""},
    };
    for (const LiteralCase& c : cases) {
        // Starts as success, the reverse of the test above, so that the refusal has to be
        // reported.
        LegacyStatus status = kLegacyOk;
        EXPECT_EQ(literalOf(c, &status), "") << c.what;
        EXPECT_EQ(status, kLegacyBadArgument) << c.what;
    }
    // A null value is refused even for a type that has a literal, and the string is emptied as in
    // the other refusals.
    std::string literal = "left over";
    EXPECT_EQ(LiteralText(kLegacyInt32, HAL_DT_INT, nullptr, literal), kLegacyBadArgument);
    EXPECT_EQ(literal, "");
}

TEST(SqlLiterals, NumbersHaveFifteenSignificantDigits) {
    struct NumberCase {
        double value;
        const char* plain;  // null: the exponent form
        const char* mantissa;
        int exponent;
    };
    // These values go in as they are, not as hundredths. Digits past the fifteenth are rounded:
    // 9999999999999999.0 has sixteen nines and becomes 1. with exponent 16. The plain form ends at
    // 999999999999999, as 1e15 already takes an exponent, and at the small end 0.5 is plain while
    // 0.05 is 5. with exponent -2.
    const NumberCase cases[] = {
        {12.34, "12.34", nullptr, 0},
        {0.5, "0.5", nullptr, 0},
        {0.123456789012345678, "0.123456789012346", nullptr, 0},
        {100.0, "100.", nullptr, 0},
        {99999999999999.0, "99999999999999.", nullptr, 0},
        {999999999999999.0, "999999999999999.", nullptr, 0},
        {-1234567.125, "-1234567.125", nullptr, 0},
        {1.0 / 3.0, "0.333333333333333", nullptr, 0},
        {0.05, nullptr, "5.", -2},
        {0.000125, nullptr, "1.25", -4},
        {1e15, nullptr, "1.", 15},
        {123456789012345678.0, nullptr, "1.23456789012346", 17},
        {-2.5e-10, nullptr, "-2.5", -10},
        {9999999999999999.0, nullptr, "1.", 16},
    };
    for (const NumberCase& c : cases) {
        const std::string text = GeneralNumberText(c.value);
        if (c.plain != nullptr) {
            EXPECT_EQ(text, c.plain) << c.value;
            continue;
        }
        // The number of exponent digits is the C runtime's; its value is not.
        const size_t e = text.find('e');
        // Has to end the test: npos + 1 wraps to 0, so the lines below would take the whole text
        // for the exponent and stoi would read the mantissa.
        ASSERT_NE(e, std::string::npos) << text;
        EXPECT_EQ(text.substr(0, e), c.mantissa) << text;
        // stoi skips leading zeros, so e-02 and e-002 both give -2.
        EXPECT_EQ(std::stoi(text.substr(e + 1)), c.exponent) << text;
        // stoi would accept an exponent without a sign, so the sign is checked on its own.
        EXPECT_TRUE(text[e + 1] == '+' || text[e + 1] == '-') << text;
    }
}

// The field marked is the expected return value: 1 when a marker was found and turned into a
// pattern, 0 when the literal was copied unchanged.
struct PatternCase {
    const char* literal;
    int marked;
    const char* pattern;
};

TEST(SqlLiterals, MarkedLiteralsBecomeLikePatterns) {
    // After the LIKE marker * becomes % and ? becomes _, while the STARTWITH marker only adds %
    // before the closing quote. The first marker decides, and a second one is plain text. A
    // doubled quote counts as one character, so a backslash before it keeps both quotes, and a
    // backslash with nothing but the closing quote after it is dropped.
    const PatternCase cases[] = {
        {"'TARSEL_LIKEAB*C?'", 1, "'AB%C_'"},
        {"'TARSEL_STARTWITHAB'", 1, "'AB%'"},
        // What comes before the marker is dropped; a backslash keeps the character after it.
        {"'xTARSEL_LIKE\\*a\\\\b'", 1, "'*a\\b'"},
        {"'TARSEL_LIKEa\\''b'", 1, "'a''b'"},
        {"'TARSEL_LIKEab\\'", 1, "'ab'"},
        // A quote that ends the prefix's value stays doubled before the wildcard.
        {"'TARSEL_STARTWITHab'''", 1, "'ab''%'"},
        // Wildcards of the prefix are kept as they are.
        {"'TARSEL_STARTWITHa*?'", 1, "'a*?%'"},
        {"'TARSEL_STARTWITHTARSEL_LIKEx'", 1, "'TARSEL_LIKEx%'"},
        {"'O''Brien'", 0, "'O''Brien'"},
        {"100.", 0, "100."},
    };
    for (const PatternCase& c : cases) {
        std::string pattern = "left over";
        EXPECT_EQ(LikePatternText(c.literal, pattern), c.marked) << c.literal;
        EXPECT_EQ(pattern, c.pattern) << c.literal;
    }
}

// In code page 936 a double-byte character may end in 0x5C, the byte of a backslash, or hold a
// byte that reads as a wildcard elsewhere: the pattern keeps it whole.
TEST(SqlLiterals, DoubleByteCharactersOfPatternsStayWhole) {
    // In the second case the first backslash keeps the whole two-byte character after it, not just
    // its first byte, so the ? behind it is still a wildcard and becomes _.
    const PatternCase cases[] = {
        {"'TARSEL_LIKE\xD5\x5C*'", 1, "'\xD5\x5C%'"},
        {"'TARSEL_LIKE\\\xD5\x5C?'", 1, "'\xD5\x5C_'"},
        {"'TARSEL_STARTWITH\xD5\x5C'", 1, "'\xD5\x5C%'"},
    };
    {
        // The inner block ends this scope before the one for 1252 begins, so the two code pages
        // are not nested.
        AnsiCodePageScope codePage(936);
        for (const PatternCase& c : cases) {
            std::string pattern;
            EXPECT_EQ(LikePatternText(c.literal, pattern), c.marked) << c.literal;
            EXPECT_EQ(pattern, c.pattern) << c.literal;
        }
    }
    // The same bytes read one by one in the Western code page lose the 0x5C as a backslash.
    AnsiCodePageScope western(1252);
    std::string pattern;
    // Here 0xD5 is a character by itself and 0x5C is a backslash: it disappears and keeps the *
    // after it, so no % is written.
    EXPECT_EQ(LikePatternText("'TARSEL_LIKE\xD5\x5C*'", pattern), 1);
    EXPECT_EQ(pattern, "'\xD5*'");
}

}  // namespace
