// LoggerLibraryTest.cpp - the logging library loaded as the driver loads it: its settings from its
// own registry key, every entry point's record read back from the log file, texts in UTF-8 with
// their separators escaped, records of threads writing at once, and what each build exports.
#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AnsiCodePageScope.h"
#include "LoggerMachine.h"
#include "platform/Module.h"
#include "trlogger/LoggerEntryPoints.h"

namespace {

using trlogger::LogRecord;
using trloggertest::LoggerMachine;
using trloggertest::LoggerSettings;

// The deleter has no state, so a Library is no bigger than the handle. unique_ptr calls it only
// for a handle that is not null, so a load that failed frees nothing.
struct ModuleCloser {
    void operator()(void* module) const { platform::freeLibrary(module); }
};
using Library = std::unique_ptr<void, ModuleCloser>;

// The library of a machine's common-files folder and its entry points.
class LoggerLibrary {
    Library module_;  // first, so that the entry points below are bound from it

  public:
    explicit LoggerLibrary(const LoggerMachine& machine)
        : module_(platform::loadLibrary(machine.libraryName().c_str())) {
        // A constructor cannot use the ASSERT macros, which return from their function, so a
        // failed load is recorded with the loader's reason and the case goes on.
        EXPECT_NE(module_, nullptr) << platform::lastLoadError();
    }

    // The unnamed first argument only lets the compiler deduce the function's type; its value is
    // not used. The pointer answered comes from the loaded module, and the builds test counts on
    // null for a name the module does not export.
    template <typename Function>
    Function* entry(Function*, const char* name) const {
        return reinterpret_cast<Function*>(platform::bindSymbol(module_.get(), name));
    }

    // Each pointer takes its type from the declaration in LoggerEntryPoints.h, so a changed
    // signature there reaches every call below. The exported name is a plain string the compiler
    // cannot check: a renamed entry point must be changed in both places.
    decltype(&InitializeLogger) initialize = entry(&InitializeLogger, "InitializeLogger");
    decltype(&AssertToLogfile) assertion = entry(&AssertToLogfile, "AssertToLogfile");
    decltype(&RuntimeInfoToLogfile) trace = entry(&RuntimeInfoToLogfile, "RuntimeInfoToLogfile");
    decltype(&RuntimeInfoToLogfileA) traceNarrow =
        entry(&RuntimeInfoToLogfileA, "RuntimeInfoToLogfileA");
    decltype(&RuntimeInfoToLogfileBinary) traceBinary =
        entry(&RuntimeInfoToLogfileBinary, "RuntimeInfoToLogfileBinary");
    decltype(&RuntimeInfoToLogfileArglist) traceArglist =
        entry(&RuntimeInfoToLogfileArglist, "RuntimeInfoToLogfileArglist");
    decltype(&GetLoggingLevel) getLevel = entry(&GetLoggingLevel, "GetLoggingLevel");
    decltype(&SetLoggingLevel) setLevel = entry(&SetLoggingLevel, "SetLoggingLevel");

    // The argument-list entry with this function's own variable arguments.
    void traceFormatted(const char* file, int32_t line, int32_t level, const char16_t* format,
                        ...) const {
        va_list args;
        va_start(args, format);
        // The entry point takes the format before the level, while this function takes the level
        // first, because a variadic function needs its last named parameter to be the format.
        traceArglist(file, line, format, level, args);
        va_end(args);
    }
};

// A machine with the full library installed and the settings of a case.
class LoggerLibraryTest : public ::testing::Test {
  protected:
    // The order matters: the constructor of LoggerLibrary loads the module, and its entry routine
    // writes a record at once, so the library file and the hive that names the log file must be
    // there first.
    void install(const LoggerSettings& settings, const char* build = trloggertest::kFullLogger) {
        machine_.install(build);
        machine_.writeHive(settings);
        library_ = std::make_unique<LoggerLibrary>(machine_);
    }

    // The records written since the library's attach record.
    std::vector<LogRecord> sinceLoad() const {
        // Reads the whole log and drops its first record after checking that it is the attach
        // record. The expectations do not stop the function, as it answers a value, so the early
        // return is what keeps records[0] from being read in an empty list.
        std::vector<LogRecord> records = machine_.records();
        EXPECT_FALSE(records.empty());
        if (records.empty()) return records;
        EXPECT_EQ(records[0], (LogRecord{"DllMain", "1"}));
        records.erase(records.begin());
        return records;
    }

    // Declaration order carries the lifetimes: the machine is built on the folder, and the
    // library, declared last, is destroyed first. Its unload writes one more record, for which the
    // folder must still exist.
    n3vtest::ScratchFolder scratch_;
    LoggerMachine machine_{scratch_};
    std::unique_ptr<LoggerLibrary> library_;
};

// One hive and one call of InitializeLogger: the two values stored, the level passed in, then the
// switch and the level expected back.
struct InitializeCase {
    std::optional<uint32_t> levelValue, assertionsValue;
    int32_t levelAsked;
    uint8_t switchAnswered;
    int32_t levelInEffect;
};

TEST_F(LoggerLibraryTest, InitializeAnswersTheSwitchAndTheLevelOfTheHive) {
    // A level asked of 0 or more wins over the hive: 7 and 0 both replace 25. A negative one
    // leaves the hive's value in effect, so in the last row -5 is not used and 0xFFFFFFFF, read as
    // a signed number, gives -1. A stored switch of 7 is answered as 1.
    const InitializeCase cases[] = {
        {25, 1, -1, 1, 25},         {25, 0, -1, 0, 25},
        {100, 7, -1, 1, 100},       {std::nullopt, std::nullopt, -1, 0, 0},
        {25, 1, 7, 1, 7},           {25, 1, 0, 1, 0},
        {0xFFFFFFFF, 1, -5, 1, -1},
    };
    // Loaded once for all rows; each pass rewrites the hive under the loaded library, so a row
    // passes only if InitializeLogger reads the settings anew.
    install(LoggerSettings{});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level value " << c.levelValue.value_or(0) << ", asked " << c.levelAsked);
        machine_.writeHive(
            LoggerSettings().withLevel(c.levelValue).withAssertions(c.assertionsValue));
        // Neither 0 nor 1, so a call that leaves the byte untouched fails in every row.
        uint8_t assertions = 0xAA;
        library_->initialize(&assertions, c.levelAsked, 3);
        EXPECT_EQ(assertions, c.switchAnswered);
        EXPECT_EQ(library_->getLevel(), c.levelInEffect);
        // The record holds the level asked, not the one in effect: the first row gives "1", "-1",
        // "3" though the level becomes 25. It is still the last record after getLevel, which
        // therefore must write none.
        const LogRecord expected = {"InitializeLogger", std::to_string(c.switchAnswered),
                                    std::to_string(c.levelAsked), "3"};
        EXPECT_EQ(machine_.records().back(), expected);
    }
}

TEST_F(LoggerLibraryTest, SettingsAreReadAtTheFirstCallAndAgainOnlyByInitialize) {
    install(LoggerSettings().withLevel(12));
    EXPECT_EQ(library_->getLevel(), 12);
    machine_.writeHive(LoggerSettings().withLevel(20));
    EXPECT_EQ(library_->getLevel(), 12);
    // A null switch pointer is allowed when the caller wants only the level, and -1 lets the
    // hive's new 20 take effect.
    library_->initialize(nullptr, -1, 0);
    EXPECT_EQ(library_->getLevel(), 20);
    library_->setLevel(3);
    EXPECT_EQ(library_->getLevel(), 3);
}

TEST_F(LoggerLibraryTest, EveryEntryWritesItsNameAndItsArgumentsInOrder) {
    install(LoggerSettings().withLevel(5).withAssertions(1));
    library_->assertion("PreQEDll", 321, "prop != NULL");
    library_->trace("ServerHandle", 40, u"Logon user=sa", 10);
    library_->traceNarrow("convert", 866, "Error: message=none", 1);
    // The two binary values are written as eight lower-case hexadecimal digits, so 16 becomes
    // 0x00000010; the line and the level stay decimal.
    library_->traceBinary("RowsetHandle", 7, 0xDEADBEEF, 16, 30);
    // In this wide format %s takes UTF-16 text and %hs takes narrow text; swapping the two
    // arguments would make the formatter read the wrong character size.
    library_->traceFormatted("trdb_n3v", 99, 20, u"%s has %d rows (%hs)", u"Orders", 42, "cached");
    library_->setLevel(31);
    EXPECT_EQ(library_->getLevel(), 31);

    const std::vector<LogRecord> expected = {
        {"AssertToLogfile", "PreQEDll", "321", "prop != NULL"},
        {"RuntimeInfoToLogfile", "ServerHandle", "40", "Logon user=sa", "10"},
        {"RuntimeInfoToLogfileA", "convert", "866", "Error: message=none", "1"},
        {"RuntimeInfoToLogfileBinary", "RowsetHandle", "7", "0xdeadbeef", "0x00000010", "30"},
        {"RuntimeInfoToLogfileArglist", "trdb_n3v", "99", "Orders has 42 rows (cached)", "20"},
        {"SetLoggingLevel", "31"},
    };
    EXPECT_EQ(sinceLoad(), expected);
}

// The library writes what it is handed; holding back records above the level is the caller's.
TEST_F(LoggerLibraryTest, RecordsOfEveryLevelAreWritten) {
    install(LoggerSettings().withLevel(0));
    for (int32_t level : {-1, 0, 1, 31, 32, 1000}) library_->trace("convert", 1, u"x", level);
    std::vector<std::string> levels;
    // Field 4 is the level, after the entry's name, the file, the line and the text.
    for (const auto& record : machine_.records("RuntimeInfoToLogfile")) levels.push_back(record[4]);
    EXPECT_EQ(levels, (std::vector<std::string>{"-1", "0", "1", "31", "32", "1000"}));
}

// The same text in both widths; the wide and the narrow entry must each give `written` when the
// log is read back.
struct TextCase {
    const char* name;
    std::u16string wide;
    std::string narrow;  // in code page 1252
    std::string written;
};

TEST_F(LoggerLibraryTest, TextsAreWrittenAsUtf8AndReadBackWhole) {
    // The path case holds a backslash followed by n and by t. If backslashes themselves were not
    // escaped, reading back would turn those pairs into a line feed and a tab.
    const TextCase cases[] = {
        {"separators", u"a\tb\nc\rd\\e", "a\tb\nc\rd\\e", "a\tb\nc\rd\\e"},
        {"accents", u"caf\u00e9", "caf\xe9", "caf\xc3\xa9"},
        {"backslash before a letter", u"C:\\new\\table", "C:\\new\\table", "C:\\new\\table"},
        {"empty", u"", "", ""},
    };
    // Needed for the accents case: the single byte 0xE9 is é in code page 1252, which becomes the
    // two bytes C3 A9 in UTF-8.
    AnsiCodePageScope ansi(1252);
    install(LoggerSettings());
    for (const auto& c : cases) {
        library_->trace("convert", 1, c.wide.c_str(), 1);
        library_->traceNarrow("convert", 1, c.narrow.c_str(), 1);
    }
    // Wide only, since code page 1252 has neither character. The second is a surrogate pair in
    // UTF-16 and must come out as one sequence of four bytes, not as two of three.
    library_->trace("convert", 1, u"\u4e2d\U0001F600", 1);
    std::vector<LogRecord> records = sinceLoad();
    // Four cases written twice and one wide text make 9 records. The check is fatal because the
    // loop indexes by position: case i lies at 2i (wide) and 2i + 1 (narrow).
    ASSERT_EQ(records.size(), std::size(cases) * 2 + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(records[2 * i][3], cases[i].written) << cases[i].name;
        EXPECT_EQ(records[2 * i + 1][3], cases[i].written) << cases[i].name << " (narrow)";
    }
    EXPECT_EQ(records.back()[3], "\xe4\xb8\xad\xf0\x9f\x98\x80");
}

TEST_F(LoggerLibraryTest, NullTextsAndALongFormattedTextHaveADefinedRecord) {
    install(LoggerSettings());
    library_->assertion(nullptr, 1, nullptr);
    library_->trace(nullptr, 2, nullptr, 1);
    library_->traceNarrow("convert", 3, nullptr, 1);
    // A null format gives an empty text, unlike a null text, which is written as "(null)".
    library_->traceFormatted("convert", 4, 1, nullptr);
    const std::u16string longText(5000, u'x');
    // Formatted text is cut, not refused: of 5000 characters the first 4095 are kept, and the
    // level still follows them.
    library_->traceFormatted("convert", 5, 1, u"%s", longText.c_str());
    const std::vector<LogRecord> expected = {
        {"AssertToLogfile", "(null)", "1", "(null)"},
        {"RuntimeInfoToLogfile", "(null)", "2", "(null)", "1"},
        {"RuntimeInfoToLogfileA", "convert", "3", "(null)", "1"},
        {"RuntimeInfoToLogfileArglist", "convert", "4", "", "1"},
        {"RuntimeInfoToLogfileArglist", "convert", "5", std::string(4095, 'x'), "1"},
    };
    EXPECT_EQ(sinceLoad(), expected);
}

TEST_F(LoggerLibraryTest, WithoutItsKeyOrALogFileRecordsGoNowhere) {
    install(LoggerSettings().withoutLogFile());
    library_->assertion("convert", 1, "FALSE");
    library_->trace("convert", 1, u"text", 1);
    EXPECT_FALSE(std::filesystem::exists(machine_.logFile()));

    // A hive without the library's key: level 0, assertions off.
    machine_.writeHiveText("");
    // Starts at 1 so that the 0 expected below can only come from the call.
    uint8_t assertions = 1;
    library_->initialize(&assertions, -1, 0);
    EXPECT_EQ(assertions, 0);
    EXPECT_EQ(library_->getLevel(), 0);
    EXPECT_FALSE(std::filesystem::exists(machine_.logFile()));

    // A log file in a folder that does not exist.
    machine_.writeHiveText(std::string("[") + trlogger::kSettingsKey + "]\n\"LogFile\"=\"" +
                           machine_.folder().string() + "/missing/trace.log\"\n");
    // The new hive counts only from this call on. The library must neither fail nor create the
    // missing folder on its own.
    library_->initialize(nullptr, -1, 0);
    library_->trace("convert", 1, u"text", 1);
    EXPECT_FALSE(std::filesystem::exists(machine_.folder() / "missing"));
}

TEST_F(LoggerLibraryTest, AnExpandableLogFileNamesItsFolderThroughTheEnvironment) {
    install(LoggerSettings());
    // Set before InitializeLogger reads the value that refers to it, and kept until the test ends,
    // so that the records that follow still find the folder.
    n3vtest::ScopedVariable folder("TRLOGGER_TEST_FOLDER", machine_.folder().string().c_str());
    machine_.writeHiveText(std::string("[") + trlogger::kSettingsKey +
                           "]\n\"LogFile\"=expand:\"%TRLOGGER_TEST_FOLDER%/expanded.log\"\n");
    library_->initialize(nullptr, -1, 0);
    library_->assertion("convert", 1, "FALSE");
    const std::string expanded = (machine_.folder() / "expanded.log").string();
    // The first of the two is InitializeLogger's own record: the call changes to the new log file
    // before it writes. The attach record went to the earlier file.
    ASSERT_EQ(trlogger::readLogFile(expanded).size(), 2u);
    EXPECT_EQ(trlogger::readLogFile(expanded)[1][0], "AssertToLogfile");
}

TEST_F(LoggerLibraryTest, RecordsOfThreadsWritingAtOnceStayWhole) {
    constexpr int kThreads = 8;
    constexpr int kRecordsEach = 200;
    install(LoggerSettings());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The number t is captured by value, as the loop changes it while threads run. It picks
        // both the letter and the level: thread 3 writes a hundred times "d" at level 3.
        threads.emplace_back([this, t] {
            const std::u16string text(100, static_cast<char16_t>(u'a' + t));
            for (int i = 0; i < kRecordsEach; ++i)
                library_->trace("RowsetHandle", i, text.c_str(), t);
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<LogRecord> records = sinceLoad();
    // 8 threads of 200 records make 1600, so a lost or split record shows here. The order between
    // threads is left open.
    ASSERT_EQ(records.size(), static_cast<size_t>(kThreads * kRecordsEach));
    for (const auto& record : records) {
        ASSERT_EQ(record.size(), 5u);
        // The level tells which thread wrote the record, and so which letter must fill its text; a
        // mix of two records would break the match.
        const int thread = std::stoi(record[4]);
        EXPECT_EQ(record[3], std::string(100, static_cast<char>('a' + thread)));
    }
}

struct BuildCase {
    const char* build;
    bool hasInitialize, hasLevel;
};

TEST(LoggerLibraryBuilds, EachBuildExportsItsEntryPoints) {
    const BuildCase cases[] = {
        {trloggertest::kFullLogger, true, true},
        {trloggertest::kLoggerWithoutInit, false, true},
        {trloggertest::kLoggerWithoutLevel, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        // With N3V_TEST_WORK set, the path depends only on the test's name, so each pass empties
        // and reuses one folder. The library, declared last, is unloaded before the next pass does
        // so.
        n3vtest::ScratchFolder scratch;
        LoggerMachine machine(scratch);
        machine.install(c.build);
        LoggerLibrary library(machine);
        EXPECT_EQ(library.initialize != nullptr, c.hasInitialize);
        EXPECT_EQ(library.getLevel != nullptr, c.hasLevel);
        // The pointers have different types, so they are cast to void* to be checked in one list.
        for (void* common :
             {reinterpret_cast<void*>(library.assertion), reinterpret_cast<void*>(library.trace),
              reinterpret_cast<void*>(library.traceNarrow),
              reinterpret_cast<void*>(library.traceBinary),
              reinterpret_cast<void*>(library.traceArglist),
              reinterpret_cast<void*>(library.setLevel)})
            EXPECT_NE(common, nullptr);
        // Without an initialiser the settings are read at the first call, the entry routine's.
        library.assertion("convert", 1, "FALSE");
        const std::vector<LogRecord> expected = {{"DllMain", "1"},
                                                 {"AssertToLogfile", "convert", "1", "FALSE"}};
        EXPECT_EQ(machine.records(), expected);
    }
}

TEST(LoggerLibraryBuilds, TheEntryRoutineRecordsTheLoadAndTheUnload) {
    n3vtest::ScratchFolder scratch;
    LoggerMachine machine(scratch);
    machine.install(trloggertest::kFullLogger);
    {
        // The inner scope unloads the library while the machine lives on, so that the detach
        // record, "DllMain" with "0", can be read afterwards.
        LoggerLibrary library(machine);
        EXPECT_EQ(machine.records(), (std::vector<LogRecord>{{"DllMain", "1"}}));
    }
    EXPECT_EQ(machine.records(), (std::vector<LogRecord>{{"DllMain", "1"}, {"DllMain", "0"}}));
}

}  // namespace
