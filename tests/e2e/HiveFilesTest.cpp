// HiveFilesTest.cpp - the driver loaded as `n3vhost exports` loads it, started and stopped, while
// a hive variable names something that is no readable hive file: each case in a child process,
// which a watchdog ends should anything block.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "DbInterface.h"
#include "ScratchFolder.h"
#include "UnreadableHives.h"
#include "host/DriverLoader.h"

namespace {

// The exit code of a child whose load or start did not come back in time.
constexpr int kBlocked = 3;

bool loadsAndStarts() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        std::fprintf(stderr, "the load or the start blocks\n");
        std::_Exit(kBlocked);
    }).detach();
    host::DriverLoader loader;
    std::string message;
    if (!loader.load(N3V_DRIVER, host::DriverLoader::Mode::Lenient, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return false;
    }
    auto initialize = loader.entryAs<decltype(&DbInitialize)>("DbInitialize");
    auto terminate = loader.entryAs<decltype(&DbTerminate)>("DbTerminate");
    if (initialize == nullptr || terminate == nullptr) return false;
    InitializeInfo info{sizeof(InitializeInfo), 0, 0};
    ErrorInfoEntry* error = nullptr;
    const bool started = initialize(&info, u"EN", &error) == kDbOk;
    return started && terminate(u"EN", &error) == kDbOk && error == nullptr;
}

TEST(HiveFiles, TheDriverLoadsAndStartsWhateverAHiveVariableNames) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    n3vtest::ScratchFolder scratch;
    for (const auto& hive : n3vtest::makeUnreadableHives(scratch.path())) {
        for (const char* variable : {"N3V_REGISTRY_MACHINE", "N3V_REGISTRY_USER"}) {
            n3vtest::ScopedVariable named(variable, hive.path.c_str());
            EXPECT_EXIT(std::exit(loadsAndStarts() ? 0 : 1), ::testing::ExitedWithCode(0), "")
                << variable << " names " << hive.kind;
        }
    }
}

}  // namespace
