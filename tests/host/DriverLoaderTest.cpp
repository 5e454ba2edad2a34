// DriverLoaderTest.cpp - the host's loader binds every export by name, names all that are missing
// in one message, and in strict mode refuses a driver that lacks any.
#include "host/DriverLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ModuleFiles.h"

namespace {

// The fake drivers' folder: the one ctest names, else the one they were built in.
std::string fakeDriver(const char* variant) {
    const char* folder = std::getenv("N3V_TEST_MODULES");
    if (folder == nullptr || *folder == '\0') folder = N3V_TEST_MODULES_DEFAULT;
    return std::string(folder) + "/" + n3vtest::libraryFile(std::string("libhost_fake_driver_") + variant);
}

TEST(DriverLoader, BindsEveryExportOfACompleteDriver) {
    host::DriverLoader loader;
    std::string message;
    ASSERT_TRUE(loader.load(fakeDriver("full"), host::DriverLoader::Mode::Strict, message)) << message;
    EXPECT_TRUE(message.empty());
    EXPECT_TRUE(loader.missing().empty());
    for (std::string_view name : host::kDriverExports) EXPECT_NE(loader.entry(name), nullptr) << name;
    using Entry = int DB_API (*)();
    EXPECT_EQ(loader.entryAs<Entry>("DbInitialize")(), 0);
}

TEST(DriverLoader, LenientModeBindsWhatExistsAndNamesTheRestInOneMessage) {
    host::DriverLoader loader;
    std::string message;
    ASSERT_TRUE(loader.load(fakeDriver("partial"), host::DriverLoader::Mode::Lenient, message));
    EXPECT_TRUE(loader.loaded());
    EXPECT_NE(loader.entry("DbInitialize"), nullptr);
    EXPECT_NE(loader.entry("FetchOptionsDlgProc"), nullptr);
    EXPECT_EQ(loader.entry("DbLogonServer"), nullptr);
    EXPECT_EQ(loader.missing().size(), host::kDriverExports.size() - 10);
    EXPECT_EQ(message.rfind("the driver lacks 33 exports: DbLogonServer DbLogoffServer", 0), 0u) << message;
    EXPECT_NE(message.find(" FetchInputDlgProc"), std::string::npos) << message;
}

TEST(DriverLoader, StrictModeRefusesAnIncompleteDriver) {
    host::DriverLoader loader;
    std::string message;
    EXPECT_FALSE(loader.load(fakeDriver("partial"), host::DriverLoader::Mode::Strict, message));
    EXPECT_FALSE(loader.loaded());
    EXPECT_EQ(loader.entry("DbInitialize"), nullptr);
    EXPECT_NE(message.find("DbLogonServer"), std::string::npos);
}

// The refused library is freed again: with a load of the test's own held across the refusal,
// exactly that one load is left to free.
TEST(DriverLoader, TheStrictRefusalFreesTheLibraryItLoaded) {
    platform::ModuleHandle own = platform::loadLibrary(fakeDriver("partial").c_str());
    ASSERT_NE(own, nullptr);
    host::DriverLoader loader;
    std::string message;
    ASSERT_FALSE(loader.load(fakeDriver("partial"), host::DriverLoader::Mode::Strict, message));
    EXPECT_TRUE(platform::freeLibrary(own));
    EXPECT_FALSE(platform::freeLibrary(own));
}

TEST(DriverLoader, ReportsALibraryThatDoesNotLoad) {
    host::DriverLoader loader;
    std::string message;
    EXPECT_FALSE(loader.load(fakeDriver("absent"), host::DriverLoader::Mode::Lenient, message));
    EXPECT_EQ(message.rfind("cannot load ", 0), 0u) << message;
    EXPECT_FALSE(loader.loaded());
}

TEST(DriverLoader, UnknownNamesHaveNoEntry) {
    host::DriverLoader loader;
    std::string message;
    ASSERT_TRUE(loader.load(fakeDriver("full"), host::DriverLoader::Mode::Lenient, message));
    EXPECT_EQ(loader.entry("DbNoSuchFunction"), nullptr);
    loader.unload();
    EXPECT_EQ(loader.entry("DbInitialize"), nullptr);
}

}  // namespace
