// LegacyEntryPointsTest.cpp - the legacy driver's frame: its attach and detach routine, the start
// and end of the driver with its language libraries, the fixed answers about itself, its thread
// safety by connection, the database type named in the calling thread's language (per thread,
// with the built-in name when no library has one, and nothing left behind when memory runs out),
// and the language setter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "LanguageFolder.h"
#include "LegacyAttach.h"
#include "ScratchFolder.h"
#include "n3v/ClientContext.h"
#include "n3v/ConnectionRecord.h"
#include "n3v/LanguageModule.h"
#include "n3v/LanguageStore.h"
#include "n3v/LegacyHeap.h"
#include "n3v/LibMain.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/TableHandle.h"
#include "platform/WaitCursor.h"

namespace {

using legacytest::LanguageFolder;

// String 123 of the driver's own module and of the German and Chinese libraries.
const std::u16string kEnglishName = u"Halden Server";  // also the built-in name
const std::u16string kGermanName = u"Halden-Server";
const std::u16string kChineseName = u"Halden 服务器";

// A caller's error buffer, zeroed as the driver interface zeroes it before each entry point.
struct ErrorText {
    char16_t text[kErrorTextChars] = {};

    // None of these entry points writes a message.
    bool untouched() const {
        return std::all_of(std::begin(text), std::end(text), [](char16_t c) { return c == 0; });
    }
};

// The attach routine on its own: what it creates and what its detach releases. No default
// language in win.ini, so that a thread without its own language has the empty one.
class LibMainTest : public ::testing::Test {
  protected:
    void TearDown() override { LibMain(module_, platform::kProcessDetach, nullptr); }

    platform::ModuleHandle module_ = legacytest::programModule();
    n3vtest::ScratchFolder scratch_;
    n3vtest::ScopedVariable hive_{"N3V_REGISTRY_USER", scratch_.write("user.reg", "").c_str()};
};

TEST_F(LibMainTest, AttachKeepsTheModuleAndCreatesTheLockAndTheSlotThatDetachReleases) {
    g_legacyInstance = nullptr;
    ASSERT_EQ(LibMain(module_, platform::kProcessAttach, nullptr), 1);
    EXPECT_EQ(g_legacyInstance, module_);
    ASSERT_NE(g_clientInitLock, nullptr);

    // The slot exists: this thread's language is its own.
    SQLSetLanguage("de");
    EXPECT_STREQ(g_languageStore.GetLanguage().text, "de");

    EXPECT_EQ(LibMain(module_, platform::kProcessDetach, nullptr), 1);
    EXPECT_EQ(g_clientInitLock, nullptr);
    EXPECT_STREQ(g_languageStore.GetLanguage().text, "") << "the caller's entry went with the slot";
}

TEST_F(LibMainTest, ThreadNotificationsAnswerTrueAndThreadDetachReleasesTheCallersEntry) {
    ASSERT_EQ(LibMain(module_, platform::kProcessAttach, nullptr), 1);
    platform::CriticalSection* lock = g_clientInitLock;
    SQLSetLanguage("de");
    for (uint32_t reason : {platform::kThreadAttach, 7u}) {
        EXPECT_EQ(LibMain(module_, reason, nullptr), 1) << reason;
        EXPECT_STREQ(g_languageStore.GetLanguage().text, "de") << reason;
    }
    EXPECT_EQ(LibMain(module_, platform::kThreadDetach, nullptr), 1);
    EXPECT_STREQ(g_languageStore.GetLanguage().text, "");
    EXPECT_EQ(g_clientInitLock, lock) << "a thread's detach leaves the process's lock alone";
}

// The driver attached with a copy of the driver's resources as its module, beside which a test
// puts the language libraries it wants, and no default language in win.ini.
class EntryPointTest : public legacytest::LegacyAttachTest {
  protected:
    void TearDown() override {
        SQLTerminateDriver(error_.text);
        EXPECT_TRUE(error_.untouched());
        FailNextHeapAllocations(0);
        LegacyAttachTest::TearDown();
    }
    platform::ModuleHandle attachModule() override { return folder_.owner(); }

    // Puts the German and Chinese libraries beside the driver and starts it.
    void startWithGermanAndChinese() {
        folder_.add("N4VSTde");
        folder_.add("N4VSTzh");
        ASSERT_EQ(SQLInitDriver(error_.text), kLegacyOk);
    }

    // The database types of the calling thread, each name released again.
    std::u16string databaseTypeName() {
        char16_t* names[10] = {};
        uint16_t count = 0;
        EXPECT_EQ(SQLGetDatabaseTypes(names, 10, &count, narrow_, error_.text), kLegacyOk);
        EXPECT_EQ(count, 1);
        std::u16string name = names[0] != nullptr ? names[0] : u"(none)";
        SQLFreeDatabaseTypes(names, count, error_.text);
        return name;
    }

    n3vtest::ScratchFolder scratch_;
    n3vtest::ScopedVariable hive_{"N3V_REGISTRY_USER", scratch_.write("user.reg", "").c_str()};
    LanguageFolder folder_{scratch_.path() / "driver"};
    ErrorText error_;
    char narrow_[64] = {};
};

TEST_F(EntryPointTest, FixedAnswersAboutTheDriver) {
    uint16_t major = 0, minor = 0;
    EXPECT_EQ(SQLGetDriverVersion(&major, &minor, error_.text), kLegacyOk);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 17);

    uint16_t first = 9, second = 9, third = 9;
    EXPECT_EQ(SQLGetDriverFlags(&first, &second, &third, error_.text), kLegacyOk);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 0);

    uint16_t indexSupport = 0;
    EXPECT_EQ(SQLGetIndexSupport(&indexSupport, error_.text), kLegacyOk);
    EXPECT_EQ(indexSupport, 1);
    EXPECT_TRUE(error_.untouched());
}

TEST_F(EntryPointTest, CapabilityAnswersByCode) {
    struct CapabilityCase {
        uint32_t code;
        uint32_t expected;
    };
    const CapabilityCase cases[] = {
        {0, 3},  {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 1},  {7, 1},
        {8, 1},  {9, 1},  {10, 1}, {11, 2}, {12, 1}, {13, 3}, {14, 1}, {15, 3},
        {16, 3}, {100, 3}, {0xFFFFFFFFu, 3},
    };
    for (const auto& c : cases) {
        uint32_t answer = 0;
        EXPECT_EQ(SQLGetDriverCapability(nullptr, nullptr, c.code, &answer, error_.text), kLegacyOk)
            << c.code;
        EXPECT_EQ(answer, c.expected) << "code " << c.code;
    }
    EXPECT_TRUE(error_.untouched());
}

TEST_F(EntryPointTest, ThreadSafetyIsTheConnectionsWordElseTheTableHandlesConnectionsElseOne) {
    ConnectionRecord fresh(nullptr);
    ConnectionRecord unsafe(nullptr);
    unsafe.SetThreadSafety(0);
    ConnectionRecord other(nullptr);
    other.SetThreadSafety(2);
    TableHandle onUnsafe;
    onUnsafe.connection = &unsafe;
    TableHandle withoutConnection;

    struct SafetyCase {
        const char* name;
        ConnectionRecord* connection;
        TableHandle* table;
        uint16_t expected;
    };
    const SafetyCase cases[] = {
        {"neither", nullptr, nullptr, 1},
        {"a new connection", &fresh, nullptr, 1},
        {"a connection", &unsafe, nullptr, 0},
        {"a table handle's connection", nullptr, &onUnsafe, 0},
        {"a table handle without a connection", nullptr, &withoutConnection, 1},
        {"the connection before the table handle's", &other, &onUnsafe, 2},
    };
    for (const auto& c : cases) {
        uint16_t answer = 9;
        EXPECT_EQ(SQLGetThreadSafety(c.connection, c.table, &answer, error_.text), kLegacyOk)
            << c.name;
        EXPECT_EQ(answer, c.expected) << c.name;
    }
    EXPECT_TRUE(error_.untouched());
}

TEST_F(EntryPointTest, InitOpensTheLanguageLibrariesBesideTheDriverAndTerminateClosesThem) {
    folder_.add("N4VSTde");
    SQLSetLanguage("de");
    EXPECT_EQ(CurrentLanguageModule(), nullptr) << "closed before the first SQLInitDriver";

    EXPECT_EQ(SQLInitDriver(error_.text), kLegacyOk);
    EXPECT_EQ(platform::moduleFileName(CurrentLanguageModule()), folder_.path(n3vtest::libraryFile("N4VSTde")));
    EXPECT_EQ(databaseTypeName(), kGermanName);

    EXPECT_EQ(SQLTerminateDriver(error_.text), kLegacyOk);
    EXPECT_EQ(CurrentLanguageModule(), nullptr);
    EXPECT_EQ(databaseTypeName(), kEnglishName) << "the built-in name without a library";

    EXPECT_EQ(SQLInitDriver(error_.text), kLegacyOk);
    EXPECT_EQ(databaseTypeName(), kGermanName) << "a new SQLInitDriver opens it again";
    EXPECT_TRUE(error_.untouched());
}

TEST_F(EntryPointTest, TheDatabaseTypeIsNamedInTheCallersLanguage) {
    startWithGermanAndChinese();
    struct NameCase {
        const char* language;
        std::u16string expected;
    };
    const NameCase cases[] = {
        {"de", kGermanName},
        {"ZH_CN", kChineseName},
        {"fr", kEnglishName},  // no library: the driver's own module
        {"", kEnglishName},    // no default language in win.ini
        {"de", kGermanName},
        {"zh_cnx", kGermanName},  // six characters: ignored, the thread keeps German
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SQLSetLanguage(c.language), kLegacyOk);
        EXPECT_EQ(databaseTypeName(), c.expected) << "language '" << c.language << "'";
    }
    EXPECT_STREQ(g_languageStore.GetLanguage().text, "de");
    EXPECT_TRUE(error_.untouched());
}

TEST_F(EntryPointTest, DatabaseTypesWriteOneNameWhateverTheMaximumAndFreeClearsIt) {
    ASSERT_EQ(SQLInitDriver(error_.text), kLegacyOk);
    char16_t* names[2] = {};
    uint16_t count = 0;
    EXPECT_EQ(SQLGetDatabaseTypes(names, 0, &count, nullptr, error_.text), kLegacyOk);
    EXPECT_EQ(count, 1);
    ASSERT_NE(names[0], nullptr);
    EXPECT_EQ(std::u16string(names[0]), kEnglishName);
    EXPECT_EQ(names[1], nullptr);

    // A count of 0 frees nothing; the name's count frees it and clears its place.
    char16_t* kept = names[0];
    EXPECT_EQ(SQLFreeDatabaseTypes(names, 0, error_.text), kLegacyOk);
    EXPECT_EQ(names[0], kept);
    EXPECT_EQ(SQLFreeDatabaseTypes(names, count, error_.text), kLegacyOk);
    EXPECT_EQ(names[0], nullptr);
    EXPECT_EQ(SQLFreeDatabaseTypes(nullptr, 3, error_.text), kLegacyOk);
    EXPECT_TRUE(error_.untouched());
}

TEST_F(EntryPointTest, DatabaseTypesShowTheWaitCursorAndRestoreItAlsoWhenMemoryRunsOut) {
    ASSERT_EQ(SQLInitDriver(error_.text), kLegacyOk);
    struct MemoryCase {
        const char* name;
        uint32_t failingAllocations;
        LegacyStatus status;
        uint16_t count;
    };
    const MemoryCase cases[] = {
        {"the name block is allocated", 0, kLegacyOk, 1},
        {"the name block cannot be allocated", 1, kLegacyOutOfMemory, 0},
    };
    for (const auto& c : cases) {
        const uint64_t shownBefore = platform::waitCursorShowCount();
        char16_t* names[10] = {};
        uint16_t count = 7;
        FailNextHeapAllocations(c.failingAllocations);
        EXPECT_EQ(SQLGetDatabaseTypes(names, 10, &count, narrow_, error_.text), c.status) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(names[0] != nullptr, c.count == 1) << c.name;
        EXPECT_EQ(platform::waitCursorShowCount(), shownBefore + 1) << c.name;
        EXPECT_EQ(platform::waitCursorDepth(), 0) << c.name << ": the cursor is restored";
        SQLFreeDatabaseTypes(names, count, error_.text);
    }
    EXPECT_TRUE(error_.untouched());
}

TEST_F(EntryPointTest, ThreadsNameTheDatabaseTypeInTheirOwnLanguagesAtOnce) {
    startWithGermanAndChinese();
    struct Worker {
        const char* language;
        std::u16string expected;
        int wrongNames = 0;
    };
    std::vector<Worker> workers = {{"de", kGermanName}, {"zh_cn", kChineseName}};
    constexpr int kRounds = 300;
    std::vector<std::thread> threads;
    for (Worker& worker : workers) {
        threads.emplace_back([this, &worker] {
            ErrorText error;
            SQLSetLanguage(worker.language);
            for (int round = 0; round < kRounds; ++round) {
                char16_t* names[10] = {};
                uint16_t count = 0;
                SQLGetDatabaseTypes(names, 10, &count, nullptr, error.text);
                if (count != 1 || worker.expected != names[0]) ++worker.wrongNames;
                SQLFreeDatabaseTypes(names, count, error.text);
            }
            if (!error.untouched()) ++worker.wrongNames;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const Worker& worker : workers) EXPECT_EQ(worker.wrongNames, 0) << worker.language;
    EXPECT_EQ(databaseTypeName(), kEnglishName) << "this thread set no language";
}

}  // namespace
