// LanguageStoreTest.cpp - each thread's language: kept as given, a code over five bytes ignored,
// an empty or null code and a thread without a language given the win.ini default (read again on
// every call), threads with different languages served from their own libraries at the same
// time, and a thread's entry released when it exits.
#include "n3v/LanguageStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LanguageFolder.h"
#include "LegacyAttach.h"
#include "LegacyTestEntry.h"
#include "ScratchFolder.h"
#include "n3v/LanguageModule.h"
#include "n3v/ResDllCache.h"
#include "platform/ModuleTestHooks.h"

namespace {

using legacytest::LanguageFolder;
using legacytest::stringOf;

std::string hiveWithLanguage(const char* language) {
    return std::string("[win.ini\\intl]\n\"sLanguage\"=\"") + language + "\"\n";
}

// The legacy attach routine gives the store its slot before the first call, and its detach
// leaves no language of the test thread behind for the next test.
class LanguageStoreTest : public legacytest::LegacyAttachTest {
  protected:
    void writeHive(const std::string& text) { scratch_.write("user.reg", text); }
    std::string language() { return g_languageStore.GetLanguage().text; }

    n3vtest::ScratchFolder scratch_;
    std::string hive_ = scratch_.write("user.reg", hiveWithLanguage("deu"));
    n3vtest::ScopedVariable hiveVariable_{"N3V_REGISTRY_USER", hive_.c_str()};
};

struct SetCase {
    const char* code;
    const char* expected;  // the thread's language afterwards
};

TEST_F(LanguageStoreTest, SetLanguageKeepsTheCodeOrTakesTheDefaultForAnEmptyOne) {
    const SetCase steps[] = {
        {"EN", "EN"},     {"ZH_CN", "ZH_CN"}, {"ZH_CNX", "ZH_CN"},  // over five bytes: ignored
        {"", "deu"},      {"fr", "fr"},       {"abcdefgh", "fr"},
        {nullptr, "deu"},  // null is the empty code
    };
    for (const auto& step : steps) {
        g_languageStore.SetLanguage(step.code);
        EXPECT_EQ(language(), step.expected) << (step.code ? step.code : "(null)");
    }
}

TEST_F(LanguageStoreTest, AThreadWithoutALanguageFollowsWinIniAtOnce) {
    EXPECT_EQ(language(), "deu");
    writeHive(hiveWithLanguage("abcdefgh"));
    EXPECT_EQ(language(), "abcde") << "cut after the fifth character";
    writeHive("");
    EXPECT_EQ(language(), "");

    char buffer[kLanguageCodeSize];
    EXPECT_FALSE(GetDefaultLanguage(buffer));
    EXPECT_STREQ(buffer, "");
    writeHive(hiveWithLanguage("enu"));
    EXPECT_TRUE(GetDefaultLanguage(buffer));
    EXPECT_STREQ(buffer, "enu");
}

TEST_F(LanguageStoreTest, AnEmptyCodeSelectsTheLibraryOfTheWinIniDefault) {
    LanguageFolder folder(scratch_.path() / "driver");
    folder.add("N4VSTde");
    ResDllCache cache;
    cache.Init(folder.owner(), "N4VST");
    g_languageStore.SetLanguage("");
    // "deu" has no library of its own; its first two characters find the German one.
    platform::ModuleHandle module = cache.GetModule(g_languageStore.GetLanguage().text);
    EXPECT_EQ(platform::moduleFileName(module), folder.path(n3vtest::libraryFile("N4VSTde")));
    EXPECT_EQ(stringOf(module, legacytest::kLogonErrorId), u"Anmeldefehler");
}

TEST_F(LanguageStoreTest, TheCurrentLanguageModuleFollowsTheThreadsLanguage) {
    LanguageFolder folder(scratch_.path() / "driver");
    folder.add("N4VSTzh");
    EXPECT_EQ(CurrentLanguageModule(), nullptr) << "the process's cache is closed";
    g_resDllCache.Init(folder.owner(), "N4VST");
    g_languageStore.SetLanguage("ZH_CN");
    EXPECT_EQ(stringOf(CurrentLanguageModule(), legacytest::kLogonErrorId), u"登录错误");
    g_languageStore.SetLanguage("EN");
    EXPECT_EQ(CurrentLanguageModule(), folder.owner());
    g_resDllCache.Term();
}

TEST_F(LanguageStoreTest, AProcessWideStoreSharesOneLanguage) {
    LanguageStore store(false);
    EXPECT_EQ(std::string(store.GetLanguage().text), "deu") << "read when the store was built";
    store.AllocSlot();
    std::thread([&] { store.SetLanguage("fr"); }).join();
    EXPECT_EQ(std::string(store.GetLanguage().text), "fr");
    store.SetLanguage("");
    EXPECT_EQ(std::string(store.GetLanguage().text), "deu");
    store.FreeSlot();
}

// Lets a group of threads go on only once all of them have arrived, waiting a bounded time.
class StartingGate {
  public:
    explicit StartingGate(size_t threads) : waiting_(threads) {}

    // False when the others did not arrive in time.
    bool arriveAndWait() {
        std::unique_lock<std::mutex> hold(lock_);
        if (--waiting_ == 0) arrived_.notify_all();
        return arrived_.wait_for(hold, std::chrono::seconds(10), [&] { return waiting_ == 0; });
    }

  private:
    std::mutex lock_;
    std::condition_variable arrived_;
    size_t waiting_;
};

struct Worker {
    Worker(const char* code, std::u16string expected) : code(code), expected(std::move(expected)) {}

    const char* code;
    std::u16string expected;  // the "Logon Error" of its language
    bool started = false;
    int wrongTexts = 0;
    std::string languageAtEnd;
};

TEST_F(LanguageStoreTest, ThreadsKeepTheirOwnLanguagesAtTheSameTime) {
    LanguageFolder folder(scratch_.path() / "driver");
    folder.add("N4VSTde");
    folder.add("N4VSTzh");
    ResDllCache cache;
    cache.Init(folder.owner(), "N4VST");
    std::vector<Worker> workers = {
        {"de", u"Anmeldefehler"}, {"zh_cn", u"登录错误"}, {"de", u"Anmeldefehler"},
        {"zh_cn", u"登录错误"},   {"", u"Anmeldefehler"},  // the win.ini default, "deu"
    };
    constexpr int kRounds = 200;
    StartingGate gate(workers.size());
    const uint32_t loadsBefore = platform::test::loadLibraryCalls();

    std::vector<std::thread> threads;
    for (Worker& worker : workers) {
        threads.emplace_back([&gate, &cache, &worker] {
            g_languageStore.SetLanguage(worker.code);
            // Every thread has set its language before any of them looks for its library.
            worker.started = gate.arriveAndWait();
            for (int round = 0; round < kRounds; ++round) {
                platform::ModuleHandle module = cache.GetModule(g_languageStore.GetLanguage().text);
                if (stringOf(module, legacytest::kLogonErrorId) != worker.expected)
                    ++worker.wrongTexts;
            }
            worker.languageAtEnd = g_languageStore.GetLanguage().text;
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (const Worker& worker : workers) {
        EXPECT_TRUE(worker.started) << worker.code;
        EXPECT_EQ(worker.wrongTexts, 0) << worker.code;
        EXPECT_EQ(worker.languageAtEnd, *worker.code ? worker.code : "deu") << worker.code;
    }
    EXPECT_EQ(language(), "deu") << "no other thread's language reached this one";
    // de, deu (missing) then de again under its own key, zh_cn (missing) then zh: each language
    // looked for once, however many threads asked at the same time.
    EXPECT_EQ(platform::test::loadLibraryCalls() - loadsBefore, 5u);
}

TEST_F(LanguageStoreTest, AThreadsEntryIsReleasedWhenItExits) {
    const uint32_t detachesBefore = legacytest::lastThreadDetach().count;
    std::thread([] { g_languageStore.SetLanguage("de"); }).join();
    legacytest::ThreadDetachRecord detach = legacytest::lastThreadDetach();
    EXPECT_EQ(detach.count, detachesBefore + 1);
    EXPECT_STREQ(detach.before.text, "de") << "the entry is put back for the detach to see";
    EXPECT_STREQ(detach.after.text, "deu") << "and released by it";

    std::thread([] { g_languageStore.GetLanguage(); }).join();
    EXPECT_EQ(legacytest::lastThreadDetach().count, detachesBefore + 1)
        << "a thread that set no language holds nothing to release";
}

}  // namespace
