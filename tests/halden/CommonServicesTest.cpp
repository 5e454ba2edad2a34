// CommonServicesTest.cpp - the cs_ entry points as the driver's column readers call them:
// contexts, numbers to an 8-byte float or to text, and date-times taken apart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "halden/client.h"
#include "halden/control.h"
#include "values/CivilCalendar.h"

namespace {

class CommonServices : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(cs_ctx_alloc(HAL_VERSION_CURRENT, &context_), HAL_SUCCEED); }
    void TearDown() override { cs_ctx_drop(context_); }

    static HalDataFormat format(int32_t datatype, int32_t maxLength, int32_t fmt = HAL_FMT_DEFAULT,
                                int32_t scale = HAL_PRECISION_DEFAULT,
                                int32_t precision = HAL_PRECISION_DEFAULT) {
        HalDataFormat f{};
        f.datatype = datatype;
        f.maxLength = maxLength;
        f.format = fmt;
        f.scale = scale;
        f.precision = precision;
        return f;
    }

    // The driver's number reader: the value to an 8-byte float.
    double toFloat(int32_t datatype, const void* value, int32_t length,
                   int32_t precisionPlaceholder) {
        HalDataFormat source = format(datatype, length);
        HalDataFormat destination =
            format(HAL_DT_FLOAT, 8, HAL_FMT_DEFAULT, precisionPlaceholder, precisionPlaceholder);
        double result = -1;
        int32_t resultLength = 0;
        EXPECT_EQ(cs_convert(context_, &source, value, &destination, &result, &resultLength),
                  HAL_SUCCEED);
        EXPECT_EQ(resultLength, 8);
        return result;
    }

    HalContext* context_ = nullptr;
};

TEST_F(CommonServices, NumbersReachAnEightByteFloat) {
    uint8_t tiny = 200;
    int16_t small = -300;
    int32_t integer = 123456;
    HalMoney money = 123400;
    HalSmallMoney smallMoney = -15000;
    // 12.345 in a 35-byte buffer, as the driver reads numeric columns: the bytes after it are not
    // read.
    uint8_t numeric[HAL_NUMERIC_MAX_LENGTH];
    std::memset(numeric, 0xFF, sizeof numeric);
    const uint8_t value[] = {6, 3, 0, 0x00, 0x30, 0x39};
    std::memcpy(numeric, value, sizeof value);
    EXPECT_EQ(toFloat(HAL_DT_TINYINT, &tiny, 1, HAL_PRECISION_DEFAULT), 200.0);
    EXPECT_EQ(toFloat(HAL_DT_SMALLINT, &small, 2, HAL_PRECISION_DEFAULT), -300.0);
    EXPECT_EQ(toFloat(HAL_DT_INT, &integer, 4, HAL_PRECISION_DEFAULT), 123456.0);
    EXPECT_EQ(toFloat(HAL_DT_MONEY, &money, 8, HAL_PRECISION_DEFAULT), 12.34);
    EXPECT_EQ(toFloat(HAL_DT_SMALLMONEY, &smallMoney, 4, HAL_PRECISION_DEFAULT), -1.5);
    EXPECT_EQ(toFloat(HAL_DT_NUMERIC, numeric, 35, HAL_PRECISION_FROM_SOURCE), 12.345);
    EXPECT_EQ(toFloat(HAL_DT_DECIMAL, value, sizeof value, HAL_PRECISION_FROM_SOURCE), 12.345);
}

TEST_F(CommonServices, NumericBecomesTerminatedText) {
    const uint8_t numeric[] = {10, 3, 1, 0, 0, 0, 0x30, 0x39};  // -12.345: 10 digits take 5 bytes
    HalDataFormat source = format(HAL_DT_NUMERIC, 35);
    HalDataFormat destination = format(HAL_DT_CHAR, 255, HAL_FMT_NUL_TERMINATED,
                                       HAL_PRECISION_FROM_SOURCE, HAL_PRECISION_FROM_SOURCE);
    char text[255];
    std::memset(text, 'x', sizeof text);
    int32_t length = 0;
    ASSERT_EQ(cs_convert(context_, &source, numeric, &destination, text, &length), HAL_SUCCEED);
    EXPECT_STREQ(text, "-12.345");
    EXPECT_EQ(length, 7);
}

TEST_F(CommonServices, FailedConversionsAnswerZeroAndTheUnusedLength) {
    double result = 0;
    int32_t length = 0;
    HalDataFormat toFloatFormat = format(HAL_DT_FLOAT, 8);
    HalDataFormat text = format(HAL_DT_CHAR, 3);
    EXPECT_EQ(cs_convert(context_, &text, "abc", &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(length, HAL_UNUSED);
    HalDataFormat unknown = format(28, 4);
    length = 0;
    EXPECT_EQ(cs_convert(context_, &unknown, "abcd", &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(length, HAL_UNUSED);
    HalDataFormat shortNumeric = format(HAL_DT_NUMERIC, 2);
    EXPECT_EQ(cs_convert(context_, &shortNumeric, "\x05\x02", &toFloatFormat, &result, &length),
              HAL_FAIL);
    int32_t integer = 5;
    HalDataFormat source = format(HAL_DT_INT, 4);
    HalDataFormat noRoom = format(HAL_DT_CHAR, 0, HAL_FMT_NUL_TERMINATED);
    char out[4];
    EXPECT_EQ(cs_convert(context_, &source, &integer, &noRoom, out, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(nullptr, &source, &integer, &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, nullptr, &integer, &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, &source, nullptr, &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, &source, &integer, nullptr, &result, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, &source, &integer, &toFloatFormat, nullptr, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, &source, &integer, &toFloatFormat, &result, nullptr),
              HAL_SUCCEED);
}

TEST_F(CommonServices, DateTimesCrackWithAZeroBasedMonth) {
    HalDateTime dateTime{static_cast<int32_t>(halden::daysFromCivil({2003, 7, 4})),
                         ((13 * 60 + 5) * 60 + 9) * 1000 + 123};
    HalDateRecord date{};
    ASSERT_EQ(cs_dt_crack(context_, HAL_DT_DATETIME, &dateTime, &date), HAL_SUCCEED);
    EXPECT_EQ(date.year, 2003);
    EXPECT_EQ(date.month, 6);
    EXPECT_EQ(date.dayOfMonth, 4);
    EXPECT_EQ(date.dayOfYear, 185);
    EXPECT_EQ(date.dayOfWeek, 5);  // a Friday
    EXPECT_EQ(date.hour, 13);
    EXPECT_EQ(date.minute, 5);
    EXPECT_EQ(date.second, 9);
    EXPECT_EQ(date.millisecond, 123);

    HalSmallDateTime small{36524, 23 * 60 + 59};  // 2000-01-01 23:59
    ASSERT_EQ(cs_dt_crack(context_, HAL_DT_SMALLDATETIME, &small, &date), HAL_SUCCEED);
    EXPECT_EQ(date.year, 2000);
    EXPECT_EQ(date.month, 0);
    EXPECT_EQ(date.dayOfMonth, 1);
    EXPECT_EQ(date.hour, 23);
    EXPECT_EQ(date.minute, 59);
    EXPECT_EQ(date.second, 0);

    EXPECT_EQ(cs_dt_crack(context_, HAL_DT_INT, &small, &date), HAL_FAIL);
    EXPECT_EQ(cs_dt_crack(context_, HAL_DT_DATETIME, nullptr, &date), HAL_FAIL);
    EXPECT_EQ(cs_dt_crack(context_, HAL_DT_DATETIME, &dateTime, nullptr), HAL_FAIL);
    EXPECT_EQ(cs_dt_crack(nullptr, HAL_DT_DATETIME, &dateTime, &date), HAL_FAIL);
    HalDateTime badTime{0, 86400000u};
    EXPECT_EQ(cs_dt_crack(context_, HAL_DT_DATETIME, &badTime, &date), HAL_FAIL);
}

TEST_F(CommonServices, ConversionsAreCountedByTheirDestinationDatatype) {
    const int32_t toFloats = hal_ctl_conversion_count(HAL_DT_FLOAT);
    const int32_t toText = hal_ctl_conversion_count(HAL_DT_CHAR);
    const int32_t value = 7;
    toFloat(HAL_DT_INT, &value, sizeof value, HAL_PRECISION_DEFAULT);
    EXPECT_EQ(hal_ctl_conversion_count(HAL_DT_FLOAT), toFloats + 1);
    EXPECT_EQ(hal_ctl_conversion_count(HAL_DT_CHAR), toText);
    EXPECT_EQ(hal_ctl_conversion_count(-1), 0);
}

TEST(CommonServicesContext, AllocationChecksItsArguments) {
    HalContext* context = nullptr;
    EXPECT_EQ(cs_ctx_alloc(HAL_VERSION_CURRENT, nullptr), HAL_FAIL);
    EXPECT_EQ(cs_ctx_alloc(14000, &context), HAL_FAIL);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(cs_ctx_drop(nullptr), HAL_FAIL);
    hal_ctl_fail_next_context();
    EXPECT_EQ(cs_ctx_alloc(HAL_VERSION_EARLIER, &context), HAL_FAIL);
    ASSERT_EQ(cs_ctx_alloc(HAL_VERSION_EARLIER, &context), HAL_SUCCEED);
    EXPECT_EQ(cs_ctx_drop(context), HAL_SUCCEED);
}

}  // namespace
