// ZoneTest.cpp - zones from description texts and from the system's record: names, biases,
// rules, the daylight period of a year in both hemispheres, offsets, and the process's zones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DateTimeScopes.h"
#include "DateTimeText.h"
#include "morlib/STimeZone.h"

using namespace MorlibKQ500;

namespace {

// Zones are built from description texts and from system records, then checked for names, biases,
// rules and the instants at which daylight time starts and ends. A bias is the number of minutes
// to add to local time to get UTC, so New York has 300 and Tokyo -540. Tables of cases drive most
// checks, and the failure messages name the row. Some tests replace the platform's clock or its
// zone for a while; a zone override has to be reset to null afterwards, because it would otherwise
// reach later tests.
struct DescriptionCase {
    const char* text;
    const char* standardName;
    int16_t bias;
    const char* daylightName;  // null: no daylight period
    // The whole bias while daylight time holds, not the difference written in the text: "EST,300,
    // EDT,-60" gives 300 - 60 = 240.
    int16_t daylightBias;
    // A rule lists month, week of the month, weekday with Sunday as 0, hour and minute. {3, 2, 0,
    // 2, 0} is the second Sunday of March at 02:00.
    STimeZoneRule start, end;
};

void expectZone(const STimeZone& zone, const DescriptionCase& c) {
    EXPECT_STREQ(zone.getStandardName().c_str(), c.standardName) << c.text;
    EXPECT_EQ(zone.getBias(), c.bias) << c.text;
    EXPECT_EQ(zone.hasDaylight(), c.daylightName != nullptr) << c.text;
    // Rows without a daylight name hold only fillers in the remaining columns, so these are not
    // compared.
    if (c.daylightName == nullptr) return;
    EXPECT_STREQ(zone.getDaylightName().c_str(), c.daylightName) << c.text;
    EXPECT_EQ(zone.getDaylightBias(), c.daylightBias) << c.text;
    EXPECT_EQ(zone.getStartRule(), c.start) << c.text;
    EXPECT_EQ(zone.getEndRule(), c.end) << c.text;
}

}  // namespace

// A text gives the standard name, bias, daylight name and daylight difference, then the start and
// end rules after semicolons. Without a difference -60 is used, so "GMT,0,BST" has daylight bias
// -60; without rules the default ones apply. Points separate numbers as well as commas do. A rule
// that stops after its weekday gets hour 2 if a semicolon follows, as in "10.1.0;", but hour 0 if
// the text ends there. In "X,3-0" the digits 3 and 0 make 30 and the sign between them makes it
// -30.
TEST(ZoneText, ReadsNamesBiasesAndRules) {
    // clang-format off
    const DescriptionCase cases[] = {
        {"UTC,0", "UTC", 0, nullptr, 0, {}, {}},
        {"UTC", "UTC", 0, nullptr, 0, {}, {}},  // a name alone
        {"JST,-540", "JST", -540, nullptr, 0, {}, {}},
        {"EST, 300", "EST", 300, nullptr, 0, {}, {}},
        {"EST,300,EDT", "EST", 300, "EDT", 240, kDefaultDaylightStart, kDefaultDaylightEnd},
        {"EST,300, EDT,-60", "EST", 300, "EDT", 240, kDefaultDaylightStart, kDefaultDaylightEnd},
        {"Eastern Standard Time,300,Eastern Daylight Time", "Eastern Standard Time", 300,
         "Eastern Daylight Time", 240, kDefaultDaylightStart, kDefaultDaylightEnd},
        {"GMT,0,BST;3,5,0/1,0;10,5,0/2,0", "GMT", 0, "BST", -60, {3, 5, 0, 1, 0}, {10, 5, 0, 2, 0}},
        {"CET,-60,CEST,-60;3,5,0/2,0;10,5,0/3,0", "CET", -60, "CEST", -120, {3, 5, 0, 2, 0},
         {10, 5, 0, 3, 0}},
        {"AEST,-600,AEDT;10.1.0;4.1.0/3.0", "AEST", -600, "AEDT", -660, {10, 1, 0, 2, 0},
         {4, 1, 0, 3, 0}},
        {"LHST,-630,LHDT,-30;10,1,0/2,0;4,1,0/2,0", "LHST", -630, "LHDT", -660, {10, 1, 0, 2, 0},
         {4, 1, 0, 2, 0}},
        // Rule lists that end early leave the rest 0.
        {"X,60,Y;3,2", "X", 60, "Y", 0, {3, 2, 0, 0, 0}, {}},
        {"X,60,Y;3,2,0", "X", 60, "Y", 0, {3, 2, 0, 0, 0}, {}},
        {"X,60,Y;3,2,0;11", "X", 60, "Y", 0, {3, 2, 0, 2, 0}, {11, 0, 0, 0, 0}},
        {"X,60,Y;3,2,0/4", "X", 60, "Y", 0, {3, 2, 0, 4, 0}, {}},
        // Every '-' makes a number negative; the first other character ends it.
        {"X,3-0,Y,6-0", "X", -30, "Y", -90, kDefaultDaylightStart, kDefaultDaylightEnd},
        {"X,,Y", "X", 0, "Y", -60, kDefaultDaylightStart, kDefaultDaylightEnd},
        {",5", "", 5, nullptr, 0, {}, {}},
    };
    // clang-format on
    for (const auto& c : cases) expectZone(STimeZone(SAnsiString(c.text)), c);
}

TEST(ZoneText, KeepsBiasesInSixteenBits) {
    STimeZone zone(SAnsiString("Far,70000,Farther,70000"));
    // 70000 - 65536 leaves 4464. The daylight bias adds 70000 to this already shortened value:
    // 74464 - 65536 = 8928.
    EXPECT_EQ(zone.getBias(), static_cast<int16_t>(70000));
    EXPECT_EQ(zone.getDaylightBias(), static_cast<int16_t>(static_cast<int16_t>(70000) + 70000));
    STimeZone huge(SAnsiString("Huge,99999999999999999999"));  // wraps, no fault
    EXPECT_EQ(huge.getStandardName(), SAnsiString("Huge"));
    // The sum 1 + 2147483647 is one more than a 32-bit int can hold, and its low 16 bits are all
    // 0.
    STimeZone largest(SAnsiString("X,1,Y,2147483647"));
    EXPECT_EQ(largest.getDaylightBias(), 0);  // 0x80000000 in 16 bits
}

TEST(ZoneDaylight, DefaultRuleChangesAtTheSecondSundayOfMarchAndFirstOfNovember) {
    STimeZone zone(SAnsiString("EST,300,EDT"));
    struct Case {
        SDateTime instant;
        // Tells whether the instant is to be read as UTC or as local wall time. Rows of both kinds
        // are built with utc(), which for the local ones just supplies the date and time fields.
        bool isUtc;
        bool daylight;
    };
    // The UTC rows sit one second before and exactly at each change. In 2024 the start is March
    // 10, 02:00 EST, and adding 300 minutes gives 07:00 UTC. The end is November 3, 02:00 EDT, and
    // adding 240 minutes gives 06:00 UTC.
    const Case cases[] = {
        {utc(2024, 3, 10, 6, 59, 59), true, false},
        {utc(2024, 3, 10, 7, 0, 0), true, true},
        {utc(2024, 11, 3, 5, 59, 59), true, true},
        {utc(2024, 11, 3, 6, 0, 0), true, false},
        {utc(2024, 1, 1, 0, 0), true, false},
        {utc(2024, 7, 4, 12, 0), true, true},
        {utc(2023, 3, 12, 7, 0), true, true},  // 2023: March 12 and November 5
        {utc(2023, 3, 12, 6, 59, 59), true, false},
        {utc(2023, 11, 5, 5, 59, 59), true, true},
        {utc(2023, 11, 5, 6, 0), true, false},
        // Local wall times: the hour from 02:00 does not exist, daylight time starts at 03:00;
        // it ends at 02:00 daylight time.
        {utc(2024, 3, 10, 2, 59, 59), false, false},
        {utc(2024, 3, 10, 3, 0, 0), false, true},
        {utc(2024, 11, 3, 1, 59, 59), false, true},
        {utc(2024, 11, 3, 2, 0, 0), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zone.isDaylightTime(c.instant, c.isUtc), c.daylight)
            << utcText(c.instant) << (c.isUtc ? " UTC" : " local");
        // The offset is the bias in force, in milliseconds: 240 * 60000 = 14400000 in summer and
        // 300 * 60000 = 18000000 in winter.
        EXPECT_EQ(zone.getOffset(c.instant, c.isUtc).getMilliseconds(),
                  (c.daylight ? 240 : 300) * 60000LL)
            << utcText(c.instant);
    }
}

TEST(ZoneDaylight, LastWeekAndTheSouthernHemisphere) {
    // Week 5 is the last such weekday; in the south daylight time runs over the turn of the year.
    STimeZone europe(SAnsiString("CET,-60,CEST;3,5,0/2,0;10,5,0/3,0"));
    // The start month, 10, is later than the end month, 4, so daylight time is what lies outside
    // the span from April to October. A plain test for an instant between start and end would turn
    // every answer around.
    STimeZone sydney(SAnsiString("AEST,-600,AEDT;10,1,0/2,0;4,1,0/3,0"));
    struct Case {
        const STimeZone* zone;
        SDateTime instant;
        bool daylight;
    };
    // European changes both fall at 01:00 UTC: 02:00 less 60 minutes in March, 03:00 less 120
    // minutes in October. Sydney's fall at 16:00 UTC on the day before the local date: 02:00 less
    // 600 minutes in October, 03:00 less 660 minutes in April. October 2024 has just four Sundays,
    // so week 5 must fall back to the 27th, while March 2026 has five and the 22nd is too early.
    const Case cases[] = {
        {&europe, utc(2024, 3, 31, 0, 59, 59), false},  // 2024-03-31 02:00 CET
        {&europe, utc(2024, 3, 31, 1, 0, 0), true},
        {&europe, utc(2024, 10, 27, 0, 59, 59), true},  // 2024-10-27 03:00 CEST
        {&europe, utc(2024, 10, 27, 1, 0, 0), false},
        {&europe, utc(2026, 3, 29, 1, 0, 0), true},  // March 2026: 29 is the last Sunday
        {&europe, utc(2026, 3, 22, 1, 0, 0), false},
        {&sydney, utc(2024, 1, 15, 0, 0), true},
        {&sydney, utc(2024, 4, 6, 15, 59, 59), true},  // 2024-04-07 03:00 AEDT
        {&sydney, utc(2024, 4, 6, 16, 0, 0), false},
        {&sydney, utc(2024, 7, 1, 0, 0), false},
        {&sydney, utc(2024, 10, 5, 15, 59, 59), false},  // 2024-10-06 02:00 AEST
        {&sydney, utc(2024, 10, 5, 16, 0, 0), true},
        {&sydney, utc(2024, 12, 31, 23, 0), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.zone->isDaylightTime(c.instant, true), c.daylight)
            << c.zone->getStandardName().c_str() << " " << utcText(c.instant);
    }
}

TEST(ZoneOffset, NoneForUtcAndTheStandardBiasWithoutDaylight) {
    EXPECT_EQ(getUtcTimeZone().getOffset(SDateTime(), true).getMilliseconds(), 0);
    EXPECT_EQ(getUtcTimeZone().getCurrentOffset().getMilliseconds(), 0);
    STimeZone tokyo(SAnsiString("JST,-540"));
    EXPECT_EQ(tokyo.getOffset(utc(2024, 7, 1, 0, 0), true).getMilliseconds(), -540 * 60000LL);
    EXPECT_FALSE(tokyo.isDaylightTime(utc(2024, 7, 1, 0, 0), true));

    STimeZone zone(SAnsiString("EST,300,EDT"));
    {
        // The inner block ends this scope before the winter one begins. The same zone object
        // answers differently under the two clocks, so the current offset may not be stored in the
        // zone.
        ClockScope summer(1719835200000);  // 2024-07-01 12:00 UTC
        EXPECT_EQ(zone.getCurrentOffset().getMilliseconds(), 240 * 60000LL);
    }
    ClockScope winter(1705320000000);  // 2024-01-15 12:00 UTC
    EXPECT_EQ(zone.getCurrentOffset().getMilliseconds(), 300 * 60000LL);
}

TEST(ZoneRecord, ReadsBiasesNamesAndTransitionDates) {
    platform::TimeZoneInformation record{};
    record.bias = 300;
    // The sizeof of a char16_t literal counts bytes and includes the terminator, so the name
    // arrives in the record already ended.
    std::memcpy(record.standardName, u"Eastern Standard Time", sizeof u"Eastern Standard Time");
    std::memcpy(record.daylightName, u"Eastern Daylight Time", sizeof u"Eastern Daylight Time");
    record.standardBias = 0;
    record.daylightBias = -60;
    // The fields are year, month, weekday, day, hour, minute, second and millisecond. With year 0
    // the day field holds the week of the month, here 2, instead of a date.
    record.daylightDate = {0, 3, 0, 2, 2, 0, 0, 0};  // yearly: second Sunday of March, 02:00
    record.standardDate = {0, 11, 0, 1, 2, 0, 0, 0};
    STimeZone yearly = STimeZone::fromSystemRecord(record);
    EXPECT_STREQ(yearly.getStandardName().c_str(), "Eastern Standard Time");
    EXPECT_STREQ(yearly.getDaylightName().c_str(), "Eastern Daylight Time");
    EXPECT_EQ(yearly.getBias(), 300);
    // The record's daylight bias is a difference, like the one in a text: 300 - 60 = 240.
    EXPECT_EQ(yearly.getDaylightBias(), 240);
    EXPECT_TRUE(yearly.hasDaylight());
    EXPECT_EQ(yearly.getStartRule(), (STimeZoneRule{3, 2, 0, 2, 0}));
    EXPECT_EQ(yearly.getEndRule(), (STimeZoneRule{11, 1, 0, 2, 0}));

    // Dates with a year: their week of the month and their own weekday.
    record.daylightDate = {2024, 3, 3, 27, 2, 30, 0, 0};  // Wednesday 2024-03-27
    // The week follows from the day: (31 - 1) / 7 + 1 = 5, and for March 27 (27 - 1) / 7 + 1 = 4.
    // The weekday field says 0 here but 4 is expected, so the weekday must come from the date
    // itself.
    record.standardDate = {2024, 10, 0, 31, 3, 0, 0, 0};  // Thursday 2024-10-31
    STimeZone exact = STimeZone::fromSystemRecord(record);
    EXPECT_EQ(exact.getStartRule(), (STimeZoneRule{3, 4, 3, 2, 30}));
    EXPECT_EQ(exact.getEndRule(), (STimeZoneRule{10, 5, 4, 3, 0}));

    // Month 0: no daylight period; a name that fills its field is taken whole.
    record.daylightDate = {};
    // The copied name leaves no space for a terminator, so reading has to stop at the field's
    // capacity.
    std::u16string full(platform::kZoneNameCapacity, u'N');
    std::memcpy(record.standardName, full.data(), sizeof record.standardName);
    STimeZone plain = STimeZone::fromSystemRecord(record);
    // The daylight name and bias are still set from above; month 0 alone decides that there is no
    // daylight period.
    EXPECT_FALSE(plain.hasDaylight());
    EXPECT_EQ(plain.getStandardName(), SAnsiString(std::string(full.size(), 'N').c_str()));
}

TEST(ZoneRecord, EmptyTextIsTheSystemZone) {
    struct Case {
        const char* id;
        const char* standardName;
        int16_t bias, daylightBias;
        bool daylight;
    };
    const Case cases[] = {
        {"America/New_York", "Eastern Standard Time", 300, 240, true},
        {"Australia/Sydney", "Australian Eastern Standard Time", -600, -660, true},
        {"Asia/Tokyo", "Japan Standard Time", -540, -540, false},
    };
    // The clock is fixed because a zone's rules may differ from year to year, and the expected
    // values should not depend on the day of the run.
    ClockScope clock(kLocalZoneInstant);
    for (const auto& c : cases) {
        platform::setTimeZoneOverride(c.id);
        // Braces are needed: with parentheses this line would declare a function instead of a
        // zone.
        STimeZone zone{SAnsiString()};
        EXPECT_STREQ(zone.getStandardName().c_str(), c.standardName) << c.id;
        EXPECT_EQ(zone.getBias(), c.bias) << c.id;
        EXPECT_EQ(zone.hasDaylight(), c.daylight) << c.id;
        // Tokyo's row has a daylight bias only to fill the column.
        if (c.daylight) {
            EXPECT_EQ(zone.getDaylightBias(), c.daylightBias) << c.id;
        }
    }
    platform::setTimeZoneOverride(nullptr);
    // The zone from the system's rule agrees with the same rule from text.
    platform::setTimeZoneOverride("America/New_York");
    STimeZone system{SAnsiString()};
    // The override is lifted before the comparison, so the zone must already hold its own rules.
    platform::setTimeZoneOverride(nullptr);
    STimeZone text(SAnsiString("EST,300,EDT"));
    EXPECT_EQ(system.getStartRule(), text.getStartRule());
    EXPECT_EQ(system.getEndRule(), text.getEndRule());
}

TEST(ProcessZones, LocalZoneIsMadeOnceAndUtcIsUtc) {
    const STimeZone& local = getLocalTimeZone();
    EXPECT_EQ(&local, &getLocalTimeZone());
    EXPECT_STREQ(local.getStandardName().c_str(), "Eastern Standard Time");  // fixed for the tests
    EXPECT_EQ(local.getBias(), 300);
    // The calls above have already made the local zone, so a later override must leave it
    // unchanged.
    platform::setTimeZoneOverride("Asia/Tokyo");
    EXPECT_EQ(getLocalTimeZone().getBias(), 300);  // the system's zone at first use stays
    platform::setTimeZoneOverride(nullptr);

    const STimeZone& utcZone = getUtcTimeZone();
    EXPECT_EQ(&utcZone, &getUtcTimeZone());
    EXPECT_STREQ(utcZone.getStandardName().c_str(), "UTC");
    EXPECT_EQ(utcZone.getBias(), 0);
    EXPECT_FALSE(utcZone.hasDaylight());
}
