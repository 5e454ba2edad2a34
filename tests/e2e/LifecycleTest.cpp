// LifecycleTest.cpp - a host's DbInitialize and DbTerminate calls on the real driver: the first
// starts it (the legacy driver then looks for its language library), the last tears it down, and
// the next starts it again; the calls without an InitializeInfo, and the release of an error
// chain the host built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "DriverSession.h"
#include "platform/ModuleTestHooks.h"

namespace {

using e2e::DriverSession;

using Lifecycle = DriverSession;

// The language whose library lies beside the driver: a start loads it, a start of a driver that
// is already started does not.
constexpr const char16_t* kLocale = u"DE";

class LibraryLookups {
  public:
    LibraryLookups() : before_(platform::test::loadLibraryCalls()) {}
    // Whether a library was looked for since the last question.
    bool any() {
        uint32_t now = platform::test::loadLibraryCalls();
        bool looked = now != before_;
        before_ = now;
        return looked;
    }

  private:
    uint32_t before_;
};

TEST_F(Lifecycle, TheFirstInitializeStartsAndTheLastTerminateTearsDown) {
    InitializeInfo info{sizeof(InitializeInfo), 0, kInitModeInteractive};
    ErrorInfoEntry* error = nullptr;
    LibraryLookups lookups;

    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_TRUE(lookups.any());
    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_FALSE(lookups.any());

    // One DbInitialize is still outstanding: a further one finds the driver started.
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_FALSE(lookups.any());
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);

    // The last one tears it down: the next DbInitialize starts it again.
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_TRUE(lookups.any());
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    EXPECT_EQ(error, nullptr);
}

TEST_F(Lifecycle, CallsWithoutInitializeInfoDoNotCount) {
    ErrorInfoEntry* error = nullptr;
    LibraryLookups lookups;
    EXPECT_EQ(dbInitialize_(nullptr, kLocale, &error), kDbMissingArgument);
    EXPECT_FALSE(lookups.any());
    // Its DbTerminate is unpaired, and ignored: the next DbInitialize really starts the driver.
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    InitializeInfo info{sizeof(InitializeInfo), 0, 0};
    ASSERT_EQ(dbInitialize_(&info, kLocale, &error), kDbOk);
    EXPECT_TRUE(lookups.any());
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    EXPECT_EQ(error, nullptr);
}

// Records and messages on the C heap, as a host makes them.
ErrorInfoEntry* hostRecord(ErrorInfoEntry* next, const char16_t* message) {
    auto* record = static_cast<ErrorInfoEntry*>(std::malloc(sizeof(ErrorInfoEntry)));
    char16_t* copy = nullptr;
    if (message != nullptr) {
        size_t bytes = (std::char_traits<char16_t>::length(message) + 1) * sizeof(char16_t);
        copy = static_cast<char16_t*>(std::malloc(bytes));
        std::memcpy(copy, message, bytes);
    }
    *record = {next, kDbFailed, copy, 0};
    return record;
}

TEST_F(DriverSession, DbFreeErrorInfoReleasesAChainTheHostBuilt) {
    ErrorInfoEntry* chain =
        hostRecord(hostRecord(hostRecord(nullptr, u"third"), nullptr), u"first");
    EXPECT_EQ(dbFreeErrorInfo_(chain), kDbOk);
    EXPECT_EQ(dbFreeErrorInfo_(nullptr), kDbOk);
}

}  // namespace
