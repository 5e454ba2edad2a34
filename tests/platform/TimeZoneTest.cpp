// TimeZoneTest.cpp - the record of the current zone: biases, names and the yearly rule ICU gives
// for the zone a test sets, at the instant the test's clock says; and null and unknown zones.
#include "platform/TimeZone.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Overrides.h"

namespace {

constexpr int64_t kJune2024 = 1718000000000;  // 2024-06-10 06:13:20 UTC
constexpr int64_t kJune2000 = 960000000000;   // 2000-06-03 02:40:00 UTC

struct Rule {
    uint16_t month, week, dayOfWeek, hour, minute;
};

struct ZoneCase {
    const char* id;
    int64_t now;
    int32_t bias, daylightBias;
    Rule daylightStart, daylightEnd;  // month 0: no daylight period
    const char16_t* standardName;
    const char16_t* daylightName;
};

void expectRule(const platform::SystemTime& date, const Rule& rule, const char* what,
                const char* id) {
    EXPECT_EQ(date.year, 0) << id << " " << what;
    EXPECT_EQ(date.month, rule.month) << id << " " << what;
    if (rule.month == 0) return;
    EXPECT_EQ(date.day, rule.week) << id << " " << what;
    EXPECT_EQ(date.dayOfWeek, rule.dayOfWeek) << id << " " << what;
    EXPECT_EQ(date.hour, rule.hour) << id << " " << what;
    EXPECT_EQ(date.minute, rule.minute) << id << " " << what;
}

class TimeZoneTest : public ::testing::Test {
  protected:
    void TearDown() override {
        platform::setTimeZoneOverride(nullptr);
        platform::clearClockOverride();
    }
};

TEST_F(TimeZoneTest, RecordHoldsTheRuleInEffectAtTheCurrentInstant) {
    // clang-format off
    const ZoneCase cases[] = {
        {"America/New_York", kJune2024, 300, 240, {3, 2, 0, 2, 0}, {11, 1, 0, 2, 0},
         u"Eastern Standard Time", u"Eastern Daylight Time"},
        // Before 2007 the United States changed on the first Sunday of April and the last of October.
        {"America/New_York", kJune2000, 300, 240, {4, 1, 0, 2, 0}, {10, 5, 0, 2, 0},
         u"Eastern Standard Time", u"Eastern Daylight Time"},
        {"Europe/Berlin", kJune2024, -60, -120, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0},
         u"Central European Standard Time", u"Central European Summer Time"},
        // Southern hemisphere: daylight time begins late in the year and ends early in the next.
        {"Australia/Sydney", kJune2024, -600, -660, {10, 1, 0, 2, 0}, {4, 1, 0, 3, 0},
         u"Australian Eastern Standard Time", u"Australian Eastern Daylight Time"},
        {"Asia/Tokyo", kJune2024, -540, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
         u"Japan Standard Time", nullptr},
        {"Asia/Kolkata", kJune2024, -330, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
         u"India Standard Time", nullptr},
        {"No/Such_Zone", kJune2024, 0, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, u"GMT", nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        platform::setTimeZoneOverride(c.id);
        platform::setClockOverride(c.now);
        platform::TimeZoneInformation info;
        ASSERT_TRUE(platform::currentTimeZoneInformation(&info)) << c.id;
        EXPECT_EQ(info.bias, c.bias) << c.id;
        EXPECT_EQ(info.standardBias, 0) << c.id;
        if (c.daylightStart.month != 0) {
            EXPECT_EQ(info.bias + info.daylightBias, c.daylightBias) << c.id;
        }
        expectRule(info.daylightDate, c.daylightStart, "start", c.id);
        expectRule(info.standardDate, c.daylightEnd, "end", c.id);
        EXPECT_EQ(std::u16string(info.standardName), c.standardName) << c.id;
        if (c.daylightName != nullptr) {
            EXPECT_EQ(std::u16string(info.daylightName), c.daylightName) << c.id;
        }
    }
}

TEST_F(TimeZoneTest, NullRecordIsRefused) {
    EXPECT_FALSE(platform::currentTimeZoneInformation(nullptr));
}

}  // namespace
