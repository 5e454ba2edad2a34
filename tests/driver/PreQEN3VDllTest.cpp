// PreQEN3VDllTest.cpp - the legacy entry-point table on tables of the test's own: binding (twice
// at once too), the start-up sequence with the version judgement, and what each empty slot of
// LoadEx and SetLanguage makes them do.
#include "PreQEN3VDll.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AnsiCodePageScope.h"
#include "FakeLoggingLibrary.h"

namespace {

using MorlibKQ500::SWCharString;

// What the fake entries answer, and the calls they saw.
struct FakeDriver {
    std::vector<std::string> calls;
    // 1.17 is one of the versions judged old, so a test that leaves these defaults sees
    // IsOldVersion answer 1.
    uint16_t major = 1;
    uint16_t minor = 17;
    LegacyStatus versionStatus = kLegacyOk;
    uint16_t indexAnswer = 1;
    LegacyStatus indexStatus = kLegacyOk;
    LegacyStatus initStatus = kLegacyOk;
    std::optional<std::string> language;  // the last code received; nullopt: a null pointer
};

// The entries are plain functions without a context argument, so their answers and their log have
// to be global. Each test that reads the log needs a fresh FakeDriver first, or it sees the calls
// of an earlier one.
FakeDriver g_fake;

LegacyStatus DB_API fakeInitDriver(ErrorTextBuffer) {
    g_fake.calls.push_back("init");
    return g_fake.initStatus;
}

LegacyStatus DB_API fakeGetDriverVersion(uint16_t* major, uint16_t* minor, ErrorTextBuffer) {
    g_fake.calls.push_back("version");
    *major = g_fake.major;
    *minor = g_fake.minor;
    // The numbers are written even when the status is a failure. That lets the failing rows of
    // kVersions show that LoadEx goes by the status: 2.0 with a failure must count as 1.0.
    return g_fake.versionStatus;
}

LegacyStatus DB_API fakeGetIndexSupport(uint16_t* answer, ErrorTextBuffer) {
    g_fake.calls.push_back("index support");
    *answer = g_fake.indexAnswer;
    // As with the version, the answer is written whatever the status, so a zero index support
    // after a failure comes from the table and not from an unset variable.
    return g_fake.indexStatus;
}

LegacyStatus DB_API fakeSetLanguage(const char* language) {
    g_fake.calls.push_back("language");
    // The text is copied, so the checks do not depend on the caller's buffer after the call. A
    // null pointer is kept apart from an empty code.
    g_fake.language = language != nullptr ? std::optional<std::string>(language) : std::nullopt;
    return kLegacyOk;
}

// A bound table of the test's own whose start-up entries are the fakes.
class LegacyTable : public ::testing::Test {
  protected:
    void SetUp() override {
        g_fake = FakeDriver();
        // Binding comes first because it fills the slots of a fresh table with the real entries;
        // fakes stored earlier would be at risk of being overwritten.
        ASSERT_EQ(table_.BindEntryPoints(nullptr, errorText_), kLegacyOk);
        table_.SQLInitDriver = fakeInitDriver;
        table_.SQLGetDriverVersion = fakeGetDriverVersion;
        table_.SQLGetIndexSupport = fakeGetIndexSupport;
        table_.SQLSetLanguage = fakeSetLanguage;
    }

    // The default empty language is not handed on, so the log of a plain loadEx() starts with
    // "version".
    LegacyStatus loadEx(const char16_t* language = u"") {
        return table_.LoadEx(nullptr, errorText_, SWCharString(language));
    }

    PreQEN3VDll table_;
    char16_t errorText_[kErrorTextChars] = {};
};

// The entries the legacy driver leaves empty, whatever it comes to provide.
void expectEmptyEntriesEmpty(const PreQEN3VDll& table) {
    // Checked on a fresh table and again after binding, so a binding that starts to fill one of
    // these slots fails here.
    EXPECT_EQ(table.SQLLogOnSQLServerVer16, nullptr);
    EXPECT_EQ(table.SQLReserved40, nullptr);
    EXPECT_EQ(table.SQLGetTableListEx, nullptr);
    EXPECT_EQ(table.SQLFreeTableListEx, nullptr);
    EXPECT_EQ(table.SQLExecuteQueryEx2, nullptr);
    EXPECT_EQ(table.SQLExecuteQueryLegacy, nullptr);
    EXPECT_EQ(table.SQLReserved74, nullptr);
    EXPECT_EQ(table.SQLDescribeProcedureEx, nullptr);
    EXPECT_EQ(table.SQLGetProcParametersEx, nullptr);
    EXPECT_EQ(table.SQLFreeProcParametersEx, nullptr);
    EXPECT_EQ(table.SQLGetForeignKeys, nullptr);
    EXPECT_EQ(table.SQLFreeForeignKeys, nullptr);
    EXPECT_EQ(table.SQLConvertKeyValue, nullptr);
    EXPECT_EQ(table.SQLGetInfoString, nullptr);
    EXPECT_EQ(table.SQLFreeInfoString, nullptr);
}

TEST(PreQEN3VDll, StartsEmptyAndUnbound) {
    PreQEN3VDll table;
    EXPECT_FALSE(table.IsBound());
    EXPECT_FALSE(table.UseExtendedTableList());
    // Both answers are 0 before a load, so a 1 seen in the other tests was set by LoadEx.
    EXPECT_EQ(table.GetIndexSupport(), 0);
    EXPECT_EQ(table.IsOldVersion(), 0);
    EXPECT_EQ(table.SQLInitDriver, nullptr);
    EXPECT_EQ(table.SQLSetLanguage, nullptr);
    expectEmptyEntriesEmpty(table);
}

TEST(PreQEN3VDll, BindingStoresTheLegacyDriversEntries) {
    PreQEN3VDll table;
    char16_t errorText[kErrorTextChars] = {};
    ASSERT_EQ(table.BindEntryPoints(nullptr, errorText), kLegacyOk);
    EXPECT_TRUE(table.IsBound());
    // The leading :: picks the driver's global function over the table's member of the same name.
    // Just addresses are compared; no entry is called.
    EXPECT_EQ(table.SQLInitDriver, &::SQLInitDriver);
    EXPECT_EQ(table.SQLTerminateDriver, &::SQLTerminateDriver);
    EXPECT_EQ(table.SQLGetDriverVersion, &::SQLGetDriverVersion);
    EXPECT_EQ(table.SQLGetDriverCapability, &::SQLGetDriverCapability);
    EXPECT_EQ(table.SQLGetDriverFlags, &::SQLGetDriverFlags);
    EXPECT_EQ(table.SQLLogOnSQLServerWithExtendableOptions,
              &::SQLLogOnSQLServerWithExtendableOptions);
    EXPECT_EQ(table.SQLLogOnSQLServer, &::SQLLogOnSQLServer);
    EXPECT_EQ(table.SQLLogOffSQLServer, &::SQLLogOffSQLServer);
    EXPECT_EQ(table.SQLGetDatabaseTypes, &::SQLGetDatabaseTypes);
    EXPECT_EQ(table.SQLFreeDatabaseTypes, &::SQLFreeDatabaseTypes);
    EXPECT_EQ(table.SQLExecuteQuery, &::SQLExecuteQuery);
    EXPECT_EQ(table.SQLExecuteQueryEx, &::SQLExecuteQueryEx);
    EXPECT_EQ(table.SQLCancelQuery, &::SQLCancelQuery);
    EXPECT_EQ(table.SQLReadRecord, &::SQLReadRecord);
    EXPECT_EQ(table.SQLReadRecordEx, &::SQLReadRecordEx);
    EXPECT_EQ(table.SQLReadLongValue, &::SQLReadLongValue);
    EXPECT_EQ(table.SQLFreeLongValue, &::SQLFreeLongValue);
    EXPECT_EQ(table.SQLParseExpression, &::SQLParseExpression);
    EXPECT_EQ(table.SQLCloseQuery, &::SQLCloseQuery);
    EXPECT_EQ(table.SQLGetThreadSafety, &::SQLGetThreadSafety);
    EXPECT_EQ(table.SQLReadRecordByKey, &::SQLReadRecordByKey);
    EXPECT_EQ(table.SQLGetParamValues, &::SQLGetParamValues);
    EXPECT_EQ(table.SQLFreeParamValues, &::SQLFreeParamValues);
    EXPECT_EQ(table.SQLGetProcParameters, &::SQLGetProcParameters);
    EXPECT_EQ(table.SQLFreeProcParameters, &::SQLFreeProcParameters);
    EXPECT_EQ(table.SQLGetIndexSupport, &::SQLGetIndexSupport);
    EXPECT_EQ(table.SQLSetLanguage, &::SQLSetLanguage);
    expectEmptyEntriesEmpty(table);
}

TEST(PreQEN3VDll, UnloadClearsTheBoundFlagAndKeepsTheAddresses) {
    PreQEN3VDll table;
    char16_t errorText[kErrorTextChars] = {};
    ASSERT_EQ(table.BindEntryPoints(nullptr, errorText), kLegacyOk);

    // A slot the test fills stands for a bound address: the unload leaves it, and so does the
    // next binding, which writes the same addresses again.
    table.SQLInitDriver = fakeInitDriver;
    EXPECT_EQ(table.Unload(), 0u);
    EXPECT_FALSE(table.IsBound());
    // The slot still holds the fake although the table counts as unbound: IsBound speaks for the
    // flag and not for the contents of the slots.
    EXPECT_EQ(table.SQLInitDriver, fakeInitDriver);

    g_fake = FakeDriver();
    // LoadEx binds an unbound table by itself, which sets the flag again without a call of
    // BindEntryPoints here.
    EXPECT_EQ(table.LoadEx(nullptr, errorText, SWCharString()), kLegacyOk);
    EXPECT_TRUE(table.IsBound());
    // Just the start slot holds a fake. The version and index questions go to the real entries,
    // which write nothing to this log, and the empty language is not handed on.
    EXPECT_EQ(g_fake.calls, std::vector<std::string>{"init"});
}

TEST(PreQEN3VDll, TwoThreadsMayBindAtOnce) {
    PreQEN3VDll table;
    LegacyStatus answers[2] = {1, 1};
    std::vector<std::thread> threads;
    for (LegacyStatus& answer : answers) {
        // The loop variable is a reference to an array element, so each thread writes to its own
        // answer. The error buffer is local to the thread as well, which leaves the table as the
        // one object both work on.
        threads.emplace_back([&table, &answer] {
            char16_t errorText[kErrorTextChars] = {};
            answer = table.BindEntryPoints(nullptr, errorText);
        });
    }
    // Both threads must have ended before the answers and the table are read: the join makes their
    // writes visible here and keeps the captured references valid while they run.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(answers[0], kLegacyOk);
    EXPECT_EQ(answers[1], kLegacyOk);
    EXPECT_TRUE(table.IsBound());
    EXPECT_EQ(table.SQLGetThreadSafety, &::SQLGetThreadSafety);
    expectEmptyEntriesEmpty(table);
}

TEST_F(LegacyTable, LoadExSetsTheLanguageFirstAndAnswersTheStartsStatus) {
    // A status that the other fakes do not give, so a 7 from LoadEx can only be the start's own
    // answer.
    g_fake.initStatus = 7;
    EXPECT_EQ(loadEx(u"ZH_CN"), 7u);
    // The order is part of the check: language before the version question, then index support,
    // and the start last.
    EXPECT_EQ(g_fake.calls,
              (std::vector<std::string>{"language", "version", "index support", "init"}));
    EXPECT_EQ(g_fake.language, "ZH_CN");
    EXPECT_EQ(table_.GetIndexSupport(), 1);
    EXPECT_EQ(table_.IsOldVersion(), 1);  // the legacy driver's 1.17
}

// The last two members are the expected outcome: whether IsOldVersion answers 1, and whether an
// assertion is logged. The judgement is not a numeric threshold: 1.8 and 1.52 are accepted while
// 1.17 and 1.51 are old. A version in neither group, such as 1.53 or 0.8, is reported but not
// called old.
struct VersionCase {
    uint16_t major, minor;
    LegacyStatus versionStatus;
    bool old, reported;
};

// A failing version entry counts as 1.0, whatever it wrote.
const VersionCase kVersions[] = {
    {1, 17, kLegacyOk, true, false},    {1, 0, kLegacyOk, true, false},
    {1, 51, kLegacyOk, true, false},    {1, 8, kLegacyOk, false, false},
    {1, 52, kLegacyOk, false, false},   {1, 53, kLegacyOk, false, true},
    {2, 0, kLegacyOk, false, true},     {0, 8, kLegacyOk, false, true},
    {1, 8, kLegacyFailed, true, false}, {2, 0, kLegacyFailed, true, false},
};

TEST(PreQEN3VDllVersion, OldAcceptedAndUnknownVersions) {
    for (const VersionCase& c : kVersions) {
        // A new library for each row keeps the assertions of one version out of the count of the
        // next. It has to exist before LoadEx, which is where the report is made.
        drivertest::FakeLoggingLibrary library(true, 0);
        g_fake = FakeDriver();
        g_fake.major = c.major;
        g_fake.minor = c.minor;
        g_fake.versionStatus = c.versionStatus;
        // The 14 coming back from LoadEx shows that the start was reached, even for a version that
        // was reported.
        g_fake.initStatus = 14;
        PreQEN3VDll table;
        char16_t errorText[kErrorTextChars] = {};
        table.BindEntryPoints(nullptr, errorText);
        // The fakes go in after the binding, as in the fixture. Index support stays with the real
        // entry, since this test does not look at it.
        table.SQLInitDriver = fakeInitDriver;
        table.SQLGetDriverVersion = fakeGetDriverVersion;

        // The load goes on to the start whatever the version.
        EXPECT_EQ(table.LoadEx(nullptr, errorText, SWCharString()), 14u)
            << c.major << '.' << c.minor;
        EXPECT_EQ(table.IsOldVersion(), c.old ? 1 : 0) << c.major << '.' << c.minor;
        // An ASSERT, because the checks below read element 0 and need it to exist.
        ASSERT_EQ(library.assertions().size(), c.reported ? 1u : 0u) << c.major << '.' << c.minor;
        if (!c.reported) continue;
        EXPECT_EQ(library.assertions()[0].sourceFile, "PreQEDll");
        EXPECT_EQ(library.assertions()[0].line, 88);
        EXPECT_EQ(library.assertions()[0].text, u"FALSE");
    }
}

TEST(PreQEN3VDllVersion, AnUnknownVersionIsNotReportedWhileAssertionsAreOff) {
    drivertest::FakeLoggingLibrary library(false, 31);
    PreQEN3VDll table;
    // Called directly, without binding or loading. The same 2.0 is reported in the table above;
    // here the report is held back, but the version is still judged as not old.
    table.CheckVersion(2, 0);
    EXPECT_TRUE(library.assertions().empty());
    EXPECT_EQ(table.IsOldVersion(), 0);
}

TEST_F(LegacyTable, AnEmptyStartEntryAnswersNotSupported) {
    table_.SQLInitDriver = nullptr;
    EXPECT_EQ(loadEx(), kLegacyNotSupported);
    // The missing start is noticed late: the version and index questions have already been asked
    // when LoadEx gives up.
    EXPECT_EQ(g_fake.calls, (std::vector<std::string>{"version", "index support"}));
}

TEST_F(LegacyTable, AnEmptyVersionEntryMeansOnePointZero) {
    table_.SQLGetDriverVersion = nullptr;
    EXPECT_EQ(loadEx(), kLegacyOk);
    // 1.0 is in the old group of kVersions, hence the 1.
    EXPECT_EQ(table_.IsOldVersion(), 1);
}

TEST_F(LegacyTable, IndexSupportIsZeroWhenItsEntryIsEmptyOrFails) {
    // A good load first leaves a 1 behind. Without it, the zero after the failing load could
    // simply be the starting value.
    ASSERT_EQ(loadEx(), kLegacyOk);
    ASSERT_EQ(table_.GetIndexSupport(), 1);
    g_fake.indexStatus = kLegacyFailed;
    // A failing index question does not fail the load; it just sets the answer to 0.
    EXPECT_EQ(loadEx(), kLegacyOk);
    EXPECT_EQ(table_.GetIndexSupport(), 0);

    g_fake.indexStatus = kLegacyOk;
    // The answer is brought back to 1 before the slot is emptied, so that the second zero is also
    // a change made by the load.
    ASSERT_EQ(loadEx(), kLegacyOk);
    ASSERT_EQ(table_.GetIndexSupport(), 1);
    table_.SQLGetIndexSupport = nullptr;
    EXPECT_EQ(loadEx(), kLegacyOk);
    EXPECT_EQ(table_.GetIndexSupport(), 0);
}

TEST_F(LegacyTable, AnEmptyLanguageEntryIsSkipped) {
    table_.SQLSetLanguage = nullptr;
    table_.SetLanguage(SWCharString(u"DE"));
    EXPECT_EQ(loadEx(u"DE"), kLegacyOk);
    // The log covers both the direct SetLanguage and the one inside LoadEx; neither left a
    // "language" call, and the rest of the sequence went on.
    EXPECT_EQ(g_fake.calls, (std::vector<std::string>{"version", "index support", "init"}));
}

TEST_F(LegacyTable, AnEmptyLanguageCodeIsNotHandedOn) {
    table_.SetLanguage(SWCharString());
    EXPECT_TRUE(g_fake.calls.empty());
}

// The code is UTF-16 and narrow holds the bytes the entry must receive. U+4E2D becomes the two
// bytes D6 D0 in 936, but has no place in 1252 and arrives there as '?'.
struct LanguageCase {
    uint32_t codePage;
    const char16_t* code;
    const char* narrow;
};

// The code in the current code page; what does not convert becomes '?'.
const LanguageCase kLanguages[] = {
    {1252, u"ZH_CN", "ZH_CN"},
    {1252, u"d\u00e9", "d\xe9"},
    {936, u"\u4e2d", "\xd6\xd0"},
    {1252, u"\u4e2d", "?"},
};

TEST_F(LegacyTable, TheLanguageCodeReachesTheEntryInTheCurrentCodePage) {
    for (const LanguageCase& c : kLanguages) {
        AnsiCodePageScope codePage(c.codePage);
        // Cleared for each row, so that a row whose entry is not called compares an empty optional
        // with the text and fails, instead of passing on what an earlier row left.
        g_fake.language.reset();
        table_.SetLanguage(SWCharString(c.code));
        EXPECT_EQ(g_fake.language, c.narrow) << c.codePage << ' ' << c.narrow;
    }
}

}  // namespace
