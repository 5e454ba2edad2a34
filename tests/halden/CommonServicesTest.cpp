// CommonServicesTest.cpp - the cs_ entry points as the driver's column readers call them:
// contexts, numbers to an 8-byte float or to text, and date-times taken apart.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "halden/client.h"
#include "halden/control.h"
#include "values/CivilCalendar.h"

namespace {

// Gives each test a fresh context and two helpers: format fills a HalDataFormat, and toFloat runs
// one conversion through cs_convert and checks its status and length before handing back the
// number.
class CommonServices : public ::testing::Test {
  protected:
    // If the allocation fails, the test body is skipped but TearDown still runs, with context_
    // null; cs_ctx_drop answers HAL_FAIL for that.
    void SetUp() override { ASSERT_EQ(cs_ctx_alloc(HAL_VERSION_CURRENT, &context_), HAL_SUCCEED); }
    void TearDown() override { cs_ctx_drop(context_); }

    // Scale comes before precision in the parameters, the reverse of how a numeric is declared, so
    // pass both with care.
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
        // The placeholder goes into both scale and precision of the destination; numeric sources
        // use HAL_PRECISION_FROM_SOURCE, the others the default.
        HalDataFormat destination =
            format(HAL_DT_FLOAT, 8, HAL_FMT_DEFAULT, precisionPlaceholder, precisionPlaceholder);
        // Starts at -1 so that a conversion that writes nothing does not pass for a zero.
        double result = -1;
        int32_t resultLength = 0;
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // has a value to return.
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
    // Money counts ten-thousandths: 123400 is 12.34, and the small money -15000 below is -1.5.
    HalMoney money = 123400;
    HalSmallMoney smallMoney = -15000;
    // 12.345 in a 35-byte buffer, as the driver reads numeric columns: the bytes after it are not
    // read.
    uint8_t numeric[HAL_NUMERIC_MAX_LENGTH];
    // Fills the tail with 0xFF, so a conversion that read past the value's own six bytes would
    // give a different number.
    std::memset(numeric, 0xFF, sizeof numeric);
    // Precision 6, scale 3, sign 0 for positive, then a big-endian magnitude: 0x003039 is 12345,
    // and three decimal places make it 12.345.
    const uint8_t value[] = {6, 3, 0, 0x00, 0x30, 0x39};
    std::memcpy(numeric, value, sizeof value);
    EXPECT_EQ(toFloat(HAL_DT_TINYINT, &tiny, 1, HAL_PRECISION_DEFAULT), 200.0);
    EXPECT_EQ(toFloat(HAL_DT_SMALLINT, &small, 2, HAL_PRECISION_DEFAULT), -300.0);
    EXPECT_EQ(toFloat(HAL_DT_INT, &integer, 4, HAL_PRECISION_DEFAULT), 123456.0);
    EXPECT_EQ(toFloat(HAL_DT_MONEY, &money, 8, HAL_PRECISION_DEFAULT), 12.34);
    EXPECT_EQ(toFloat(HAL_DT_SMALLMONEY, &smallMoney, 4, HAL_PRECISION_DEFAULT), -1.5);
    EXPECT_EQ(toFloat(HAL_DT_NUMERIC, numeric, 35, HAL_PRECISION_FROM_SOURCE), 12.345);
    // The same bytes with their exact length, where the call above declares the full 35.
    EXPECT_EQ(toFloat(HAL_DT_DECIMAL, value, sizeof value, HAL_PRECISION_FROM_SOURCE), 12.345);
}

// The double that the decimal text of unscaled / 10^scale reads as, correctly rounded.
double decimalDouble(bool negative, uint64_t unscaled, int scale) {
    // Builds the expected value by way of text, independently of cs_convert. For unscaled 5 and
    // scale 2, two zeros are put in front to give "005", which splits into "0" and ".05".
    std::string digits = std::to_string(unscaled);
    if (digits.size() <= static_cast<size_t>(scale))
        digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
    // Zero gets no sign, so the expected value of a negative zero is plain 0.
    std::string text = negative && unscaled != 0 ? "-" : "";
    text += digits.substr(0, digits.size() - static_cast<size_t>(scale));
    if (scale > 0) text += "." + digits.substr(digits.size() - static_cast<size_t>(scale));
    double value = 0;
    // from_chars rounds to the nearest double and ignores the locale, which is what lets the
    // results be compared for exact equality.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A numeric of precision 18 (eight magnitude bytes) as the server stores it.
std::vector<uint8_t> numericBytes(bool negative, uint64_t unscaled, int scale) {
    // The header is precision, scale and sign; with the eight magnitude bytes the whole is always
    // 11 bytes long, however small the number.
    std::vector<uint8_t> bytes = {18, static_cast<uint8_t>(scale),
                                  negative ? uint8_t{1} : uint8_t{0}};
    // Most significant byte first: 0x3039 ends in 0x30, 0x39 after six zero bytes.
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(unscaled >> shift));
    return bytes;
}

TEST_F(CommonServices, ExactValuesReachTheDoubleOfTheirDecimal) {
    // Around the largest integer a double holds exactly, the extremes, and a sweep of every size.
    std::vector<int64_t> units = {0,
                                  1,
                                  -1,
                                  5,
                                  9999,
                                  10001,
                                  123456789,
                                  (int64_t{1} << 53) - 1,
                                  int64_t{1} << 53,
                                  (int64_t{1} << 53) + 1,
                                  -(int64_t{1} << 53),
                                  std::numeric_limits<int64_t>::max(),
                                  std::numeric_limits<int64_t>::min()};
    // A fixed seed, so a failing value turns up again on the next run.
    std::mt19937_64 random(20240607);
    for (int i = 0; i < 20000; ++i) {
        // The random shift of 0 to 62 bits spreads the values over all magnitudes; without it
        // nearly all would be close to the 64-bit limit.
        const int64_t value = static_cast<int64_t>(random() >> (random() % 63));
        units.push_back(i % 2 == 0 ? value : -value);
    }
    for (int64_t value : units) {
        const bool negative = value < 0;
        // Subtracting in unsigned arithmetic also works for the smallest int64_t, whose magnitude
        // 2^63 has no positive int64_t; negating the signed value would overflow.
        const uint64_t magnitude =
            negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        const double money = toFloat(HAL_DT_MONEY, &value, 8, HAL_PRECISION_DEFAULT);
        EXPECT_EQ(money, decimalDouble(negative, magnitude, 4)) << value;
        // Only values that fit four bytes can be small money; for them both types must give the
        // same double.
        if (value >= std::numeric_limits<int32_t>::min() &&
            value <= std::numeric_limits<int32_t>::max()) {
            const auto small = static_cast<HalSmallMoney>(value);
            EXPECT_EQ(toFloat(HAL_DT_SMALLMONEY, &small, 4, HAL_PRECISION_DEFAULT), money) << value;
        }
        // numericBytes declares precision 18, so 10^18 and above cannot be put in one. The money
        // checks above have already run for such values.
        if (magnitude >= 1000000000000000000u) continue;  // beyond 18 digits
        // Takes a scale of 0 to 6 from the value itself, so it is the same on each run: 123456789
        // leaves 1 and is read as 12345678.9.
        const int scale = static_cast<int>(magnitude % 7);
        const std::vector<uint8_t> numeric = numericBytes(negative, magnitude, scale);
        EXPECT_EQ(toFloat(HAL_DT_NUMERIC, numeric.data(), static_cast<int32_t>(numeric.size()),
                          HAL_PRECISION_FROM_SOURCE),
                  decimalDouble(negative, magnitude, scale))
            << value << " scale " << scale;
    }
    // A negative zero is a zero.
    const std::vector<uint8_t> negativeZero = numericBytes(true, 0, 2);
    // Looks at the sign bit because -0.0 == 0.0 holds, so EXPECT_EQ would not notice a negative
    // zero.
    EXPECT_FALSE(
        std::signbit(toFloat(HAL_DT_NUMERIC, negativeZero.data(), 11, HAL_PRECISION_FROM_SOURCE)));
}

TEST_F(CommonServices, NumericBecomesTerminatedText) {
    // The array has 8 bytes although the source format declares 35, so the conversion has to take
    // the real length from the precision byte.
    const uint8_t numeric[] = {10, 3, 1, 0, 0, 0, 0x30, 0x39};  // -12.345: 10 digits take 5 bytes
    HalDataFormat source = format(HAL_DT_NUMERIC, 35);
    HalDataFormat destination = format(HAL_DT_CHAR, 255, HAL_FMT_NUL_TERMINATED,
                                       HAL_PRECISION_FROM_SOURCE, HAL_PRECISION_FROM_SOURCE);
    char text[255];
    // With no zero byte in the buffer beforehand, EXPECT_STREQ can pass only if the conversion
    // wrote the terminator.
    std::memset(text, 'x', sizeof text);
    int32_t length = 0;
    ASSERT_EQ(cs_convert(context_, &source, numeric, &destination, text, &length), HAL_SUCCEED);
    EXPECT_STREQ(text, "-12.345");
    // Seven characters: the terminator is not counted.
    EXPECT_EQ(length, 7);
}

TEST_F(CommonServices, FailedConversionsAnswerZeroAndTheUnusedLength) {
    double result = 0;
    int32_t length = 0;
    HalDataFormat toFloatFormat = format(HAL_DT_FLOAT, 8);
    // Well-formed arguments whose text is no number, so the failure comes from the value.
    HalDataFormat text = format(HAL_DT_CHAR, 3);
    EXPECT_EQ(cs_convert(context_, &text, "abc", &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(length, HAL_UNUSED);
    // Here the datatype itself is one that cs_convert refuses.
    HalDataFormat unknown = format(28, 4);
    // Cleared so that the HAL_UNUSED expected next comes from this call and not from the one
    // before.
    length = 0;
    EXPECT_EQ(cs_convert(context_, &unknown, "abcd", &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(length, HAL_UNUSED);
    // Two bytes are less than the three-byte header of precision, scale and sign, so there is no
    // magnitude to read.
    HalDataFormat shortNumeric = format(HAL_DT_NUMERIC, 2);
    EXPECT_EQ(cs_convert(context_, &shortNumeric, "\x05\x02", &toFloatFormat, &result, &length),
              HAL_FAIL);
    int32_t integer = 5;
    HalDataFormat source = format(HAL_DT_INT, 4);
    // A terminated text of length 0 has no room even for its terminator.
    HalDataFormat noRoom = format(HAL_DT_CHAR, 0, HAL_FMT_NUL_TERMINATED);
    char out[4];
    EXPECT_EQ(cs_convert(context_, &source, &integer, &noRoom, out, &length), HAL_FAIL);
    // From here each call leaves out one argument. Context, formats, value and result are
    // required; the length pointer alone may be null.
    EXPECT_EQ(cs_convert(nullptr, &source, &integer, &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, nullptr, &integer, &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, &source, nullptr, &toFloatFormat, &result, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, &source, &integer, nullptr, &result, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, &source, &integer, &toFloatFormat, nullptr, &length), HAL_FAIL);
    EXPECT_EQ(cs_convert(context_, &source, &integer, &toFloatFormat, &result, nullptr),
              HAL_SUCCEED);
}

TEST_F(CommonServices, DateTimesCrackWithAZeroBasedMonth) {
    // A date-time is a day number counted from 1900-01-01 and the milliseconds since midnight;
    // 13:05:09.123 is 47109123.
    HalDateTime dateTime{static_cast<int32_t>(halden::daysFromCivil({2003, 7, 4})),
                         ((13 * 60 + 5) * 60 + 9) * 1000 + 123};
    HalDateRecord date{};
    ASSERT_EQ(cs_dt_crack(context_, HAL_DT_DATETIME, &dateTime, &date), HAL_SUCCEED);
    EXPECT_EQ(date.year, 2003);
    // July is 6 because months count from 0, while the day of the month and the day of the year
    // count from 1: 181 days up to June and 4 more make 185.
    EXPECT_EQ(date.month, 6);
    EXPECT_EQ(date.dayOfMonth, 4);
    EXPECT_EQ(date.dayOfYear, 185);
    EXPECT_EQ(date.dayOfWeek, 5);  // a Friday
    EXPECT_EQ(date.hour, 13);
    EXPECT_EQ(date.minute, 5);
    EXPECT_EQ(date.second, 9);
    EXPECT_EQ(date.millisecond, 123);

    // The small form counts minutes since midnight, here 1439, so its seconds are 0. Day 36524 is
    // 100 years of 365 days plus 24 leap days after 1900-01-01.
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
    // 86400000 milliseconds are a full day, one more than the last valid time, 23:59:59.999.
    HalDateTime badTime{0, 86400000u};
    EXPECT_EQ(cs_dt_crack(context_, HAL_DT_DATETIME, &badTime, &date), HAL_FAIL);
}

TEST_F(CommonServices, CrackedDaysOfTheYearFollowTheCalendar) {
    // Both sides of 1900-01-01, a leap year's end (2000), a year that is none (1900) and 1753.
    const int32_t kFirstDays[] = {-400, 36524 - 400, -53690};
    for (int32_t first : kFirstDays) {
        for (int32_t days = first; days < first + 800; ++days) {
            HalDateTime dateTime{days, 0};
            HalDateRecord date{};
            ASSERT_EQ(cs_dt_crack(context_, HAL_DT_DATETIME, &dateTime, &date), HAL_SUCCEED);
            const halden::CivilDate civil = halden::civilFromDays(days);
            EXPECT_EQ(date.dayOfYear, halden::dayOfYear(civil)) << days;
            // Packs the date into one number, so 2000-02-29 compares as 20000229; the cracked
            // month needs 1 added to match the calendar's.
            EXPECT_EQ(date.year * 10000 + (date.month + 1) * 100 + date.dayOfMonth,
                      civil.year * 10000 + civil.month * 100 + civil.day)
                << days;
        }
    }
}

TEST_F(CommonServices, ConversionsAreCountedByTheirDestinationDatatype) {
    // Counts are taken first and compared by difference, because conversions made earlier may
    // already be in them.
    const int32_t toFloats = hal_ctl_conversion_count(HAL_DT_FLOAT);
    const int32_t toText = hal_ctl_conversion_count(HAL_DT_CHAR);
    const int32_t value = 7;
    toFloat(HAL_DT_INT, &value, sizeof value, HAL_PRECISION_DEFAULT);
    EXPECT_EQ(hal_ctl_conversion_count(HAL_DT_FLOAT), toFloats + 1);
    EXPECT_EQ(hal_ctl_conversion_count(HAL_DT_CHAR), toText);
    // A datatype that does not exist has a count of 0 rather than an error.
    EXPECT_EQ(hal_ctl_conversion_count(-1), 0);
}

// Uses no fixture, since the allocation itself is under test and each context here is made and
// dropped by hand.
TEST(CommonServicesContext, AllocationChecksItsArguments) {
    HalContext* context = nullptr;
    EXPECT_EQ(cs_ctx_alloc(HAL_VERSION_CURRENT, nullptr), HAL_FAIL);
    // A version that is not accepted leaves the caller's pointer as it was.
    EXPECT_EQ(cs_ctx_alloc(14000, &context), HAL_FAIL);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(cs_ctx_drop(nullptr), HAL_FAIL);
    // The forced failure lasts for one allocation: the next call fails and the one after it
    // succeeds with the same arguments.
    hal_ctl_fail_next_context();
    EXPECT_EQ(cs_ctx_alloc(HAL_VERSION_EARLIER, &context), HAL_FAIL);
    ASSERT_EQ(cs_ctx_alloc(HAL_VERSION_EARLIER, &context), HAL_SUCCEED);
    EXPECT_EQ(cs_ctx_drop(context), HAL_SUCCEED);
}

}  // namespace
