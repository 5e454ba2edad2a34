// ValueConversionTest.cpp - values converted between the types: one table of pairs with the exact
// bytes or text each gives, the values that do not fit their target, the refusals, narrow source
// text, and the sizing and allocating forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "AnsiCodePageScope.h"
#include "HostMemory.h"
#include "TypedValue.h"
#include "ValueConversion.h"
#include "ValueTestSupport.h"
#include "ValueTypes.h"

namespace {

using namespace valuetest;

// 160 bytes are 80 UTF-16 units, which the longest number text in the table fills exactly: a sign,
// 75 digits, ".00" and the terminator make 1 + 75 + 3 + 1 = 80.
constexpr uint32_t kTextRoom = 160;  // bytes of a text target unless a case names its size
// Shortens the decimal rows. The sign comes first and the scale second, so decimal(kNeg, 1, 0, 25)
// is 25 with one decimal place, negative: -2.5.
constexpr uint8_t kNeg = kDecimalNegative;
// NaN is refused with 600 for integers, currency, decimals and text, but converts to a boolean as
// 1, since it is not zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// One more than INT64_MAX, so it marks the edge of the signed range. As an unsigned integer it
// converts to a double but not to a signed integer; as a decimal it is refused even for
// kDbTypeUInt64, because decimals pass through the signed range.
constexpr uint64_t kTwoTo63 = uint64_t{1} << 63;

// One row of the table: a source value and its type, the target type, and the outcome expected
// from ConvertValue. The last two fields have defaults, so most rows leave them out.
struct ConversionCase {
    // Printed when a row fails. The two numbers are the source and target type values, so "6->7
    // 1.23456" converts a kDbTypeNumber into a kDbTypeCurrency.
    const char* what;
    DbValueType sourceType;
    Bytes source;
    DbValueType targetType;
    // The codes in use are 0 for success, 600 for a value or pair that does not convert, 601 for a
    // target smaller than its type, and 12 for a blob or kDbTypeNone target.
    DbError code;
    // Left empty in the rows that fail, where the loop compares nothing beyond the code.
    Bytes expected;           // the target's bytes (a text with its terminator) when code is 0
    // Because 0 selects the default, a row cannot ask for a target of zero bytes. A date in 4
    // bytes gives 601, since its record takes 12 in memory even though its bound size is 4.
    uint32_t targetSize = 0;  // 0: the type's size, or kTextRoom for a text
    uint8_t flags = 0;
};

// Rounding depends on the pair. A double is cut toward zero (-2.9 gives -2) while a decimal goes
// down (-2.5 gives -3). Currency holds ten-thousandths and rounds to the nearest: 1.23456 is
// 12345.6 of them and gives 12346; the decimal 0.00015 is 1.5 and gives 2. The largest whole
// number that fits currency is 922337203685477, as one more times 10000 passes INT64_MAX. A 64-bit
// integer turned into a date-time keeps its low 32 bits, so 2^32 + 7 gives day 7.
const ConversionCase kConversions[] = {
    // Integers into integers: the value when it fits the target, else 600.
    {"4->0 200", kDbTypeInt32, bytesOf(int32_t{200}), kDbTypeInt8, 600, {}},
    {"4->0 -128", kDbTypeInt32, bytesOf(int32_t{-128}), kDbTypeInt8, 0, bytesOf(int8_t{-128})},
    {"1->0 200", kDbTypeUInt8, bytesOf(uint8_t{200}), kDbTypeInt8, 600, {}},
    {"2->3 -1", kDbTypeInt16, bytesOf(int16_t{-1}), kDbTypeUInt16, 600, {}},
    {"4->2 -32768", kDbTypeInt32, bytesOf(int32_t{-32768}), kDbTypeInt16, 0,
     bytesOf(int16_t{-32768})},
    {"4->2 40000", kDbTypeInt32, bytesOf(int32_t{40000}), kDbTypeInt16, 600, {}},
    {"5->4 4294967295", kDbTypeUInt32, bytesOf(UINT32_MAX), kDbTypeInt32, 600, {}},
    {"17->5 4294967295", kDbTypeInt64, bytesOf(int64_t{UINT32_MAX}), kDbTypeUInt32, 0,
     bytesOf(UINT32_MAX)},
    {"17->18 -1", kDbTypeInt64, bytesOf(int64_t{-1}), kDbTypeUInt64, 600, {}},
    {"18->17 5", kDbTypeUInt64, bytesOf(uint64_t{5}), kDbTypeInt64, 0, bytesOf(int64_t{5})},
    {"18->17 2^63", kDbTypeUInt64, bytesOf(kTwoTo63), kDbTypeInt64, 600, {}},
    {"18->6 2^63", kDbTypeUInt64, bytesOf(kTwoTo63), kDbTypeNumber, 0,
     bytesOf(9223372036854775808.0)},
    {"101->4", kDbTypeInterface, bytesOf(uint32_t{0x80000000}), kDbTypeInt32, 0,
     bytesOf(INT32_MIN)},
    {"10->4", kDbTypeTime, record(kNoDay, 3600), kDbTypeInt32, 0, bytesOf(int32_t{3600})},
    {"9->17", kDbTypeDate, record(2451544, kNoTime), kDbTypeInt64, 0, bytesOf(int64_t{2451544})},
    // The boolean: read as 1 or 0 into integers, as its signed word elsewhere; as a target it
    // takes every value.
    {"8->4 5", kDbTypeBoolean, bytesOf(uint16_t{5}), kDbTypeInt32, 0, bytesOf(int32_t{1})},
    {"8->6 0xFFFF", kDbTypeBoolean, bytesOf(uint16_t{0xFFFF}), kDbTypeNumber, 0, bytesOf(-1.0)},
    {"17->8 2^40", kDbTypeInt64, bytesOf(int64_t{1} << 40), kDbTypeBoolean, 0,
     bytesOf(uint16_t{1})},
    {"17->8 0", kDbTypeInt64, bytesOf(int64_t{0}), kDbTypeBoolean, 0, bytesOf(uint16_t{0})},
    {"6->8 NaN", kDbTypeNumber, bytesOf(kNaN), kDbTypeBoolean, 0, bytesOf(uint16_t{1})},
    {"6->8 1e300", kDbTypeNumber, bytesOf(1e300), kDbTypeBoolean, 0, bytesOf(uint16_t{1})},
    {"6->8 0.5", kDbTypeNumber, bytesOf(0.5), kDbTypeBoolean, 0, bytesOf(uint16_t{0})},
    {"16->8 2^63", kDbTypeDecimal, decimal(0, 0, 0, kTwoTo63), kDbTypeBoolean, 0,
     bytesOf(uint16_t{1})},
    // Doubles, currency and decimals into integers: cut toward zero, a decimal toward -infinity.
    {"6->4 -2.9", kDbTypeNumber, bytesOf(-2.9), kDbTypeInt32, 0, bytesOf(int32_t{-2})},
    {"6->4 NaN", kDbTypeNumber, bytesOf(kNaN), kDbTypeInt32, 600, {}},
    {"6->17 1e19", kDbTypeNumber, bytesOf(1e19), kDbTypeInt64, 600, {}},
    {"6->17 -2^63", kDbTypeNumber, bytesOf(-0x1p63), kDbTypeInt64, 0, bytesOf(INT64_MIN)},
    {"7->4 -12345.6789", kDbTypeCurrency, bytesOf(int64_t{-123456789}), kDbTypeInt32, 0,
     bytesOf(int32_t{-12345})},
    {"16->4 -2.5", kDbTypeDecimal, decimal(kNeg, 1, 0, 25), kDbTypeInt32, 0, bytesOf(int32_t{-3})},
    {"16->17 2^63", kDbTypeDecimal, decimal(0, 0, 0, kTwoTo63), kDbTypeInt64, 600, {}},
    {"16->18 2^63", kDbTypeDecimal, decimal(0, 0, 0, kTwoTo63), kDbTypeUInt64, 600, {}},
    {"16->4 scale 29", kDbTypeDecimal, decimal(0, 29, 0, 1), kDbTypeInt32, 600, {}},
    // Texts into integers: the support library's parser, which stops at '.' or a blank.
    {"11->4 12.5", kDbTypeString, wide(u"12.5"), kDbTypeInt32, 0, bytesOf(int32_t{12})},
    {"11->4 empty", kDbTypeString, wide(u""), kDbTypeInt32, 0, bytesOf(int32_t{0})},
    {"11->4 abc", kDbTypeString, wide(u"abc"), kDbTypeInt32, 600, {}},
    {"11->4 non-ASCII digit", kDbTypeString, wide(u"1\u0663"), kDbTypeInt32, 600, {}},
    {"11->8 abc", kDbTypeString, wide(u"abc"), kDbTypeBoolean, 600, {}},
    {"13->4 42", kDbTypeMemo, wide(u"42"), kDbTypeInt32, 0, bytesOf(int32_t{42})},
    {"11->17 min", kDbTypeString, wide(u"-9223372036854775808"), kDbTypeInt64, 0,
     bytesOf(INT64_MIN)},
    // Into doubles.
    {"7->6 123400", kDbTypeCurrency, bytesOf(int64_t{123400}), kDbTypeNumber, 0, bytesOf(12.34)},
    {"11->6 12.5", kDbTypeString, wide(u"12.5"), kDbTypeNumber, 0, bytesOf(12.5)},
    {"11->6 blanks and sign", kDbTypeString, wide(u" \t+1.5e2"), kDbTypeNumber, 0, bytesOf(150.0)},
    {"11->6 12.5 and a blank", kDbTypeString, wide(u"12.5 "), kDbTypeNumber, 600, {}},
    {"11->6 empty", kDbTypeString, wide(u""), kDbTypeNumber, 600, {}},
    {"11->6 two signs", kDbTypeString, wide(u"+-1"), kDbTypeNumber, 600, {}},
    {"11->6 1e999", kDbTypeString, wide(u"1e999"), kDbTypeNumber, 600, {}},
    {"16->6 12.34", kDbTypeDecimal, decimal(0, 2, 0, 1234), kDbTypeNumber, 0, bytesOf(12.34)},
    {"16->6 scale 29", kDbTypeDecimal, decimal(0, 29, 0, 1), kDbTypeNumber, 600, {}},
    // Into currency: ten-thousandths.
    {"6->7 1.23456", kDbTypeNumber, bytesOf(1.23456), kDbTypeCurrency, 0, bytesOf(int64_t{12346})},
    {"6->7 1e15", kDbTypeNumber, bytesOf(1e15), kDbTypeCurrency, 600, {}},
    {"6->7 NaN", kDbTypeNumber, bytesOf(kNaN), kDbTypeCurrency, 600, {}},
    {"4->7 5", kDbTypeInt32, bytesOf(int32_t{5}), kDbTypeCurrency, 0, bytesOf(int64_t{50000})},
    {"17->7 largest", kDbTypeInt64, bytesOf(int64_t{922337203685477}), kDbTypeCurrency, 0,
     bytesOf(int64_t{9223372036854770000})},
    {"17->7 beyond", kDbTypeInt64, bytesOf(int64_t{922337203685478}), kDbTypeCurrency, 600, {}},
    {"18->7 2^63", kDbTypeUInt64, bytesOf(kTwoTo63), kDbTypeCurrency, 600, {}},
    {"11->7 12.34", kDbTypeString, wide(u"12.34"), kDbTypeCurrency, 0, bytesOf(int64_t{123400})},
    {"11->7 abc", kDbTypeString, wide(u"abc"), kDbTypeCurrency, 600, {}},
    {"16->7 0.00015", kDbTypeDecimal, decimal(0, 5, 0, 15), kDbTypeCurrency, 0,
     bytesOf(int64_t{2})},
    {"16->7 beyond", kDbTypeDecimal, decimal(0, 0, 1, 0), kDbTypeCurrency, 600, {}},
    // Into decimals: every result starts as the zero decimal with reserved word 14.
    {"7->16 -123400", kDbTypeCurrency, bytesOf(int64_t{-123400}), kDbTypeDecimal, 0,
     decimal(kNeg, 4, 0, 123400)},
    {"4->16 -7", kDbTypeInt32, bytesOf(int32_t{-7}), kDbTypeDecimal, 0, decimal(kNeg, 0, 0, 7)},
    {"18->16 max", kDbTypeUInt64, bytesOf(UINT64_MAX), kDbTypeDecimal, 0,
     decimal(0, 0, 0, UINT64_MAX)},
    {"6->16 0.1", kDbTypeNumber, bytesOf(0.1), kDbTypeDecimal, 0, decimal(0, 1, 0, 1)},
    {"6->16 1e30", kDbTypeNumber, bytesOf(1e30), kDbTypeDecimal, 600, {}},
    {"6->16 NaN", kDbTypeNumber, bytesOf(kNaN), kDbTypeDecimal, 600, {}},
    {"11->16 12.34", kDbTypeString, wide(u"12.34"), kDbTypeDecimal, 0, decimal(0, 2, 0, 1234)},
    {"11->16 1e3", kDbTypeString, wide(u"1e3"), kDbTypeDecimal, 600, {}},
    {"16->16 copied", kDbTypeDecimal, decimal(kNeg, 3, 1, 2, 0), kDbTypeDecimal, 0,
     decimal(kNeg, 3, 1, 2, 0)},
    // Into date records.
    {"4->9 in 4 bytes", kDbTypeInt32, bytesOf(int32_t{2451544}), kDbTypeDate, 601, {}, 4},
    {"4->9", kDbTypeInt32, bytesOf(int32_t{2451544}), kDbTypeDate, 0, record(2451544, kNoTime)},
    {"17->15 low 32 bits", kDbTypeInt64, bytesOf((int64_t{1} << 32) + 7), kDbTypeDateTime, 0,
     record(7, kNoTime)},
    {"6->9 2451544.9", kDbTypeNumber, bytesOf(2451544.9), kDbTypeDate, 0, record(2451544, kNoTime)},
    {"6->15 1e300", kDbTypeNumber, bytesOf(1e300), kDbTypeDateTime, 600, {}},
    {"7->15", kDbTypeCurrency, bytesOf(int64_t{24515440000}), kDbTypeDateTime, 0,
     record(2451544, kNoTime)},
    {"16->9 -2.5", kDbTypeDecimal, decimal(kNeg, 1, 0, 25), kDbTypeDate, 0, record(-3, kNoTime)},
    {"16->9 beyond", kDbTypeDecimal, decimal(0, 0, 0, kTwoTo63), kDbTypeDate, 600, {}},
    {"15->9", kDbTypeDateTime, record(2451544, 3600, 5), kDbTypeDate, 0, record(2451544, kNoTime)},
    {"10->15", kDbTypeTime, record(kNoDay, 3600, 5), kDbTypeDateTime, 0, record(kNoDay, 3600, 5)},
    {"4->10 -5", kDbTypeInt32, bytesOf(int32_t{-5}), kDbTypeTime, 0, record(kNoDay, -5)},
    {"6->10 3600.7", kDbTypeNumber, bytesOf(3600.7), kDbTypeTime, 0, record(kNoDay, 3600)},
    {"9->10", kDbTypeDate, record(2451544, kNoTime), kDbTypeTime, 0, record(kNoDay, 0)},
    {"15->10", kDbTypeDateTime, record(2451544, 3600, 5), kDbTypeTime, 0, record(kNoDay, 3600, 5)},
    {"11->9", kDbTypeString, wide(u"2000-01-01"), kDbTypeDate, 600, {}},
    {"8->15", kDbTypeBoolean, bytesOf(uint16_t{1}), kDbTypeDateTime, 600, {}},
    // Into text (dates and times have tests of their own).
    {"6->11 3.14159", kDbTypeNumber, bytesOf(3.14159), kDbTypeString, 0, wide(u"3.14")},
    {"6->11 0", kDbTypeNumber, bytesOf(0.0), kDbTypeString, 0, wide(u"0.00")},
    {"6->11 -1e75", kDbTypeNumber, bytesOf(-1e75), kDbTypeString, 0,
     wide(u"-999999999999999926539781176481198923508803215199467887262646419780362305536.00")},
    {"6->11 1e80", kDbTypeNumber, bytesOf(1e80), kDbTypeString, 600, {}},
    {"6->11 1e-80", kDbTypeNumber, bytesOf(1e-80), kDbTypeString, 600, {}},
    {"6->11 NaN", kDbTypeNumber, bytesOf(kNaN), kDbTypeString, 600, {}},
    {"6->11 infinity", kDbTypeNumber, bytesOf(kInfinity), kDbTypeString, 600, {}},
    {"8->11 5", kDbTypeBoolean, bytesOf(uint16_t{5}), kDbTypeString, 0, wide(u"1")},
    {"0->11 -128", kDbTypeInt8, bytesOf(int8_t{-128}), kDbTypeString, 0, wide(u"-128")},
    {"3->11 65535", kDbTypeUInt16, bytesOf(uint16_t{65535}), kDbTypeString, 0, wide(u"65535")},
    {"18->11 max", kDbTypeUInt64, bytesOf(UINT64_MAX), kDbTypeString, 0,
     wide(u"18446744073709551615")},
    {"17->13 min", kDbTypeInt64, bytesOf(INT64_MIN), kDbTypeMemo, 0, wide(u"-9223372036854775808")},
    {"100->11", kDbTypeHandle, bytesOf(UINT32_MAX), kDbTypeString, 0, wide(u"4294967295")},
    {"7->11 123400", kDbTypeCurrency, bytesOf(int64_t{123400}), kDbTypeString, 0, wide(u"12.34")},
    {"7->11 -5", kDbTypeCurrency, bytesOf(int64_t{-5}), kDbTypeString, 0, wide(u"-0.0005")},
    {"16->11 12.34", kDbTypeDecimal, decimal(0, 4, 0, 123400), kDbTypeString, 0, wide(u"12.34")},
    {"16->11 scale 29", kDbTypeDecimal, decimal(0, 29, 0, 1), kDbTypeString, 0, wide(u"")},
    {"14->11", kDbTypeBlob, bytesOf(uint32_t{0}), kDbTypeString, 600, {}},
    {"12->11", kDbTypeLegacyLongText, wide(u"x"), kDbTypeString, 600, {}},
    {"255->11", kDbTypeNone, bytesOf(uint32_t{0}), kDbTypeString, 600, {}},
    // Texts are cut to the target, never refused; below one character nothing is written.
    {"4->11 cut", kDbTypeInt32, bytesOf(int32_t{12345}), kDbTypeString, 0, wide(u"12"), 6},
    {"11->11 cut", kDbTypeString, wide(u"abcdef"), kDbTypeString, 0, wide(u"abc"), 8},
    {"11->13 odd size", kDbTypeString, wide(u"abcdef"), kDbTypeMemo, 0, wide(u"ab"), 7},
    {"16->11 cut", kDbTypeDecimal, decimal(kNeg, 2, 0, 1234), kDbTypeString, 0, wide(u"-12"), 8},
    // Targets nothing converts into, and sizes below the target type's.
    {"4->14", kDbTypeInt32, bytesOf(int32_t{1}), kDbTypeBlob, 12, {}},
    {"4->255", kDbTypeInt32, bytesOf(int32_t{1}), kDbTypeNone, 12, {}},
    {"4->12", kDbTypeInt32, bytesOf(int32_t{1}), kDbTypeLegacyLongText, 600, {}},
    {"4->200", kDbTypeInt32, bytesOf(int32_t{1}), 200, 600, {}},
    {"4->4 in 2 bytes", kDbTypeInt32, bytesOf(int32_t{1}), kDbTypeInt32, 601, {}, 2},
    {"4->16 in 8 bytes", kDbTypeInt32, bytesOf(int32_t{1}), kDbTypeDecimal, 601, {}, 8},
    // Narrow source text (flag bit 0), in the ANSI code page (1252 here).
    {"narrow 11->4", kDbTypeString, narrow("12"), kDbTypeInt32, 0, bytesOf(int32_t{12}), 0,
     kConvertNarrowSource},
    {"narrow 13->11", kDbTypeMemo, narrow("h\xE9llo"), kDbTypeString, 0, wide(u"h\u00E9llo"), 0,
     kConvertNarrowSource},
    {"narrow 11->11 cut", kDbTypeString, narrow("h\xE9llo"), kDbTypeString, 0, wide(u"h\u00E9l"), 8,
     kConvertNarrowSource},
    {"narrow 11->6", kDbTypeString, narrow("2.5"), kDbTypeNumber, 0, bytesOf(2.5), 0,
     kConvertNarrowSource},
};

TEST(ValueConversion, EachPairGivesItsValueOrItsCode) {
    // The narrow rows depend on this code page: byte E9 has to become U+00E9. With the machine's
    // own setting they could fail or give other characters.
    AnsiCodePageScope westernEuropean(1252);
    for (const auto& c : kConversions) {
        const bool textTarget = c.targetType == kDbTypeString || c.targetType == kDbTypeMemo;
        // The row's own size wins, then the text room, then the size of the type. Text needs its
        // own branch because ValueTypeSize answers 0 for it, and a size of 0 would let nothing be
        // written.
        const uint32_t size = c.targetSize != 0 ? c.targetSize
                              : textTarget      ? kTextRoom
                                                : ValueTypeSize(c.targetType);
        // The buffer has at least 160 bytes even when a smaller size is passed on, so a conversion
        // that ignored the size would still write inside it. The A5 fill keeps untouched bytes
        // from looking like zeros or a terminator.
        Bytes target(std::max(size, kTextRoom), 0xA5);
        const DbError code =
            ConvertValue(c.source.data(), c.sourceType, c.flags, target.data(), c.targetType, size);
        // A wrong code ends the whole test at this row, since the bytes would mean nothing then.
        // The comparisons further down use EXPECT, so several wrong values can be reported in one
        // run.
        ASSERT_EQ(code, c.code) << c.what;
        // What a failed conversion leaves in the target is not checked here; a later test does
        // that for narrow text.
        if (code != kDbOk) continue;
        if (textTarget) {
            // Both sides are read up to their first terminator, so a cut text must have been given
            // one inside its size. For "abcdef" in 8 bytes that means 4 units: "abc" and the
            // terminator. Cut at 7 bytes it is 3 units: "ab" and the terminator.
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(target.data())),
                      std::u16string(reinterpret_cast<const char16_t*>(c.expected.data())))
                << c.what;
        } else {
            // Fixed-size results are compared byte by byte, so fields beside the value count too:
            // the missing day or time in a date record, or the reserved word of a decimal.
            EXPECT_EQ(hexOf(target.data(), c.expected.size()), hexOf(c.expected)) << c.what;
        }
    }
}

TEST(ValueConversion, NarrowTextThatDoesNotConvertIsNotRead) {
    AnsiCodePageScope japanese(932);
    // In code page 932 the byte 82 begins a two-byte character, and here its second byte is
    // missing. The "1" in front would parse as a number, so a conversion that used the readable
    // part would store 1.
    const Bytes leadByteAlone = narrow("1\x82");
    int32_t number = 7;
    EXPECT_EQ(ConvertValue(leadByteAlone.data(), kDbTypeString, kConvertNarrowSource, &number,
                           kDbTypeInt32, sizeof number),
              600u);
    // The 7 is still there: the text is turned into UTF-16 as a whole before any parsing, and when
    // that fails the target is not touched.
    EXPECT_EQ(number, 7);
    uint32_t size = 1;
    // The exact flag is 0, yet the call fails as well. Measuring narrow text means converting it,
    // because its byte count does not tell how many UTF-16 units it gives.
    EXPECT_EQ(ConvertedSize(leadByteAlone.data(), kDbTypeString, kConvertNarrowSource,
                            kDbTypeString, &size, 0),
              600u);
}

TEST(ValueConversion, NoSourceOrTargetAnswersMissingArgument) {
    int32_t value = 1;
    // A null source and a null target give the same code, although both types and the size would
    // be valid.
    EXPECT_EQ(ConvertValue(nullptr, kDbTypeInt32, 0, &value, kDbTypeInt32, 4), 12u);
    EXPECT_EQ(ConvertValue(&value, kDbTypeInt32, 0, nullptr, kDbTypeInt32, 4), 12u);
    // A text target of no room converts, writing nothing.
    char16_t text[2] = {u'x', u'y'};
    // One byte cannot hold even a terminator, so nothing is written and the answer is still
    // success. A fixed-size target that is too small gets 601 instead, so a caller cannot rely on
    // the code to notice a text that was cut.
    EXPECT_EQ(ConvertValue(&value, kDbTypeInt32, 0, text, kDbTypeString, 1), 0u);
    EXPECT_EQ(text[0], u'x');
}

TEST(ValueConversion, ConvertedSizeMeasuresWithoutConvertingUnlessAskedToBeExact) {
    struct SizeCase {
        const char* what;
        DbValueType sourceType;
        Bytes source;
        DbValueType targetType;
        // Matters for numbers turned into text: 0 answers with a fixed estimate, anything the
        // tests pass as 1 makes the call convert the value and measure the result.
        uint16_t exact;
        uint8_t flags;
        uint32_t expected;
    };
    // Sizes are in bytes and include the terminator. UTF-16 "abc" needs (3 + 1) * 2 = 8, and the
    // five narrow characters of the accented word need (5 + 1) * 2 = 12. An integer gets the
    // estimate of 160 when not exact, while -42 measured exactly needs (3 + 1) * 2 = 8. A fixed
    // target answers the size of its type, 16 for a decimal, without regard to the text.
    const SizeCase kSizes[] = {
        {"fixed target", kDbTypeString, wide(u"12"), kDbTypeDecimal, 0, 0, 16},
        {"text source", kDbTypeInt32, bytesOf(int32_t{0}), kDbTypeString, 0, 0, 160},
        {"UTF-16 text", kDbTypeMemo, wide(u"abc"), kDbTypeString, 0, 0, 8},
        {"narrow text", kDbTypeString, narrow("h\xE9llo"), kDbTypeMemo, 1, kConvertNarrowSource,
         12},
        {"estimate", kDbTypeNumber, bytesOf(-1e75), kDbTypeString, 0, 0, 160},
        {"exact", kDbTypeNumber, bytesOf(-1e75), kDbTypeMemo, 1, 0, 160},
        {"exact short", kDbTypeInt32, bytesOf(int32_t{-42}), kDbTypeString, 1, 0, 8},
    };
    AnsiCodePageScope westernEuropean(1252);
    for (const auto& c : kSizes) {
        // Starts at 1, which no row expects, so a call that returned success without storing a
        // size would be caught.
        uint32_t size = 1;
        ASSERT_EQ(
            ConvertedSize(c.source.data(), c.sourceType, c.flags, c.targetType, &size, c.exact), 0u)
            << c.what;
        EXPECT_EQ(size, c.expected) << c.what;
    }
    uint32_t size = 1;
    const double tooLarge = 1e80;
    // The exact form really converts, so it meets the same limit as ConvertValue: 1e80 is too
    // large for text and gives 600.
    EXPECT_EQ(ConvertedSize(&tooLarge, kDbTypeNumber, 0, kDbTypeString, &size, 1), 600u);
    EXPECT_EQ(ConvertedSize(nullptr, kDbTypeNumber, 0, kDbTypeString, &size, 0), 12u);
    // After a failure the size reads 0 and no longer the 1 it started with, so a caller that
    // overlooks the code does not allocate by a stale number.
    EXPECT_EQ(size, 0u);
    // A blob target gives 12 here just as in ConvertValue, so a caller can find out from the
    // sizing call that the target type is not possible.
    EXPECT_EQ(ConvertedSize(&tooLarge, kDbTypeNumber, 0, kDbTypeBlob, &size, 0), 12u);
}

// The whole text of every double the text conversion takes fits the estimate.
TEST(ValueConversion, TheLongestNumberTextFitsTheEstimate) {
    // The double nearest to 1e75 lies just below it and so prints 75 digits, not 76. With its
    // sign, ".00" and the terminator, -1e75 takes 80 units or 160 bytes; the positive value takes
    // 158. A wider range of numbers accepted for text would need a larger estimate.
    const double kLongest[] = {1e75, -1e75, 9.99e74, -1e63};
    for (double value : kLongest) {
        uint32_t size = 0;
        ASSERT_EQ(ConvertedSize(&value, kDbTypeNumber, 0, kDbTypeString, &size, 1), 0u) << value;
        EXPECT_LE(size, kConvertedSizeEstimate) << value;
        void* text = nullptr;
        ASSERT_EQ(ConvertValueAlloc(&value, kDbTypeNumber, 0, &text, kDbTypeString), 0u) << value;
        std::u16string whole(static_cast<char16_t*>(text));
        // The two decimals come last, so finding ".00" at the end shows that the text was not cut
        // to the size of the allocated block.
        EXPECT_EQ(whole.substr(whole.size() - 3), u".00") << value;
        EXPECT_EQ(FreeConvertedValue(text), 0u);
    }
}

TEST(ValueConversion, ConvertValueAllocMakesABlockTheHostFrees) {
    // Taken before the first conversion; the check at the end covers the three results freed on
    // the way and the three calls that fail.
    const int64_t before = hostmemory::test::blocksOutstanding();
    const char16_t text[] = u"12.34";
    void* copy = nullptr;
    ASSERT_EQ(ConvertValueAlloc(text, kDbTypeString, 0, &copy, kDbTypeMemo), 0u);
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(copy)), u"12.34");
    // Needs no type, as a text is one plain block with nothing else hanging from it.
    FreeConvertedValue(copy);

    void* currency = nullptr;
    ASSERT_EQ(ConvertValueAlloc(text, kDbTypeString, 0, &currency, kDbTypeCurrency), 0u);
    // 12.34 in ten-thousandths: 12.34 * 10000 = 123400.
    EXPECT_EQ(*static_cast<int64_t*>(currency), 123400);
    // A converted value can also go through FreeTypedValue with its target type, which shows that
    // both functions release the same kind of host block.
    FreeTypedValue(currency, kDbTypeCurrency);

    const double number = 2.5;
    void* numberText = nullptr;
    ASSERT_EQ(ConvertValueAlloc(&number, kDbTypeNumber, 0, &numberText, kDbTypeString), 0u);
    // Numbers are written with two decimals, so 2.5 becomes "2.50"; the block must be large enough
    // for the added digit.
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(numberText)), u"2.50");
    FreeConvertedValue(numberText);

    // A failed conversion leaves no block, whatever the target type.
    void* failed = &copy;
    EXPECT_EQ(ConvertValueAlloc(u"abc", kDbTypeString, 0, &failed, kDbTypeInt32), 600u);
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(ConvertValueAlloc(&number, kDbTypeNumber, 0, &failed, kDbTypeLegacyLongText), 600u);
    EXPECT_EQ(failed, nullptr);
    // A missing source is reported as 12, apart from the 600 for a text that is there but does not
    // convert.
    EXPECT_EQ(ConvertValueAlloc(nullptr, kDbTypeString, 0, &failed, kDbTypeString), 12u);
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), before);
}

class AllocationLimit : public ::testing::Test {
  protected:
    // Runs even when a test leaves early, so a limit set in one test cannot make allocations fail
    // in the next.
    ~AllocationLimit() override { hostmemory::test::allowAllAllocations(); }
};

TEST_F(AllocationLimit, ConvertValueAllocAnswersOutOfMemory) {
    const int64_t before = hostmemory::test::blocksOutstanding();
    const double number = 2.5;
    // No allocation succeeds after this call, and the limit stays in force for both conversions
    // below without being set again.
    hostmemory::test::failAllocationsAfter(0);
    // The variable's own address serves as a non-null start value, so that the null expected after
    // the failure is a visible change.
    void* target = &target;
    EXPECT_EQ(ConvertValueAlloc(&number, kDbTypeNumber, 0, &target, kDbTypeString), 10u);
    EXPECT_EQ(target, nullptr);
    // A text copied to text is tried besides the number, because its size comes from the source's
    // length and not from the estimate. Both ways have to answer 10.
    EXPECT_EQ(ConvertValueAlloc(u"text", kDbTypeString, 0, &target, kDbTypeString), 10u);
    EXPECT_EQ(target, nullptr);
    hostmemory::test::allowAllAllocations();
    // The failed calls must not leave anything behind either, such as a working block obtained
    // before the allocation that failed.
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), before);
}

}  // namespace
