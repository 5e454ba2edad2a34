// FieldValueFormsTest.cpp - a field's value from its row-buffer form into the form the host
// receives, and into the legacy form a buffer adopted by a binding keeps, for each value type.
#include "FieldValueForms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "olddb/ValueBytes.h"

namespace {

constexpr uint32_t kCodePage1252 = 1252;

// Expected and actual values are compared as raw bytes, so a wrong type, width or scale fails even
// where the numbers would compare equal after conversion.
std::vector<uint8_t> bytesOf(const void* value, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(value);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The reference keeps an array whole: kDateTime gives its 8 bytes, not those of a pointer.
template <typename T>
std::vector<uint8_t> bytesOf(const T& value) {
    return bytesOf(&value, sizeof value);
}

// Row-buffer forms: numbers and currency in hundredths, a date as its day number, a date-time
// as day number and seconds.
const double kHundredths1234 = 1234.0;            // 12.34
// 1999.99 has no exact binary form, so a conversion that divides by 100 first and then truncates
// could land one unit low; 199999 times 100 is exactly 19999900.
const double kHundredthsAmount = 199999.0;        // 1999.99
const double kHundredthsNegative = -12345.0;      // -123.45
const int32_t kDay = 2451544;                     // 2000-01-01
const uint32_t kDateTime[2] = {2458853, 36000};   // 2020-01-05 10:00:00
const int32_t kTime = 3723;
const int32_t kInt = -7;
const uint16_t kBit = 1;
const int64_t kBig = 9000000001;

// Numbers are divided by 100, currency becomes a 64-bit count of ten-thousandths (1234 hundredths
// give 123400), and dates and times share one record in which the missing half is marked by
// kNoTime or kNoDay. The integer and boolean types pass through unchanged.
TEST(FieldValueForms, HostFormsLeaveTheLegacyForms) {
    struct Case {
        const char* what;
        const void* row;
        DbValueType type;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"number", &kHundredths1234, kDbTypeNumber, bytesOf(12.34)},
        {"currency", &kHundredths1234, kDbTypeCurrency, bytesOf(int64_t{123400})},
        {"currency rounds", &kHundredthsAmount, kDbTypeCurrency, bytesOf(int64_t{19999900})},
        {"negative currency", &kHundredthsNegative, kDbTypeCurrency, bytesOf(int64_t{-1234500})},
        {"date", &kDay, kDbTypeDate, bytesOf(DateRecord{kDay, kNoTime, 0})},
        {"time", &kTime, kDbTypeTime, bytesOf(DateRecord{kNoDay, kTime, 0})},
        {"date-time", kDateTime, kDbTypeDateTime, bytesOf(DateRecord{2458853, 36000, 0})},
        {"int", &kInt, kDbTypeInt32, bytesOf(kInt)},
        {"boolean", &kBit, kDbTypeBoolean, bytesOf(kBit)},
        {"int64", &kBig, kDbTypeInt64, bytesOf(kBig)},
    };
    for (const Case& c : cases) {
        // The 0xEE fill shows a byte the conversion leaves unwritten.
        std::vector<uint8_t> target(c.expected.size(), 0xEE);
        CopyFieldValue(c.row, c.type, ValueForm::Host, target.data(),
                       static_cast<uint32_t>(target.size()), kCodePage1252);
        EXPECT_EQ(target, c.expected) << c.what;
    }
}

// The buffer's size picks the date-time form: 8 bytes keep the day and seconds pair, 12 bytes take
// a full DateRecord whose last member is zero.
TEST(FieldValueForms, AnAdoptedBufferKeepsTheLegacyForm) {
    struct Case {
        const char* what;
        const void* row;
        DbValueType type;
        uint32_t size;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"number in hundredths", &kHundredths1234, kDbTypeNumber, 8, bytesOf(kHundredths1234)},
        {"currency in hundredths", &kHundredths1234, kDbTypeCurrency, 8, bytesOf(kHundredths1234)},
        {"date as its day", &kDay, kDbTypeDate, 4, bytesOf(kDay)},
        {"time as its seconds", &kTime, kDbTypeTime, 4, bytesOf(kTime)},
        {"date-time of 8 bytes", kDateTime, kDbTypeDateTime, 8, bytesOf(kDateTime)},
        {"date-time of 12 bytes", kDateTime, kDbTypeDateTime, 12,
         bytesOf(DateRecord{2458853, 36000, 0})},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> target(c.size, 0xEE);
        CopyFieldValue(c.row, c.type, ValueForm::Adopted, target.data(), c.size, kCodePage1252);
        EXPECT_EQ(target, c.expected) << c.what;
    }
}

TEST(FieldValueForms, TextIsWidenedInTheCodePageAndCutToTheBuffer) {
    // The n after \xFC ends the hex escape; a digit or a letter from a to f there would be read as
    // part of it.
    const char name[] = "Gr\xFCner Markt";  // 1252
    for (const auto form : {ValueForm::Host, ValueForm::Adopted}) {
        char16_t whole[16];
        // With no zero left in the buffer, the text ends only where the conversion writes a
        // terminator.
        std::memset(whole, 0xEE, sizeof whole);
        CopyFieldValue(name, kDbTypeString, form, whole, sizeof whole, kCodePage1252);
        EXPECT_EQ(std::u16string(whole), u"Grüner Markt");

        // Ten bytes hold four characters and the terminator.
        char16_t cut[5];
        CopyFieldValue(name, kDbTypeString, form, cut, sizeof cut, kCodePage1252);
        EXPECT_EQ(std::u16string(cut), u"Grün");
    }
}

TEST(FieldValueForms, LegacyLongTextIsMemoAndStringsCountTwoBytesACharacter) {
    EXPECT_EQ(FromLegacyFieldType(12), kDbTypeMemo);
    for (uint32_t type : {0u, 4u, 11u, 13u, 14u, 15u, 255u}) EXPECT_EQ(FromLegacyFieldType(type), type);
    // The size of a number is already in bytes and stays 8, while 11 characters of text double to
    // 22.
    EXPECT_EQ(BytesForChars(11, kDbTypeString), 22u);
    EXPECT_EQ(BytesForChars(8, kDbTypeNumber), 8u);
}

}  // namespace
