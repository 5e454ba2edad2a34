// DbLifecycleTest.cpp - DbInitialize, DbTerminate and IsThreadSafe on the process's own table:
// the count and the mode, what the first call starts and the last tears down, an unpaired
// DbTerminate, the empty or failing legacy entries these exports call, and memory that runs out
// inside each export.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationFaultScope.h"
#include "CurrentCodePage.h"
#include "DbInterface.h"
#include "DriverState.h"
#include "HostMemory.h"
#include "LocaleCodePages.h"
#include "LocaleStateScope.h"
#include "PreQEN3VDll.h"
#include "SlotOverride.h"
#include "morlib/BoundedCopy.h"
#include "platform/Abi.h"

extern "C" int DB_API DllMain(void* module, uint32_t reason, void* reserved);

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

// Memory that runs out inside an export. Each case runs in a child process: an exception that
// left an export would end the child through abort instead of failing one check. A child writes
// what it found wrong to its error stream, which a failed case shows, and exits with 0 when
// every check held.
class ExportsOutOfMemory : public DriverLifecycle {
  protected:
    void SetUp() override {
        DriverLifecycle::SetUp();
        // Runs the child as a program of its own, as it must be where no process can fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    // Writes a failed check to the error stream; false then.
    static bool check(bool holds, const char* what) {
        if (!holds) std::fprintf(stderr, "failed: %s\n", what);
        return holds;
    }

    // The driver stands as it stood before any DbInitialize.
    bool asBeforeAnyStart() {
        bool held = check(g_initCount == 0, "the count is back at 0");
        held &= check(g_messageResources == nullptr, "no message holder");
        held &= check(!g_preQEN3VDll.IsBound(), "the entry table unbound");
        return held;
    }

    // A DbInitialize and DbTerminate pair behaves as the first one of the process.
    bool aPairStartsAndStopsAsTheFirst() {
        const int starts = g_fake.starts;
        const int terminations = g_fake.terminations;
        bool held = check(DbInitialize(&interactive_, u"EN", &error_) == kDbOk, "a later start");
        held &= check(g_initCount == 1 && g_fake.starts == starts + 1, "it started the driver");
        held &= check(g_messageResources != nullptr && g_preQEN3VDll.IsBound(), "it is started");
        held &= check(DbTerminate(u"EN", &error_) == kDbOk, "a later stop");
        held &= check(g_fake.terminations == terminations + 1, "it stopped the driver");
        held &= check(error_ == nullptr, "no error record");
        return held && asBeforeAnyStart();
    }
};

#define EXPECT_IN_CHILD(scenario) \
    EXPECT_EXIT(std::exit((scenario) ? 0 : 1), ::testing::ExitedWithCode(0), "")

// Each allocation of DbInitialize refused in turn, from the copy of the locale code on, until the
// call has all it needs: every refusal answers 10 with the count, the mode and what the start-up
// had made put back.
TEST_F(ExportsOutOfMemory, DbInitializeLeavesTheDriverAsItWas) {
    auto scenario = [&] {
        g_preQEN3VDll.Unload();
        g_initMode = 7;
        bool held = true;
        int refused = 0;
        for (int allowed = 0;; ++allowed) {
            DbError code = kDbOk;
            {
                AllocationFaultScope fault(allowed);
                code = DbInitialize(&interactive_, u"EN", &error_);
            }
            if (code == kDbOk) break;
            ++refused;
            held &= check(code == kDbOutOfMemory, "a refused allocation answers 10");
            held &= check(error_ == nullptr, "no error record");
            held &= check(g_initMode == 7u, "the mode as it was");
            held &= check(g_fake.starts == 0, "the legacy driver not started");
            held &= asBeforeAnyStart();
        }
        held &= check(g_initCount == 1, "the call that had its memory started the driver");
        held &= check(DbTerminate(u"", &error_) == kDbOk, "its stop");
        // The copy of the code, and at least one allocation after the count had been raised.
        held &= check(refused >= 2, "refusals before the count and after it");
        return held && aPairStartsAndStopsAsTheFirst();
    };
    EXPECT_IN_CHILD(scenario());
}

// A later DbInitialize whose code cannot be copied, and a DbTerminate likewise: the count stays,
// nothing is started or torn down.
TEST_F(ExportsOutOfMemory, ACodeThatCannotBeCopiedChangesNothing) {
    auto scenario = [&] {
        bool held = check(DbInitialize(&interactive_, u"EN", &error_) == kDbOk, "the first start");
        {
            AllocationFaultScope fault(0);
            held &= check(DbInitialize(&silent_, u"DE", &error_) == kDbOutOfMemory, "a second");
            held &= check(g_initCount == 1, "the count unchanged by the second");
            held &= check(g_initMode == kInitModeInteractive, "the mode unchanged");
            held &= check(DbTerminate(u"DE", &error_) == kDbOutOfMemory, "a stop");
            held &= check(g_initCount == 1, "the count unchanged by the stop");
            held &= check(g_fake.terminations == 0 && g_messageResources != nullptr, "not torn down");
            held &= check(g_fake.languages == std::vector<std::string>{"EN"}, "no language handed over");
        }
        held &= check(error_ == nullptr, "no error record");
        held &= check(DbTerminate(u"", &error_) == kDbOk, "the matching stop");
        return held && asBeforeAnyStart() && aPairStartsAndStopsAsTheFirst();
    };
    EXPECT_IN_CHILD(scenario());
}

// The exports that take no text answer as ever with no memory to be had, in both allocators.
TEST_F(ExportsOutOfMemory, TheOtherExportsAnswerAsEver) {
    auto scenario = [&] {
        auto* record = static_cast<ErrorInfoEntry*>(hostAlloc(sizeof(ErrorInfoEntry)));
        *record = {nullptr, kDbFailed, DupWideString(u"message"), 0};
        const int64_t blocks = hostmemory::test::blocksOutstanding();
        AllocationFaultScope fault(0);
        hostmemory::test::failAllocationsAfter(0);
        bool held = check(IsThreadSafe() == 1, "IsThreadSafe");
        held &= check(DllMain(g_moduleHandle, platform::kThreadDetach, nullptr) == 1, "DllMain");
        held &= check(DbFreeErrorInfo(record) == kDbOk, "DbFreeErrorInfo");
        held &= check(hostmemory::test::blocksOutstanding() == blocks - 2, "the record released");
        return held;
    };
    EXPECT_IN_CHILD(scenario());
}

}  // namespace
