// LoggerTest.cpp - the driver's connection to the logging library, with the real library copied
// into a common-files folder of each case's own: found and not found, a failed lookup not retried
// at a negative level, the level capped at 31, assertions and traces through each build of the
// library, and nothing reaching it once it is released.
#include "Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbErrors.h"
#include "LogLock.h"
#include "LoggerMachine.h"
#include "LoggerReset.h"
#include "LoggerState.h"

namespace {

using trlogger::LogRecord;
using trloggertest::CommonFiles;
using trloggertest::LoggerMachine;
using trloggertest::LoggerSettings;

constexpr int32_t kKeepLevel = -1;
constexpr int32_t kNoFlags = 0;

const LogRecord kAttached = {"DllMain", "1"};
const LogRecord kDetached = {"DllMain", "0"};
LogRecord initialized(const char* assertions, int32_t level = kKeepLevel) {
    return {"InitializeLogger", assertions, std::to_string(level), "0"};
}

// Every case starts with no library and no failed attempt, and leaves none behind: the library
// released as the last DbTerminate releases it, and one that loaded without its initialiser (or
// a failed attempt) forgotten, as a fresh process would have it.
class LoggerConnection : public ::testing::Test {
  protected:
    void SetUp() override { ForgetLoggingLibrary(); }
    void TearDown() override { ForgetLoggingLibrary(); }

    // A machine with a build of the library and the settings of a case; the logger looked for.
    void start(const LoggerSettings& settings, const char* build = trloggertest::kFullLogger) {
        machine_.install(build);
        machine_.writeHive(settings);
        InitLogger(kKeepLevel, kNoFlags);
    }

    n3vtest::ScratchFolder scratch_;
    LoggerMachine machine_{scratch_};
};

TEST_F(LoggerConnection, FoundItIsInitialisedOnceAndReleasedByTermLogger) {
    for (CommonFiles folder : {CommonFiles::WithSeparator, CommonFiles::WithoutSeparator}) {
        SCOPED_TRACE(folder == CommonFiles::WithSeparator ? "with separator" : "without");
        start(LoggerSettings().withCommonFiles(folder).withLevel(20).withAssertions(1));
        EXPECT_TRUE(IsLoggerAvailable());
        EXPECT_EQ(GetLogLevel(), 20);
        InitLogger(kKeepLevel, kNoFlags);
        EXPECT_EQ(machine_.records(), (std::vector<LogRecord>{kAttached, initialized("1")}));

        TermLogger();
        EXPECT_FALSE(IsLoggerAvailable());
        ASSERT_FALSE(machine_.records().empty());
        EXPECT_EQ(machine_.records().back(), kDetached);
        TermLogger();
        EXPECT_EQ(machine_.records().size(), 3u);

        // The next start loads it again.
        InitLogger(kKeepLevel, kNoFlags);
        EXPECT_TRUE(IsLoggerAvailable());
        EXPECT_EQ(machine_.records().size(), 5u);
        TermLogger();
        std::filesystem::remove(machine_.logFile());
    }
}

struct MissingCase {
    const char* name;
    const char* build;  // null: no library in the folder
    CommonFiles folder;
    const char* hive;  // a hive of the case's own instead
};

// The folders a hive may name that hold no usable library.
std::string productKeyWith(const std::string& commonFilesLine) {
    return std::string("[") + trloggertest::kProductKey + "]\n" + commonFilesLine + "\n";
}

// A folder of `length` characters, its trailing '/' included, inside `base`.
std::string folderOfLength(const std::string& base, size_t length) {
    EXPECT_LT(base.size() + 2, length);
    return base + "/" + std::string(length - base.size() - 2, 'n') + "/";
}

TEST_F(LoggerConnection, NotFoundItFailsSilentlyAndANegativeLevelDoesNotRetry) {
    // A folder value of 255 characters fits its buffer, but the library's path in it does not;
    // the folder holds the library, which a cut path must not reach either.
    const std::string longFolder = folderOfLength(machine_.commonFiles(), 255);
    std::filesystem::create_directories(longFolder);
    std::filesystem::copy_file(trloggertest::kFullLogger,
                               longFolder + n3vtest::libraryFile("trlogger"));
    const std::string hives[] = {
        productKeyWith("\"CommonFiles\"=\"\""),
        productKeyWith("\"CommonFiles\"=dword:00000001"),
        productKeyWith("\"CommonFiles\"=\"" + longFolder + "\""),
        productKeyWith("\"CommonFiles\"=\"" + folderOfLength(machine_.commonFiles(), 260) + "\""),
        productKeyWith("\"Other\"=\"" + machine_.commonFiles() + "/\""),
    };
    const MissingCase cases[] = {
        {"no product key", trloggertest::kFullLogger, CommonFiles::None, nullptr},
        {"no library in the folder", nullptr, CommonFiles::WithSeparator, nullptr},
        {"a library without its initialiser", trloggertest::kLoggerWithoutInit,
         CommonFiles::WithSeparator, nullptr},
        {"an empty folder value", trloggertest::kFullLogger, CommonFiles::None, hives[0].c_str()},
        {"a folder value that is a number", trloggertest::kFullLogger, CommonFiles::None,
         hives[1].c_str()},
        {"a path longer than 259 characters", nullptr, CommonFiles::None, hives[2].c_str()},
        {"a folder value longer than 259 characters", nullptr, CommonFiles::None, hives[3].c_str()},
        {"no CommonFiles value", trloggertest::kFullLogger, CommonFiles::None, hives[4].c_str()},
    };

    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoggerMachine machine(scratch_, c.name);
        if (c.build != nullptr) machine.install(c.build);
        machine.writeHive(
            LoggerSettings().withCommonFiles(c.folder).withLevel(31).withAssertions(1));
        if (c.hive != nullptr) machine.writeHiveText(c.hive);
        InitLogger(kKeepLevel, kNoFlags);
        EXPECT_FALSE(IsLoggerAvailable());
        EXPECT_FALSE(IsLogLevelEnabled(1));
        EXPECT_EQ(GetLogLevel(), 0);
        LogAssert("trdb_n3v", 216, "FALSE");
        LogRuntimeInfo("convert", 866, u"Error", 1);
        // Only a library without its initialiser was loaded; it stays, and nothing reaches it.
        const bool mapped = c.build == trloggertest::kLoggerWithoutInit;
        EXPECT_EQ(machine.records(),
                  mapped ? std::vector<LogRecord>{kAttached} : std::vector<LogRecord>{});
        TermLogger();
        EXPECT_EQ(machine.records().size(), mapped ? 1u : 0u);

        // A machine that has the library now: not looked for again at a negative level, but at
        // a level of 0 or more, which also lets go of the library without its initialiser.
        LoggerMachine fixed(scratch_, std::string(c.name) + " fixed");
        fixed.install(trloggertest::kFullLogger);
        fixed.writeHive(LoggerSettings().withAssertions(1));
        InitLogger(kKeepLevel, kNoFlags);
        EXPECT_FALSE(IsLoggerAvailable());
        EXPECT_TRUE(fixed.records().empty());
        InitLogger(0, kNoFlags);
        EXPECT_TRUE(IsLoggerAvailable());
        EXPECT_EQ(fixed.records(), (std::vector<LogRecord>{kAttached, initialized("1", 0)}));
        if (mapped) {
            ASSERT_FALSE(machine.records().empty());
            EXPECT_EQ(machine.records().back(), kDetached);
        }
        ForgetLoggingLibrary();
    }
}

struct LevelCase {
    uint32_t libraryLevel;
    int32_t effective;
};

TEST_F(LoggerConnection, TheLibrarysLevelIsCappedAt31) {
    const LevelCase cases[] = {{100, 31}, {32, 31}, {31, 31},        {20, 20},
                               {1, 1},    {0, 0},   {0xFFFFFFFF, -1}};
    const int32_t levels[] = {1, 10, 20, 30, 31, 32, 100};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "library level " << static_cast<int32_t>(c.libraryLevel));
        std::filesystem::remove(machine_.logFile());
        start(LoggerSettings().withLevel(c.libraryLevel));
        EXPECT_EQ(GetLogLevel(), c.effective);
        std::vector<std::string> written, expected;
        for (int32_t level : levels) {
            EXPECT_EQ(IsLogLevelEnabled(level), level <= c.effective) << level;
            LogRuntimeInfo("RowsetHandle", 7, u"value", level);
            if (level <= c.effective) expected.push_back(std::to_string(level));
        }
        for (const LogRecord& record : machine_.records("RuntimeInfoToLogfile"))
            written.push_back(record[4]);
        EXPECT_EQ(written, expected);
        TermLogger();
    }
}

TEST_F(LoggerConnection, AssertionsReachTheLibraryOnlyWhenItSwitchedThemOn) {
    start(LoggerSettings().withAssertions(0));
    LogAssertIfEnabled("PreQEDll", 88, "FALSE");
    EXPECT_TRUE(machine_.records("AssertToLogfile").empty());
    TermLogger();

    machine_.writeHive(LoggerSettings().withAssertions(1));
    InitLogger(kKeepLevel, kNoFlags);
    LogAssertIfEnabled("PreQEDll", 88, "FALSE");
    LogAssertIfEnabled("trdb_n3v", 216, "prop != NULL");
    EXPECT_EQ(machine_.records("AssertToLogfile"),
              (std::vector<LogRecord>{{"AssertToLogfile", "PreQEDll", "88", "FALSE"},
                                      {"AssertToLogfile", "trdb_n3v", "216", "prop != NULL"}}));
}

TEST_F(LoggerConnection, ALibraryWithoutItsLevelGetsAssertionsButNoTraces) {
    start(LoggerSettings().withLevel(100).withAssertions(1), trloggertest::kLoggerWithoutLevel);
    EXPECT_TRUE(IsLoggerAvailable());
    EXPECT_EQ(GetLogLevel(), 0);
    for (int32_t level : {1, 10, 20, 30, 31}) {
        EXPECT_FALSE(IsLogLevelEnabled(level)) << level;
        LogRuntimeInfo("convert", 866, u"Error", level);
    }
    LogAssertIfEnabled("PreQEDll", 88, "FALSE");
    EXPECT_EQ(machine_.records(),
              (std::vector<LogRecord>{
                  kAttached, initialized("1"), {"AssertToLogfile", "PreQEDll", "88", "FALSE"}}));
}

TEST_F(LoggerConnection, EachForwarderHandsItsRecordOverWhileItsLevelIsEnabled) {
    start(LoggerSettings().withLevel(20));
    for (int32_t level : {20, 21}) {
        LogRuntimeInfo("ServerHandle", 1, u"Logon user=sa", level);
        LogRuntimeInfoA("ServerHandle", 2, "narrow", level);
        LogRuntimeInfoBinary("RowsetHandle", 3, 0x1234, 0xFFFFFFFF, level);
        LogRuntimeInfoFormat("RowsetHandle", 4, u"%s=%d", level, u"rows", 42);
    }
    const std::vector<LogRecord> expected = {
        kAttached,
        initialized("0"),
        {"RuntimeInfoToLogfile", "ServerHandle", "1", "Logon user=sa", "20"},
        {"RuntimeInfoToLogfileA", "ServerHandle", "2", "narrow", "20"},
        {"RuntimeInfoToLogfileBinary", "RowsetHandle", "3", "0x00001234", "0xffffffff", "20"},
        {"RuntimeInfoToLogfileArglist", "RowsetHandle", "4", "rows=42", "20"},
    };
    EXPECT_EQ(machine_.records(), expected);
}

TEST_F(LoggerConnection, AnErrorRecordIsTracedByTheLibrary) {
    start(LoggerSettings().withLevel(1));
    ErrorInfoEntry* record = nullptr;
    EXPECT_EQ(MakeDbError(15, u"busy", &record, MorlibKQ500::SWCharString()), kDbStillExecuting);
    DbFreeErrorInfo(record);
    EXPECT_EQ(machine_.records("RuntimeInfoToLogfile"),
              (std::vector<LogRecord>{{"RuntimeInfoToLogfile", "convert", "866",
                                       "Error: message=busy, DbError=300", "1"}}));
}

// Each gate would call into the unloaded library, and crash, if it were still open.
TEST_F(LoggerConnection, NothingReachesTheLibraryOnceItIsReleased) {
    start(LoggerSettings().withLevel(100).withAssertions(1));
    TermLogger();
    EXPECT_FALSE(IsLoggerAvailable());
    EXPECT_EQ(GetLogLevel(), 0);
    EXPECT_FALSE(IsLogLevelEnabled(1));
    LogAssert("trdb_n3v", 216, "FALSE");
    LogAssertIfEnabled("trdb_n3v", 216, "FALSE");
    LogRuntimeInfo("convert", 866, u"Error", 1);
    LogRuntimeInfoA("convert", 866, "Error", 1);
    LogRuntimeInfoBinary("convert", 866, 1, 2, 1);
    LogRuntimeInfoFormat("convert", 866, u"%d", 1, 5);
    ErrorInfoEntry* record = nullptr;
    EXPECT_EQ(MakeDbError(1, u"failed", &record, MorlibKQ500::SWCharString()), kDbFailed);
    DbFreeErrorInfo(record);
    EXPECT_EQ(machine_.records(), (std::vector<LogRecord>{kAttached, initialized("1"), kDetached}));
}

}  // namespace
