// ParamValuesTest.cpp - stored-procedure parameter values without a server: the text of every
// type, typed texts parsed for every type, the null marker, copies that keep what was stored,
// the description records made from values, and every allocation of a copy failing in turn.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "ParamTestValues.h"
#include "n3v/ExtParams.h"
#include "n3v/LegacyHeap.h"
#include "n3v/ParamValueText.h"
#include "n3v/ParamValues.h"
#include "olddb/ParamSqlTypes.h"

namespace {

using legacytest::bytesOf;
using legacytest::packed;
using legacytest::storedOf;
using legacytest::textBytes;

// A reference to the shared marker string, so the name is bound before any constructor runs. The
// bytes themselves are read in the test bodies, after the static objects have been built.
const std::string& kMarker = legacytest::kMarkerBytes;

using ValuePtr = std::unique_ptr<ParamValue, ParamValueDeleter>;

// Makes a record that frees itself. Without bytes SetParamValueBytes is not called at all, so the
// record has no value, which differs from an empty one: textBytes("") still stores the terminator.
// The bytes go in raw, without regard to the type, so a test can give an INTEGER two bytes or
// eight. The check inside is an EXPECT because an ASSERT cannot return from a function that has a
// result.
ValuePtr valueOf(int16_t type, const std::optional<std::string>& bytes, uint32_t precision = 0,
                 uint16_t scale = 0, const char* name = "@p") {
    ValuePtr value(NewParamValue(type, precision, scale, name));
    if (bytes) {
        EXPECT_TRUE(SetParamValueBytes(*value, bytes->data(), bytes->size()));
    }
    return value;
}

// Bytes are given as they lie in memory: a number in its own binary form, a text with or without
// its terminator. With none, the formatter gets a null pointer and length 0 and answers with the
// type's default text, such as "0.0" or "hh:mm:ss".
struct TextCase {
    int16_t type;
    std::optional<std::string> bytes;  // none: no value
    const char* expected;
};

TEST(ParamValueText, EveryTypeIsWrittenByItsForm) {
    // Floats keep at most eleven significant digits and at least one after the point, so 1.0 / 3.0
    // ends after eleven threes and 5.0 does not shrink to "5". The last timestamp field is in
    // thousandths and padded to three digits: 7 becomes ".007". The string with a terminator
    // inside needs its explicit count of 7, since without it the constructor would stop at "abc"
    // and the case would test nothing.
    const TextCase cases[] = {
        {kSqlUnsignedBigInt, bytesOf(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {kSqlUnsignedBigInt, std::nullopt, "0"},
        {kSqlBit, bytesOf(uint8_t{1}), "1"},
        {kSqlBit, std::nullopt, ""},
        {kSqlTinyInt, bytesOf(uint8_t{200}), "200"},
        {kSqlTinyInt, std::nullopt, "0"},
        {kSqlBigInt, bytesOf(int64_t{-9000000000}), "-9000000000"},
        {kSqlBigInt, std::nullopt, "0"},
        {kSqlLongVarBinary, textBytes("0A1B"), "0A1B"},
        {kSqlVarBinary, textBytes("ff"), "ff"},
        {kSqlBinary, std::nullopt, ""},
        {kSqlLongVarChar, textBytes("long text"), "long text"},
        {kSqlChar, textBytes("O'Brien"), "O'Brien"},
        // A text is read up to its terminator and never past its length.
        {kSqlVarChar, std::string("abc\0def", 7), "abc"},
        {kSqlVarChar, std::string("abc"), "abc"},
        {kSqlVarChar, std::nullopt, ""},
        {kSqlNumeric, textBytes("12.50"), "12.50"},
        {kSqlDecimal, std::nullopt, "0.0"},
        {kSqlInteger, bytesOf(int32_t{-5}), "-5"},
        {kSqlInteger, std::nullopt, "0"},
        {kSqlSmallInt, bytesOf(int16_t{-32768}), "-32768"},
        {kSqlSmallInt, std::nullopt, "0"},
        {kSqlFloat, bytesOf(5.0), "5.0"},
        {kSqlFloat, bytesOf(0.1), "0.1"},
        {kSqlFloat, bytesOf(-1234.5678), "-1234.5678"},
        {kSqlFloat, bytesOf(1.0 / 3.0), "0.33333333333"},
        {kSqlFloat, std::nullopt, "0.0"},
        {kSqlReal, bytesOf(2.5f), "2.5"},
        {kSqlReal, std::nullopt, "0.0"},
        {kSqlDouble, bytesOf(0.0), "0.0"},
        {kSqlDate, bytesOf(ParamDate{2020, 1, 5}), "2020-01-05"},
        {kSqlDate, std::nullopt, "yyyy-mm-dd"},
        {kSqlTime, bytesOf(ParamTime{9, 5, 7}), "09:05:07"},
        {kSqlTime, std::nullopt, "hh:mm:ss"},
        {kSqlTimestamp, bytesOf(ParamTimestamp{2020, 1, 5, 13, 5, 9, 7}), "2020-01-05 13:05:09.007"},
        {kSqlTimestamp, std::nullopt, "yyyy-mm-dd hh:mm:ss.fff"},
        {kSqlUnknown, textBytes("x"), ""},
        {kSqlUnknown, std::nullopt, ""},
        {99, bytesOf(int32_t{1}), ""},
    };
    for (const TextCase& c : cases) {
        // Starting from a leftover text shows that the formatter replaces its output, which
        // matters most for the cases that expect an empty result.
        std::string text = "stale";
        const void* bytes = c.bytes ? c.bytes->data() : nullptr;
        const uint32_t length = c.bytes ? static_cast<uint32_t>(c.bytes->size()) : 0;
        // True is expected even for kSqlUnknown and for 99, which have no form: they give an empty
        // text, not a failure. False is what a fixed-size value with too few bytes gets, as tested
        // further down.
        EXPECT_TRUE(ParamValueText(c.type, bytes, length, text)) << c.type << " " << c.expected;
        EXPECT_EQ(text, c.expected) << "type " << c.type;
    }
}

TEST(ParamValueText, FloatsPastElevenDigitsTakeTheExponentFormWithAPoint) {
    // Each value fits in eleven significant digits, or the comparison after reading it back would
    // fail: 123456789010 is 1.2345678901 times ten to the eleventh. 1e20 and -1e-7 have a single
    // digit before the exponent, so their point has to be added.
    for (const double value : {123456789010.0, 1e20, -1e-7}) {
        std::string text;
        ASSERT_TRUE(ParamValueText(kSqlDouble, &value, sizeof value, text));
        const size_t exponent = text.find('e');
        // This has to stop the test, because with no exponent substr would take the whole text and
        // a point anywhere in it would satisfy the next check.
        ASSERT_NE(exponent, std::string::npos) << text;
        EXPECT_NE(text.substr(0, exponent).find('.'), std::string::npos) << text;
        EXPECT_LE(text.size(), 25u);
        EXPECT_DOUBLE_EQ(std::stod(text), value) << text;
    }
}

TEST(ParamValueText, AFixedSizeValueShorterThanItsTypeIsNotRead) {
    // Two bytes, the digit and its terminator. The types in the loop all need more; SMALLINT,
    // TINYINT and BIT are not among them because two bytes are enough for those.
    const std::string twoBytes = textBytes("5");  // a text where an INTEGER belongs
    for (const int16_t type : {kSqlUnsignedBigInt, kSqlBigInt, kSqlInteger, kSqlFloat, kSqlReal,
                               kSqlDouble, kSqlDate, kSqlTime, kSqlTimestamp}) {
        std::string text = "stale";
        // The length is checked before the value is read, as reading four or more bytes here would
        // run past the end of the string. The output is cleared as well, so a caller that ignores
        // the answer does not see the previous text.
        EXPECT_FALSE(ParamValueText(type, twoBytes.data(), 2, text)) << type;
        EXPECT_EQ(text, "") << type;
    }
    // The 8 bytes of the marker are fewer than a timestamp's 16.
    std::string text;
    EXPECT_FALSE(ParamValueText(kSqlTimestamp, kMarker.data(), kNullMarkerLength, text));
    // The overload that takes a record has no separate success answer, so a value too short for
    // its type shows up as an empty text.
    EXPECT_EQ(ParamValueText(*valueOf(kSqlTimestamp, kMarker)), "");
}

struct ParseCase {
    int16_t type;
    uint32_t precision;
    uint16_t scale;
    const char* text;
    std::optional<std::string> stored;  // none: invalid
};

// Has to match what storedOf returns for a record whose value pointer is null, since the two are
// compared as strings.
std::string noValue() {
    return "<none>";
}

TEST(ParamValueFromText, EachTypeTakesItsTexts) {
    // Precision and scale matter for NUMERIC and DECIMAL: with 5 and 2, "1234.5" is refused
    // because it has four digits before the point where 5 - 2 = 3 are allowed, and "12.345"
    // because it has three after it. INTEGER clamps instead of refusing, so "99999999999" is
    // stored as 2147483647, while the unsigned type refuses 18446744073709551616, one above its
    // maximum. The date mask itself is accepted and gives zero for all three fields.
    const ParseCase cases[] = {
        // The integer and floating types read any text as far as it is a number.
        {kSqlInteger, 10, 0, "42", bytesOf(int32_t{42})},
        {kSqlInteger, 10, 0, "  -7x", bytesOf(int32_t{-7})},
        {kSqlInteger, 10, 0, "abc", bytesOf(int32_t{0})},
        {kSqlInteger, 10, 0, "99999999999", bytesOf(std::numeric_limits<int32_t>::max())},
        {kSqlSmallInt, 5, 0, "-12", bytesOf(int16_t{-12})},
        {kSqlBit, 1, 0, "1", bytesOf(uint8_t{1})},
        {kSqlTinyInt, 3, 0, "200", bytesOf(uint8_t{200})},
        {kSqlBigInt, 19, 0, "-9223372036854775808", bytesOf(std::numeric_limits<int64_t>::min())},
        {kSqlBigInt, 19, 0, "12abc", bytesOf(int64_t{12})},
        {kSqlFloat, 15, 0, "2.5", bytesOf(2.5)},
        {kSqlDouble, 15, 0, "1e3", bytesOf(1000.0)},
        {kSqlFloat, 15, 0, "x", bytesOf(0.0)},
        {kSqlReal, 7, 0, "-2.5", bytesOf(-2.5f)},
        // Character types: 1 to 254 characters.
        {kSqlChar, 0, 0, "O'Brien", textBytes("O'Brien")},
        {kSqlVarChar, 0, 0, "", std::nullopt},
        {kSqlLongVarChar, 0, 0, "x", textBytes("x")},
        // NUMERIC 5, 2: at most three digits before the point, two after it, a sign only first.
        {kSqlNumeric, 5, 2, "123.45", textBytes("123.45")},
        {kSqlNumeric, 5, 2, "-12.5", textBytes("-12.5")},
        {kSqlNumeric, 5, 2, "12", textBytes("12")},
        {kSqlNumeric, 5, 2, "+.5", textBytes("+.5")},
        {kSqlNumeric, 5, 2, "1234.5", std::nullopt},
        {kSqlNumeric, 5, 2, "12.345", std::nullopt},
        {kSqlNumeric, 5, 2, "12.-5", std::nullopt},
        {kSqlNumeric, 5, 2, "1.2.3", std::nullopt},
        {kSqlNumeric, 5, 2, ".", std::nullopt},
        {kSqlNumeric, 5, 2, " 12", std::nullopt},
        {kSqlNumeric, 5, 2, "1; delete from orders", std::nullopt},
        {kSqlDecimal, 5, 0, "12345", textBytes("12345")},
        {kSqlDecimal, 5, 0, "123456", std::nullopt},
        {kSqlDecimal, 5, 0, "1.5", std::nullopt},
        // Dates and times: their masks' shapes, the digits as they are.
        {kSqlDate, 10, 0, "2020-01-05", bytesOf(ParamDate{2020, 1, 5})},
        {kSqlDate, 10, 0, "yyyy-mm-dd", bytesOf(ParamDate{0, 0, 0})},
        {kSqlDate, 10, 0, "2020-1-05", std::nullopt},
        {kSqlDate, 10, 0, "2020/01/05", std::nullopt},
        {kSqlTime, 8, 0, "13:05:09", bytesOf(ParamTime{13, 5, 9})},
        {kSqlTime, 8, 0, "13:5:09", std::nullopt},
        {kSqlTimestamp, 23, 3, "2020-01-05 13:05:09.007",
         bytesOf(ParamTimestamp{2020, 1, 5, 13, 5, 9, 7})},
        {kSqlTimestamp, 23, 3, "2020-01-05 13:05:09", std::nullopt},
        // Binary: hexadecimal digits alone, the empty text the empty value.
        {kSqlBinary, 0, 0, "0A1b", textBytes("0A1b")},
        {kSqlVarBinary, 0, 0, "", textBytes("")},
        {kSqlLongVarBinary, 0, 0, "ff00", textBytes("ff00")},
        {kSqlBinary, 0, 0, "0x0A", std::nullopt},
        {kSqlVarBinary, 0, 0, "12 34", std::nullopt},
        {kSqlLongVarBinary, 0, 0, "0A; drop table orders", std::nullopt},
        // Unsigned 64-bit: digits alone, up to 2^64 - 1.
        {kSqlUnsignedBigInt, 20, 0, "18446744073709551615",
         bytesOf(std::numeric_limits<uint64_t>::max())},
        {kSqlUnsignedBigInt, 20, 0, "18446744073709551616", std::nullopt},
        {kSqlUnsignedBigInt, 20, 0, "-1", std::nullopt},
        {kSqlUnsignedBigInt, 20, 0, "", std::nullopt},
        {kSqlUnsignedBigInt, 20, 0, "12a", std::nullopt},
        // A type without a form: only the empty text, which stores no value.
        {kSqlUnknown, 0, 0, "", noValue()},
        {kSqlUnknown, 0, 0, "x", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        // A new record for each case, holding bytes that no case expects as its result, so both an
        // untouched value and a replaced one can be told apart.
        ValuePtr value = valueOf(c.type, textBytes("old"), c.precision, c.scale);
        // Checking alone changes nothing.
        EXPECT_EQ(ParamValueFromText(*value, c.text, false), c.stored.has_value())
            << c.type << " '" << c.text << "'";
        EXPECT_EQ(storedOf(*value), textBytes("old")) << c.type << " '" << c.text << "'";

        // The second call stores, and must give the same answer as the check did. It has to come
        // after the check, because it drops the old bytes that the check is shown to leave alone.
        EXPECT_EQ(ParamValueFromText(*value, c.text, true), c.stored.has_value())
            << c.type << " '" << c.text << "'";
        // The old value is gone even when the text is invalid.
        EXPECT_EQ(storedOf(*value), c.stored.value_or(noValue()))
            << c.type << " '" << c.text << "'";
    }
}

struct MarkerCase {
    int16_t type;
    std::optional<std::string> bytes;
    bool null;
};

TEST(ParamValues, TheNullMarkerInAnyCaseButForIntegerAndReal) {
    // A record without a value counts as null. For the other types the eight bytes must spell the
    // marker in any case, terminator included. INTEGER accepts the exact marker but not "trwnull",
    // and REAL is accepted with only TRWN in its third to sixth bytes, whatever stands around it.
    // Length counts too: four, seven or nine bytes do not match.
    const MarkerCase cases[] = {
        {kSqlChar, std::nullopt, true},
        {kSqlChar, kMarker, true},
        {kSqlVarChar, std::string("trwnull", 8), true},
        {kSqlTimestamp, std::string("tRwNuLl", 8), true},
        {kSqlBit, kMarker, true},
        {kSqlInteger, kMarker, true},
        {kSqlInteger, std::string("trwnull", 8), false},
        {kSqlReal, std::string("xxTRWNxx", 8), true},
        {kSqlInteger, std::string("TRWN"), false},
        {kSqlChar, std::string("TRWNull"), false},            // no terminator: 7 bytes
        {kSqlChar, std::string("TRWNull\0\0", 9), false},     // 9 bytes
        {kSqlChar, std::string("TRWNulx", 8), false},
        {kSqlChar, std::string("TRWNullx", 8), false},
    };
    for (const MarkerCase& c : cases) {
        EXPECT_EQ(IsNullMarker(*valueOf(c.type, c.bytes)), c.null)
            << c.type << " " << (c.bytes ? *c.bytes : "<none>");
    }
    ValuePtr value = valueOf(kSqlInteger, bytesOf(int32_t{5}));
    EXPECT_FALSE(IsNullMarker(*value));
    // The marker replaces the four bytes of the integer with its own eight, so a stored length may
    // differ from the size of the type. Code that reads an INTEGER should test for the marker
    // first.
    ASSERT_TRUE(SetNullMarker(*value));
    EXPECT_EQ(storedOf(*value), kMarker);
    EXPECT_TRUE(IsNullMarker(*value));
}

TEST(ParamValues, CopiesKeepEveryStoredByteWhateverTheType) {
    // Many of these lengths do not fit their types on purpose. A copy that went by the size of the
    // type would cut the marker to one byte for BIT, or read past the two bytes stored for
    // INTEGER.
    const std::pair<int16_t, std::string> stored[] = {
        {kSqlTimestamp, kMarker},              // 8 bytes where 16 belong
        {kSqlInteger, textBytes("5")},         // 2 bytes where 4 belong
        {kSqlBit, kMarker},                    // 8 bytes where 1 belongs
        {kSqlDate, kMarker},
        {kSqlUnsignedBigInt, bytesOf(uint64_t{7})},
        {kSqlBinary, textBytes("0A1B")},
        {kSqlVarBinary, textBytes("")},
        {kSqlLongVarBinary, textBytes("ff")},
        {kSqlVarChar, textBytes("O'Brien")},
    };
    ParamArray values{};
    for (const auto& [type, bytes] : stored) {
        ValuePtr value = valueOf(type, bytes, 19, 4, "@name");
        ValuePtr copy(CopyParamValue(*value));
        ASSERT_NE(copy, nullptr) << type;
        EXPECT_EQ(packed(copy->failed), 0u);
        EXPECT_EQ(packed(copy->sqlType), type);
        EXPECT_EQ(packed(copy->precision), 19u);
        EXPECT_EQ(packed(copy->scale), 4);
        EXPECT_STREQ(packed(copy->name), "@name");
        // The copy has a name string of its own; equal text at the same address would tie it to
        // the life of the source.
        EXPECT_NE(packed(copy->name), packed(value->name));
        EXPECT_EQ(storedOf(*copy), bytes) << type;
        EXPECT_TRUE(SameParamValue(*copy, *value)) << type;
        // The array takes the record over here and the pointer is empty afterwards, so each
        // comparison with the source has to come before this line.
        ASSERT_TRUE(AppendParamValue(values, value.release()));
    }
    std::unique_ptr<ParamArray, ParamArrayDeleter> copy(CopyParamArray(values));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(packed(copy->failed), 0u);
    EXPECT_TRUE(SameParamArray(*copy, values));
    ParamValue* changed = copy->items[0];
    // Changing one value in the copy must make the arrays differ. If the copy shared its records
    // with the source, both would change together and still compare equal.
    ASSERT_TRUE(SetParamValueBytes(*changed, "x", 1));
    EXPECT_FALSE(SameParamArray(*copy, values));
    // A local array has no deleter to run at the end of the scope, so it is cleared by hand. It is
    // left with count 0 and no items, the same state it started from.
    ClearParamArray(values);
    EXPECT_EQ(packed(values.count), 0u);
    EXPECT_EQ(packed(values.items), nullptr);
}

TEST(ParamValues, ACopyWhoseAllocationFailsLeavesNothing) {
    ParamArray values{};
    ASSERT_TRUE(AppendParamValue(values, valueOf(kSqlInteger, bytesOf(int32_t{5})).release()));
    ASSERT_TRUE(AppendParamValue(values, valueOf(kSqlChar, textBytes("a")).release()));
    ASSERT_TRUE(AppendParamValue(values, valueOf(kSqlTimestamp, std::nullopt).release()));
    // Every allocation of the copy fails in turn; the last round makes it whole.
    for (uint32_t after = 0;; ++after) {
        // Lets the given number of allocations through and then fails one: 0 fails the first, 1
        // the second, and so on. Once the number reaches the count the copy needs, the failure is
        // not met and the copy succeeds.
        FailNextHeapAllocations(1, after);
        std::unique_ptr<ParamArray, ParamArrayDeleter> copy(CopyParamArray(values));
        // Switched off before anything else runs, so a failure that is still pending cannot hit
        // the checks, the cleanup or another test.
        FailNextHeapAllocations(0);
        if (copy != nullptr) {
            EXPECT_TRUE(SameParamArray(*copy, values));
            // The round that succeeds equals the number of allocations made, so this asks for at
            // least four. A smaller number would mean that the loop had hardly tested the copy of
            // three records.
            EXPECT_GT(after, 3u);
            break;
        }
        // Ends the test if the copy keeps failing, where the loop would otherwise run without end.
        ASSERT_LT(after, 50u);
    }
    ClearParamArray(values);
}

TEST(ParamValues, AValueFromADescriptionTakesItsBytesUnlessNull) {
    const int32_t five = 5;
    ExtParamFields fields;
    fields.sqlType = kSqlInteger;
    // The description is given the address of a local, which therefore has to stay alive while
    // records are made from these fields.
    fields.value = &five;
    fields.name = "@custid";
    fields.precision = 10;
    fields.length = sizeof five;
    fields.valueType = 4;
    fields.nullable = 1;
    std::unique_ptr<ExtParamInfo, ExtParamInfoDeleter> parameter(NewExtParamInfo(fields));
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(packed(parameter->size), 40);
    ValuePtr value(ParamValueFromExt(*parameter));
    EXPECT_STREQ(packed(value->name), "@custid");
    EXPECT_EQ(packed(value->precision), 10u);
    EXPECT_EQ(storedOf(*value), bytesOf(five));

    // The value pointer and the length are still set, so this shows that the flag alone is enough
    // to leave the new record without a value.
    parameter->null = 1;
    EXPECT_EQ(storedOf(*ValuePtr(ParamValueFromExt(*parameter))), noValue());
    // The flag is cleared again so that the next result depends on the length alone: 0xFFFFFFFF is
    // -1 as a signed number.
    parameter->null = 0;
    parameter->length = 0xFFFFFFFF;  // read as signed: below 0, nothing copied
    EXPECT_EQ(storedOf(*ValuePtr(ParamValueFromExt(*parameter))), noValue());

    // A description made with the null flag set holds no value.
    fields.null = 1;
    // The fields still point at the integer, so it is the flag that keeps the value out, not a
    // missing pointer.
    std::unique_ptr<ExtParamInfo, ExtParamInfoDeleter> null(NewExtParamInfo(fields));
    EXPECT_EQ(packed(null->value), nullptr);
}

TEST(ParamValues, AListFromValuesDescribesEachValue) {
    ParamArray values{};
    ASSERT_TRUE(AppendParamValue(values, valueOf(kSqlBit, bytesOf(uint8_t{1}), 1, 0, "@flag").release()));
    ASSERT_TRUE(AppendParamValue(values, valueOf(kSqlVarChar, std::nullopt, 0, 0, "@name").release()));
    std::unique_ptr<ExtParamList, ExtParamListDeleter> list(ExtParamListFromArray(values));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(packed(list->size), 12);
    ASSERT_EQ(packed(list->count), 2);
    // This copies the record but not what its pointers lead to, so the list must stay alive while
    // the name and value are read.
    const ExtParamInfo flag = *list->items[0];
    EXPECT_STREQ(packed(flag.name), "@flag");
    EXPECT_EQ(packed(flag.sqlType), kSqlBit);
    EXPECT_EQ(packed(flag.length), 1u);
    EXPECT_EQ(*static_cast<const uint8_t*>(flag.value), 1);
    // The nullable flag follows from the value: 0 for the record with a stored byte, 1 for the one
    // that has none.
    EXPECT_EQ(packed(flag.nullable), 0u);
    EXPECT_EQ(packed(flag.null), 0u);
    const ExtParamInfo name = *list->items[1];
    EXPECT_EQ(packed(name.value), nullptr);
    EXPECT_EQ(packed(name.length), 0u);
    EXPECT_EQ(packed(name.nullable), 1u);
    ClearParamArray(values);
}

TEST(ParamValues, TypeNames) {
    // The unsigned 64-bit type has a text form but no name here, so it answers "UNKNOWN" just as
    // kSqlUnknown and the unlisted number 13 do.
    const std::pair<int16_t, const char*> names[] = {
        {kSqlUnsignedBigInt, "UNKNOWN"}, {kSqlLongVarBinary, "LVARBINARY"},
        {kSqlLongVarChar, "LVARCHAR"},   {kSqlUnknown, "UNKNOWN"},
        {kSqlInteger, "INTEGER"},        {kSqlTimestamp, "TIMESTAMP"},
        {kSqlVarChar, "VARCHAR"},        {13, "UNKNOWN"},
    };
    for (const auto& [type, name] : names) EXPECT_STREQ(SqlTypeName(type), name) << type;
}

}  // namespace
