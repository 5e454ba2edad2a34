// OverridesTest.cpp - the clock, time zone and locale overrides: set, answered, and cleared; and
// the abbreviated language name of a locale.
#include "platform/Overrides.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ScratchFolder.h"
#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/TimeZone.h"

namespace {

// Each case sets an override of the clock, the time zone or a locale, reads the answer back
// through the ordinary query, and then removes the override to see what the query falls back to.
// The overrides live outside the test object, so the fixture clears them after each case and the
// next one starts from the defaults. The cleared clock is checked against a separate reading of
// the system clock, in UTC milliseconds since 1970.
int64_t systemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class OverridesTest : public ::testing::Test {
  protected:
    // Runs even when an assertion has ended the case early, so a failure does not carry an
    // override into the next case. Null and 0 stand for "no override".
    void TearDown() override {
        platform::clearClockOverride();
        platform::setTimeZoneOverride(nullptr);
        platform::setUserLocaleOverride(0);
        platform::setThreadLocaleOverride(0);
    }
};

TEST_F(OverridesTest, ClockAnswersTheSetInstantUntilCleared) {
    platform::setClockOverride(4102444800123);  // 2100-01-01 00:00:00.123, past 32-bit seconds
    EXPECT_EQ(platform::currentUtcMilliseconds(), 4102444800123);
    // One millisecond before 1970 is an instant like any other, so -1 cannot double as the mark
    // for "not set".
    platform::setClockOverride(-1);
    EXPECT_EQ(platform::currentUtcMilliseconds(), -1);

    platform::clearClockOverride();
    // The platform's reading is taken between two system readings, so it can be bounded without a
    // tolerance. An override left at -1 would fail the lower bound.
    int64_t before = systemMilliseconds();
    int64_t now = platform::currentUtcMilliseconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, systemMilliseconds());
}

TEST_F(OverridesTest, TimeZoneIsTheOverrideThenTzThenTheMachines) {
    n3vtest::ScopedVariable tz("TZ", ":Europe/Paris");
    platform::setTimeZoneOverride("America/New_York");
    EXPECT_EQ(platform::currentTimeZoneId(), "America/New_York");
    // An empty name switches the override off as null does, and TZ answers next, without its
    // leading colon.
    platform::setTimeZoneOverride("");
    EXPECT_EQ(platform::currentTimeZoneId(), "Europe/Paris");
    {
        n3vtest::ScopedVariable plain("TZ", "Asia/Tokyo");
        EXPECT_EQ(platform::currentTimeZoneId(), "Asia/Tokyo");
    }
    // The machine's own zone differs from one machine to another, so the case can only ask that
    // there is a name.
    n3vtest::ScopedVariable none("TZ", nullptr);
    EXPECT_FALSE(platform::currentTimeZoneId().empty());
}

TEST_F(OverridesTest, ThreadLocaleFollowsTheUserLocaleUnlessSet) {
    EXPECT_EQ(platform::userLocale(), platform::kDefaultUserLocale);
    EXPECT_EQ(platform::threadLocale(), 1033u);
    platform::setUserLocaleOverride(1031);
    EXPECT_EQ(platform::userLocale(), 1031u);
    EXPECT_EQ(platform::threadLocale(), 1031u);
    // The thread's own locale hides the user's without changing it: 2052 for the thread, still
    // 1031 for the user. Clearing the user's leaves 2052 in place, and clearing the thread's lets
    // it follow the user again, now at 1033.
    platform::setThreadLocaleOverride(2052);
    EXPECT_EQ(platform::threadLocale(), 2052u);
    EXPECT_EQ(platform::userLocale(), 1031u);
    platform::setUserLocaleOverride(0);
    EXPECT_EQ(platform::userLocale(), 1033u);
    EXPECT_EQ(platform::threadLocale(), 2052u);
    platform::setThreadLocaleOverride(0);
    EXPECT_EQ(platform::threadLocale(), 1033u);
}

// The neutral locale 0: ICU's own table knows it as the root locale, no language; on Windows ICU
// asks the system, which takes it for the user's default language (English of the United States
// in a new Wine prefix).
#if defined(_WIN32)
constexpr const char* kNeutralLocaleName = "ENU";
#else
constexpr const char* kNeutralLocaleName = "";
#endif

TEST_F(OverridesTest, AbbreviatedLanguageNameOfALocaleOrOfTheUser) {
    struct Case {
        uint32_t lcid;
        const char* expected;
    };
    // The low ten bits of an identifier are the language and the bits above them the region: 1033
    // (0x409) and 2057 (0x809) share language 9 but differ in the third letter. The bare language
    // 9 has two letters, and an unknown identifier gives an empty name.
    const Case cases[] = {
        {1033, "ENU"}, {2057, "ENG"}, {3079, "DEA"},  {9, "EN"},         {2052, "ZHC"},
        {1028, "ZHT"}, {0xFFFF, ""},  {0x1234, ""},   {0, kNeutralLocaleName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::abbreviatedLanguageName(c.lcid), c.expected) << c.lcid;
    // This identifier is resolved at the time of the call, so the same argument gives "ENU" first
    // and "DED" once the user locale is 1031.
    EXPECT_EQ(platform::abbreviatedLanguageName(platform::kUserDefaultLocale), "ENU");
    platform::setUserLocaleOverride(1031);
    EXPECT_EQ(platform::abbreviatedLanguageName(platform::kUserDefaultLocale), "DED");
}

}  // namespace
