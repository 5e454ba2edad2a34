// TestingClockTest.cpp - the registry's testing clock switched on for this whole process: the
// offset is read at every call, in seconds, and refused when its milliseconds do not fit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "EnvironmentVariables.h"
#include "morlib/SDateTime.h"
#include "platform/Overrides.h"

using namespace MorlibKQ500;

namespace {

constexpr const char* kTestingKey =
    "[Software\\Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0\\TESTING]\n";
constexpr int64_t kClock = 1718000000000;  // 2024-06-10 06:13:20 UTC

// This process's own local-machine hive (ctest runs the tests of this program side by side).
const std::filesystem::path& hivePath() {
    static const std::filesystem::path path = [] {
        const char* work = std::getenv("N3V_TEST_WORK");
        std::filesystem::path folder =
            work != nullptr && *work != '\0' ? work : std::filesystem::temp_directory_path();
        return folder / ("testing-clock-" + std::to_string(std::random_device()()) + ".reg");
    }();
    return path;
}

void writeTestingValues(const std::string& values) {
    std::ofstream(hivePath(), std::ios::binary | std::ios::trunc) << kTestingKey << values;
}

// Switches the testing clock on before any test: the first reading of the process decides.
class TestingClockEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        writeTestingValues("\"CheckTestingTimeOffset\"=\"1\"\n");
        n3vtest::setVariable("N3V_REGISTRY_MACHINE", hivePath().string().c_str());
        SDateTime::now();
    }
    void TearDown() override { std::filesystem::remove(hivePath()); }
};

[[maybe_unused]] ::testing::Environment* const kTestingClock =
    ::testing::AddGlobalTestEnvironment(new TestingClockEnvironment);

class TestingClockTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::setClockOverride(kClock); }
    void TearDown() override { platform::clearClockOverride(); }

    // How far the current time is from the platform's clock, in milliseconds.
    static int64_t shift() {
        SDateTime clock =
            SDateTime(SDate::fromDayNumber(kEpochDayNumber), STime(0)) + STimeInterval(kClock);
        SDateTime now = SDateTime::now();
        return (int64_t{now.getDate().getDayNumber()} - clock.getDate().getDayNumber()) *
                   kMillisecondsPerDay +
               now.getTime().getMilliseconds() - clock.getTime().getMilliseconds();
    }
};

}  // namespace

TEST_F(TestingClockTest, ShiftsTheClockBySecondsReadAtEveryCall) {
    struct Case {
        const char* value;
        int64_t expected;
    };
    const Case cases[] = {
        {"\"3600\"", 3600000},
        {"\"-86400\"", -86400000},
        {"\"31536000\"", 31536000000},
        {"dword:0000000a", 10000},
        {"\"12.5\"", 12000},  // the number ends at the point
        {"\"\"", 0},
        {"\"soon\"", 0},
        {"\"+5\"", 0},
        {"\"99999999999999999999\"", 0},
    };
    for (const auto& c : cases) {
        writeTestingValues("\"CheckTestingTimeOffset\"=\"1\"\n\"TestingTimeOffset\"=" +
                           std::string(c.value) + "\n");
        EXPECT_EQ(shift(), c.expected) << c.value;
    }
    writeTestingValues("\"CheckTestingTimeOffset\"=\"1\"\n");
    EXPECT_EQ(shift(), 0) << "missing";
}

TEST_F(TestingClockTest, RefusesOffsetsWhoseMillisecondsDoNotFit) {
    struct Case {
        const char* value;
        bool refused;
    };
    const Case cases[] = {
        {"9223372036854775", false}, {"9223372036854776", true},    {"-9223372036854775", false},
        {"-9223372036854776", true}, {"9223372036854775807", true}, {"-9223372036854775808", true},
    };
    for (const auto& c : cases) {
        writeTestingValues("\"TestingTimeOffset\"=\"" + std::string(c.value) + "\"\n");
        EXPECT_EQ(shift() == 0, c.refused) << c.value;
    }
}

TEST_F(TestingClockTest, SwitchIsReadOncePerProcess) {
    writeTestingValues("\"CheckTestingTimeOffset\"=\"0\"\n\"TestingTimeOffset\"=\"60\"\n");
    EXPECT_EQ(shift(), 60000);
    std::filesystem::remove(hivePath());
    EXPECT_EQ(shift(), 0);  // no key: no offset, the switch still on
}
