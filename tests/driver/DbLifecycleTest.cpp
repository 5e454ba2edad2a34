// DbLifecycleTest.cpp - DbInitialize, DbTerminate and IsThreadSafe on the process's own table:
// the count and the mode, what the first call starts and the last tears down, an unpaired
// DbTerminate, and the empty or failing legacy entries these exports call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurrentCodePage.h"
#include "DbInterface.h"
#include "DriverState.h"
#include "HostMemory.h"
#include "LocaleCodePages.h"
#include "LocaleStateScope.h"
#include "PreQEN3VDll.h"
#include "SlotOverride.h"
#include "morlib/BoundedCopy.h"

namespace {

struct FakeLifecycle {
    int starts = 0;
    int terminations = 0;
    LegacyStatus startStatus = kLegacyOk;
    LegacyStatus terminateStatus = kLegacyOk;
    const char16_t* message = u"";
    uint16_t threadSafety = 1;
    std::vector<std::string> languages;
};

FakeLifecycle g_fake;

LegacyStatus DB_API fakeInitDriver(ErrorTextBuffer error) {
    ++g_fake.starts;
    MorlibKQ500::copyWideBounded(error, kErrorTextChars, g_fake.message);
    return g_fake.startStatus;
}

LegacyStatus DB_API fakeTerminateDriver(ErrorTextBuffer error) {
    ++g_fake.terminations;
    MorlibKQ500::copyWideBounded(error, kErrorTextChars, g_fake.message);
    return g_fake.terminateStatus;
}

LegacyStatus DB_API fakeGetThreadSafety(ConnectionRecord*, TableHandle*, uint16_t* answer,
                                        ErrorTextBuffer) {
    *answer = g_fake.threadSafety;
    return kLegacyOk;
}

LegacyStatus DB_API fakeSetLanguage(const char* language) {
    g_fake.languages.push_back(language != nullptr ? language : "(null)");
    return kLegacyOk;
}

// The process's table, bound, with fakes in the entries these exports call; every test leaves the
// driver as it found it, with no DbInitialize outstanding.
class DriverLifecycle : public ::testing::Test {
  protected:
    static PreQEN3VDll& table() {
        char16_t errorText[kErrorTextChars] = {};
        g_preQEN3VDll.BindEntryPoints(g_moduleHandle, errorText);
        return g_preQEN3VDll;
    }

    void SetUp() override {
        g_fake = FakeLifecycle();
        ASSERT_EQ(g_initCount, 0);
    }
    void TearDown() override {
        EXPECT_EQ(g_initCount, 0);
        EXPECT_EQ(g_messageResources, nullptr);
        hostmemory::test::allowAllAllocations();
    }

    SlotOverride<SQLInitDriverSlot> init_{table().SQLInitDriver, fakeInitDriver};
    SlotOverride<SQLTerminateDriverSlot> terminate_{table().SQLTerminateDriver,
                                                    fakeTerminateDriver};
    SlotOverride<SQLGetThreadSafetySlot> threadSafety_{table().SQLGetThreadSafety,
                                                       fakeGetThreadSafety};
    SlotOverride<SQLSetLanguageSlot> language_{table().SQLSetLanguage, fakeSetLanguage};
    InitializeInfo interactive_{sizeof(InitializeInfo), 0, kInitModeInteractive};
    InitializeInfo silent_{sizeof(InitializeInfo), 0, 0};
    ErrorInfoEntry* error_ = nullptr;
};

TEST_F(DriverLifecycle, WithoutInitializeInfoTheCallIsRefusedAndNotCounted) {
    g_initMode = 7;
    EXPECT_EQ(DbInitialize(nullptr, u"EN", &error_), kDbMissingArgument);
    EXPECT_EQ(error_, nullptr);
    EXPECT_EQ(g_initCount, 0);
    EXPECT_EQ(g_initMode, 7u);
    EXPECT_EQ(g_fake.starts, 0);
}

TEST_F(DriverLifecycle, OnlyTheFirstCallStartsAndOnlyTheLastTearsDown) {
    ASSERT_EQ(DbInitialize(&interactive_, u"EN", &error_), kDbOk);
    EXPECT_EQ(g_initCount, 1);
    EXPECT_EQ(g_fake.starts, 1);
    EXPECT_EQ(g_fake.languages, std::vector<std::string>{"EN"});
    EXPECT_NE(g_messageResources, nullptr);
    EXPECT_TRUE(g_preQEN3VDll.IsBound());

    ASSERT_EQ(DbInitialize(&interactive_, u"DE", &error_), kDbOk);
    EXPECT_EQ(g_initCount, 2);
    EXPECT_EQ(g_fake.starts, 1);
    EXPECT_EQ(g_fake.languages.size(), 1u);

    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(g_initCount, 1);
    EXPECT_EQ(g_fake.terminations, 0);
    EXPECT_NE(g_messageResources, nullptr);
    EXPECT_TRUE(g_preQEN3VDll.IsBound());

    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(g_initCount, 0);
    EXPECT_EQ(g_fake.terminations, 1);
    EXPECT_EQ(g_messageResources, nullptr);
    EXPECT_FALSE(g_preQEN3VDll.IsBound());

    // Started again: bound and opened again.
    ASSERT_EQ(DbInitialize(&interactive_, u"EN", &error_), kDbOk);
    EXPECT_EQ(g_fake.starts, 2);
    EXPECT_NE(g_messageResources, nullptr);
    EXPECT_TRUE(g_preQEN3VDll.IsBound());
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(error_, nullptr);
}

TEST_F(DriverLifecycle, TheLastCallersModeWins) {
    ASSERT_EQ(DbInitialize(&interactive_, u"", &error_), kDbOk);
    EXPECT_EQ(g_initMode, kInitModeInteractive);
    ASSERT_EQ(DbInitialize(&silent_, u"", &error_), kDbOk);
    EXPECT_EQ(g_initMode, 0u);
    EXPECT_EQ(g_fake.starts, 1);
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
}

TEST_F(DriverLifecycle, AnUnpairedTerminateIsIgnored) {
    EXPECT_EQ(DbTerminate(u"DE", &error_), kDbOk);
    EXPECT_EQ(error_, nullptr);
    EXPECT_EQ(g_initCount, 0);
    EXPECT_EQ(g_fake.terminations, 0);
    // The locale still reached the calling thread's language, before the count was looked at.
    EXPECT_EQ(g_fake.languages, std::vector<std::string>{"DE"});

    ASSERT_EQ(DbInitialize(&interactive_, u"", &error_), kDbOk);
    EXPECT_EQ(g_fake.starts, 1);
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(g_fake.terminations, 1);
}

TEST_F(DriverLifecycle, AnEmptyTerminateEntryCountsAsSuccess) {
    SlotOverride<SQLTerminateDriverSlot> empty(g_preQEN3VDll.SQLTerminateDriver, nullptr);
    ASSERT_EQ(DbInitialize(&interactive_, u"", &error_), kDbOk);
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(error_, nullptr);
    EXPECT_FALSE(g_preQEN3VDll.IsBound());
}

TEST_F(DriverLifecycle, AFailingTerminateIsReportedAfterTheWholeTeardown) {
    ASSERT_EQ(DbInitialize(&interactive_, u"", &error_), kDbOk);
    g_localeName = DupWideString(u"ZH_CN");
    g_fake.terminateStatus = kLegacyFailed;
    g_fake.message = u"The language libraries could not be released";
    EXPECT_EQ(DbTerminate(u"", &error_), kDbFailed);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(error_->code, kDbFailed);
    EXPECT_EQ(std::u16string(error_->message), g_fake.message);
    EXPECT_FALSE(g_preQEN3VDll.IsBound());
    EXPECT_EQ(g_localeName, nullptr);
    DbFreeErrorInfo(error_);
}

TEST_F(DriverLifecycle, TheLastTerminateDropsTheLocaleCodeAndTheCacheStays) {
    LocaleStateScope clean;
    ASSERT_EQ(DbInitialize(&interactive_, u"", &error_), kDbOk);
    ASSERT_EQ(DbInitialize(&interactive_, u"", &error_), kDbOk);
    StoreLocaleCode(u"ru");
    EXPECT_EQ(GetCurrentCodePage(), 28595u);

    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(GetCurrentCodePage(), 28595u);

    const int64_t blocksBefore = hostmemory::test::blocksOutstanding();
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(g_localeName, nullptr);
    EXPECT_EQ(hostmemory::test::blocksOutstanding(), blocksBefore - 1);
    EXPECT_EQ(GetCurrentCodePage(), 0u);
    EXPECT_EQ(std::u16string(g_cachedLocale.c_str()), u"ru");
    EXPECT_EQ(g_cachedCodePage, 28595u);

    // The next start knows no code until one is stored; the same code then finds the cache.
    ASSERT_EQ(DbInitialize(&interactive_, u"", &error_), kDbOk);
    EXPECT_EQ(GetCurrentCodePage(), 0u);
    StoreLocaleCode(u"RU");
    EXPECT_EQ(GetCurrentCodePage(), 28595u);
    EXPECT_EQ(std::u16string(g_cachedLocale.c_str()), u"ru");
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(g_localeName, nullptr);
    EXPECT_EQ(error_, nullptr);
}

TEST_F(DriverLifecycle, AFailedStartIsReportedAndStaysCounted) {
    g_fake.startStatus = kLegacyOutOfMemory;
    g_fake.message = u"No memory for the language libraries";
    EXPECT_EQ(DbInitialize(&interactive_, u"", &error_), kDbOutOfMemory);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(std::u16string(error_->message), g_fake.message);
    DbFreeErrorInfo(error_);
    error_ = nullptr;
    // What started before the failure stays until the matching DbTerminate tears it down.
    EXPECT_EQ(g_initCount, 1);
    EXPECT_NE(g_messageResources, nullptr);
    g_fake.message = u"";
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
    EXPECT_EQ(g_fake.terminations, 1);
}

TEST_F(DriverLifecycle, AnEmptyStartEntryIsNotSupported) {
    SlotOverride<SQLInitDriverSlot> empty(g_preQEN3VDll.SQLInitDriver, nullptr);
    EXPECT_EQ(DbInitialize(&interactive_, u"", &error_), kDbNotSupported);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(error_->message[0], u'\0');
    DbFreeErrorInfo(error_);
    error_ = nullptr;
    EXPECT_EQ(DbTerminate(u"", &error_), kDbOk);
}

TEST_F(DriverLifecycle, IsThreadSafeBindsTheTableWithoutDbInitialize) {
    g_preQEN3VDll.Unload();
    ASSERT_FALSE(g_preQEN3VDll.IsBound());
    EXPECT_EQ(IsThreadSafe(), 1);
    EXPECT_TRUE(g_preQEN3VDll.IsBound());

    g_fake.threadSafety = 0;
    EXPECT_EQ(IsThreadSafe(), 0);
    g_fake.threadSafety = 2;
    EXPECT_EQ(IsThreadSafe(), 0);
}

TEST_F(DriverLifecycle, IsThreadSafeIsFalseWithAnEmptyEntry) {
    SlotOverride<SQLGetThreadSafetySlot> empty(g_preQEN3VDll.SQLGetThreadSafety, nullptr);
    EXPECT_EQ(IsThreadSafe(), 0);
}

}  // namespace
