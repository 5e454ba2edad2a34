// ValueCodecTest.cpp - the stored value formats and the conversions between datatypes that
// bindings, cs_convert and the server's columns all go through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "halden/client.h"
#include "values/CivilCalendar.h"
#include "values/DecimalNumber.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

// Text into a datatype, then back to text: what a client reading the value as char sees.
struct TextCase {
    int32_t datatype;
    int32_t precision, scale;
    const char* input;
    const char* expected;  // null: the conversion fails
};

const TextCase kTextCases[] = {
    {HAL_DT_MONEY, 0, 0, "12.34", "12.3400"},
    {HAL_DT_MONEY, 0, 0, "-0.00005", "-0.0001"},
    {HAL_DT_SMALLMONEY, 0, 0, "214748.3647", "214748.3647"},
    {HAL_DT_SMALLMONEY, 0, 0, "214748.3648", nullptr},
    {HAL_DT_NUMERIC, 5, 2, "12.345", "12.35"},
    {HAL_DT_NUMERIC, 5, 2, "-12.344", "-12.34"},
    {HAL_DT_NUMERIC, 3, 0, "1234", nullptr},
    {HAL_DT_DECIMAL, 38, 10, "12345678901234567890.0123456789", "12345678901234567890.0123456789"},
    {HAL_DT_NUMERIC, 10, 3, "5.e-002", "0.050"},
    {HAL_DT_NUMERIC, 10, 0, "100.", "100"},
    {HAL_DT_TINYINT, 0, 0, "255", "255"},
    {HAL_DT_TINYINT, 0, 0, "256", nullptr},
    {HAL_DT_TINYINT, 0, 0, "-1", nullptr},
    {HAL_DT_SMALLINT, 0, 0, "-32768", "-32768"},
    {HAL_DT_SMALLINT, 0, 0, "32768", nullptr},
    {HAL_DT_INT, 0, 0, "12.9", "12"},
    {HAL_DT_INT, 0, 0, "abc", nullptr},
    {HAL_DT_BIGINT, 0, 0, "-9223372036854775808", "-9223372036854775808"},
    {HAL_DT_UBIGINT, 0, 0, "18446744073709551615", "18446744073709551615"},
    {HAL_DT_UBIGINT, 0, 0, "-1", nullptr},
    {HAL_DT_BIT, 0, 0, "7", "1"},
    {HAL_DT_REAL, 0, 0, "0.1", "0.1"},
    {HAL_DT_FLOAT, 0, 0, "1e300", "1e+300"},
    {HAL_DT_REAL, 0, 0, "1e300", nullptr},
    {HAL_DT_DATETIME, 0, 0, "2003-07-04 13:05:09.123", "2003-07-04 13:05:09.123"},
    {HAL_DT_DATETIME, 0, 0, "1753-01-01", "1753-01-01 00:00:00.000"},
    {HAL_DT_DATETIME, 0, 0, "2003-02-29", nullptr},
    {HAL_DT_SMALLDATETIME, 0, 0, "2003-07-04 13:05:31", "2003-07-04 13:06"},
    {HAL_DT_SMALLDATETIME, 0, 0, "2003-07-04 23:59:45", "2003-07-05 00:00"},
    {HAL_DT_SMALLDATETIME, 0, 0, "1899-12-31", nullptr},
    {HAL_DT_VARCHAR, 0, 0, "Grüße", "Grüße"},
    {HAL_DT_UNICHAR, 0, 0, "Grüße 日本", "Grüße 日本"},
};

TEST(ValueCodec, TextConvertsToEachDatatypeAndBack) {
    for (const TextCase& c : kTextCases) {
        ValueTarget target;
        target.datatype = c.datatype;
        target.precision = c.precision > 0 ? c.precision : 18;
        target.scale = c.scale;
        std::string stored;
        EncodeOutcome outcome = encodeValue(Value::ofText(c.input), target, stored);
        if (c.expected == nullptr) {
            EXPECT_EQ(outcome, EncodeOutcome::Failed) << c.datatype << " " << c.input;
            continue;
        }
        ASSERT_EQ(outcome, EncodeOutcome::Written) << c.datatype << " " << c.input;
        Value decoded;
        ASSERT_TRUE(decodeStored(c.datatype, stored.data(), stored.size(), decoded))
            << c.datatype << " " << c.input;
        std::string text;
        ValueTarget asText;
        asText.datatype = HAL_DT_VARCHAR;
        ASSERT_EQ(encodeValue(decoded, asText, text), EncodeOutcome::Written);
        EXPECT_EQ(text, c.expected) << c.datatype << " " << c.input;
    }
}

TEST(ValueCodec, StoredFormatsHoldTheDocumentedBytes) {
    ValueTarget money{HAL_DT_MONEY};
    std::string stored;
    ASSERT_EQ(encodeValue(Value::ofText("12.34"), money, stored), EncodeOutcome::Written);
    HalMoney units = 0;
    ASSERT_EQ(stored.size(), sizeof units);
    std::memcpy(&units, stored.data(), sizeof units);
    EXPECT_EQ(units, 123400);

    ValueTarget numeric{HAL_DT_NUMERIC, -1, 5, 2};
    ASSERT_EQ(encodeValue(Value::ofText("-12.35"), numeric, stored), EncodeOutcome::Written);
    EXPECT_EQ(stored, std::string("\x05\x02\x01\x00\x04\xD3",
                                  6));  // 1235 = 0x04D3 in the 3 bytes of 5 digits
    ASSERT_EQ(encodeValue(Value::ofText("0"), numeric, stored), EncodeOutcome::Written);
    EXPECT_EQ(stored, std::string("\x05\x02\x00\x00\x00\x00", 6));
    // A value read into a larger buffer: the precision says where it ends.
    std::string padded = std::string("\x05\x02\x01\x00\x04\xD3", 6) + std::string(29, '\xFF');
    Value decoded;
    ASSERT_TRUE(decodeStored(HAL_DT_NUMERIC, padded.data(), padded.size(), decoded));
    EXPECT_EQ(decoded.decimal.toText(), "-12.35");

    ValueTarget dateTime{HAL_DT_DATETIME};
    ASSERT_EQ(encodeValue(Value::ofText("1900-01-02 00:00:01.5"), dateTime, stored),
              EncodeOutcome::Written);
    HalDateTime when{};
    std::memcpy(&when, stored.data(), sizeof when);
    EXPECT_EQ(when.days, 1);
    EXPECT_EQ(when.milliseconds, 1500u);

    ValueTarget unicode{HAL_DT_UNICHAR};
    ASSERT_EQ(encodeValue(Value::ofText("é"), unicode, stored), EncodeOutcome::Written);
    EXPECT_EQ(stored, std::string("\xE9\x00", 2));
}

TEST(ValueCodec, TextIsCutToTheRoomAndNumbersAreNot) {
    std::string out;
    ValueTarget narrow{HAL_DT_CHAR, 4, 18, 0, true};
    EXPECT_EQ(encodeValue(Value::ofText("abcdef"), narrow, out), EncodeOutcome::Cut);
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(encodeValue(Value::ofText("aéb"), ValueTarget{HAL_DT_CHAR, 3, 18, 0, true}, out),
              EncodeOutcome::Cut);
    EXPECT_EQ(out, "a");  // never half of a character
    EXPECT_EQ(encodeValue(Value::ofInteger(12345), narrow, out), EncodeOutcome::Failed);
    EXPECT_EQ(encodeValue(Value::ofInteger(123), narrow, out), EncodeOutcome::Written);
    EXPECT_EQ(out, "123");
    EXPECT_EQ(encodeValue(Value::ofText("x"), ValueTarget{HAL_DT_CHAR, 0, 18, 0, true}, out),
              EncodeOutcome::Failed);
    EXPECT_EQ(encodeValue(Value::ofBinary("\x0A\x1B"), ValueTarget{HAL_DT_VARCHAR}, out),
              EncodeOutcome::Written);
    EXPECT_EQ(out, "0A1B");
}

TEST(ValueCodec, ConvertibleDatatypes) {
    struct Pair {
        int32_t from, to;
        bool converts;
    };
    const Pair kPairs[] = {
        {HAL_DT_INT, HAL_DT_FLOAT, true},
        {HAL_DT_MONEY, HAL_DT_NUMERIC, true},
        {HAL_DT_CHAR, HAL_DT_DATETIME, true},
        {HAL_DT_DATETIME, HAL_DT_CHAR, true},
        {HAL_DT_DATETIME, HAL_DT_INT, false},
        {HAL_DT_INT, HAL_DT_DATETIME, false},
        {HAL_DT_IMAGE, HAL_DT_VARBINARY, true},
        {HAL_DT_BINARY, HAL_DT_INT, false},
        {HAL_DT_INT, HAL_DT_BINARY, false},
        {28, HAL_DT_CHAR, false},
        {HAL_DT_SMALLDATETIME, HAL_DT_DATETIME, true},
    };
    for (const Pair& p : kPairs)
        EXPECT_EQ(canConvert(p.from, p.to), p.converts) << p.from << " to " << p.to;
}

TEST(ValueCodec, FixedFormatsRefuseOtherLengths) {
    Value value;
    int32_t four = 4;
    EXPECT_TRUE(decodeStored(HAL_DT_INT, &four, 4, value));
    EXPECT_FALSE(decodeStored(HAL_DT_INT, &four, 2, value));
    EXPECT_FALSE(decodeStored(HAL_DT_NUMERIC, "\x05\x02", 2, value));
    EXPECT_FALSE(decodeStored(28, "ab", 2, value));
}

TEST(CivilCalendar, DayCountsFrom1900) {
    struct DayCase {
        CivilDate date;
        int64_t days;
        int32_t weekday;
    };
    const DayCase kDays[] = {
        {{1900, 1, 1}, 0, 1},      {{2000, 1, 1}, 36524, 6}, {{2000, 2, 29}, 36583, 2},
        {{1753, 1, 1}, -53690, 1}, {{1, 1, 1}, -693595, 1},  {{9999, 12, 31}, 2958463, 5},
    };
    for (const DayCase& c : kDays) {
        EXPECT_EQ(daysFromCivil(c.date), c.days)
            << c.date.year << '-' << c.date.month << '-' << c.date.day;
        CivilDate back = civilFromDays(c.days);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
        EXPECT_EQ(dayOfWeek(c.days), c.weekday) << c.days;
    }
    EXPECT_EQ(dayOfYear({2000, 12, 31}), 366);
}

TEST(DecimalNumber, ParsesTheDriversNumberForms) {
    struct ParseCase {
        const char* text;
        const char* expected;  // null: not a number
    };
    const ParseCase kCases[] = {
        {"100.", "100"},    {"5.e-002", "0.05"}, {".5", "0.5"},     {" -12.345 ", "-12.345"},
        {"-0.0", "0.0"},    {"1e3", "1000"},     {"+7", "7"},       {"abc", nullptr},
        {"1.2.3", nullptr}, {"", nullptr},       {"1e80", nullptr}, {"e5", nullptr},
    };
    for (const ParseCase& c : kCases) {
        DecimalNumber number;
        bool parsed = DecimalNumber::parse(c.text, number);
        EXPECT_EQ(parsed, c.expected != nullptr) << c.text;
        if (parsed && c.expected != nullptr) {
            EXPECT_EQ(number.toText(), c.expected) << c.text;
        }
    }
}

TEST(DecimalNumber, RoundsHalfAwayFromZeroAndKeepsLargeMagnitudes) {
    DecimalNumber number;
    ASSERT_TRUE(DecimalNumber::parse("9.995", number));
    EXPECT_EQ(number.rescaled(2).toText(), "10.00");
    ASSERT_TRUE(DecimalNumber::parse("-2.345", number));
    EXPECT_EQ(number.rescaled(2).toText(), "-2.35");
    EXPECT_EQ(number.rescaled(0).toText(), "-2");
    ASSERT_TRUE(DecimalNumber::parse("123456789012345678901234567890123456", number));
    std::vector<uint8_t> bytes = number.magnitude();
    EXPECT_EQ(DecimalNumber::fromMagnitude(bytes.data(), bytes.size(), false, 0).toText(),
              number.toText());
    int64_t truncated = 0;
    ASSERT_TRUE(DecimalNumber::parse("-0.9", number));
    ASSERT_TRUE(number.toInteger(truncated));
    EXPECT_EQ(truncated, 0);
}

}  // namespace
}  // namespace halden
