// LoggingTest.cpp - the logging library as a host's calls meet it: loaded and initialised by the
// first DbInitialize from the folder the machine's hive names, released by the last DbTerminate
// and loaded again by the next start; a lookup that failed is not repeated by a later start.
#include <gtest/gtest.h>

#include <vector>

#include "DriverSession.h"
#include "LoggerMachine.h"

namespace {

using trlogger::LogRecord;
using trloggertest::CommonFiles;
using trloggertest::LoggerMachine;
using trloggertest::LoggerSettings;

using Logging = e2e::DriverSession;

constexpr const char16_t* kLocale = u"DE";

const LogRecord kAttached = {"DllMain", "1"};
const LogRecord kDetached = {"DllMain", "0"};
const LogRecord kInitialized = {"InitializeLogger", "1", "-1", "0"};

TEST_F(Logging, TheFirstInitializeLoadsTheLibraryAndTheLastTerminateReleasesIt) {
    n3vtest::ScratchFolder scratch;
    LoggerMachine machine(scratch);
    machine.install(trloggertest::kFullLogger);
    // A folder of this platform, written without its trailing separator.
    machine.writeHive(LoggerSettings()
                          .withCommonFiles(CommonFiles::WithoutSeparator)
                          .withLevel(31)
                          .withAssertions(1));
    InitializeInfo info{sizeof(InitializeInfo), 0, 0};
    ErrorInfoEntry* error = nullptr;

    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_EQ(machine.records(), (std::vector<LogRecord>{kAttached, kInitialized}));
    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    EXPECT_EQ(machine.records().size(), 2u);

    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    ASSERT_FALSE(machine.records().empty());
    EXPECT_EQ(machine.records().back(), kDetached);

    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    EXPECT_EQ(machine.records(), (std::vector<LogRecord>{kAttached, kInitialized, kDetached,
                                                         kAttached, kInitialized, kDetached}));
    EXPECT_EQ(error, nullptr);
}

// A machine whose lookup fails for a case: the first start and its end, then the library put
// where the hive now says and a second start, which does not look for it again.
class FailedLookup : public e2e::DriverSession {
  protected:
    void startTwice(const char* build, CommonFiles folder, const std::vector<LogRecord>& written) {
        InitializeInfo info{sizeof(InitializeInfo), 0, 0};
        ErrorInfoEntry* error = nullptr;
        LoggerMachine machine(scratch_, "first");
        machine.install(build);
        machine.writeHive(LoggerSettings().withCommonFiles(folder).withAssertions(1));
        ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
        EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
        EXPECT_EQ(machine.records(), written);

        LoggerMachine fixed(scratch_, "fixed");
        fixed.install(trloggertest::kFullLogger);
        fixed.writeHive(LoggerSettings().withAssertions(1));
        ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
        EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
        EXPECT_TRUE(fixed.records().empty());
        EXPECT_EQ(machine.records(), written);
        EXPECT_EQ(error, nullptr);
    }

    n3vtest::ScratchFolder scratch_;
};

TEST_F(FailedLookup, NoCommonFilesValue) {
    startTwice(trloggertest::kFullLogger, CommonFiles::None, {});
}

// Such a library stays mapped, and nothing reaches it.
TEST_F(FailedLookup, ALibraryWithoutItsInitialiser) {
    startTwice(trloggertest::kLoggerWithoutInit, CommonFiles::WithSeparator, {kAttached});
}

}  // namespace
