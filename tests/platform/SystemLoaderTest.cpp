// SystemLoaderTest.cpp - what the loader promises over the system's own loader, which gives the
// load semantics itself: counted loads with DllMain on the first load and the last free, a
// refused attach failing the load (in the words every backend uses), thread detach told to a DLL
// with the departing thread's values in place, thread slots released with their module, a bare
// name found beside the calling module, and the questions asked of a module.
#include "platform/Module.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <thread>

#include "Journal.h"
#include "TestModuleEntries.h"
#include "ModuleFiles.h"
#include "ScratchFolder.h"
#include "platform/ModuleTestHooks.h"
#include "platform/ThreadSlot.h"

namespace fs = std::filesystem;

namespace {

const std::string kTestModule = n3vtest::libraryFile("libplatform_test_module");
const std::string kRefusingModule = n3vtest::libraryFile("libplatform_test_refuses");
const std::string kLoaderModule = n3vtest::libraryFile("libplatform_test_loader");

std::string builtModule(const std::string& file) {
    return (n3vtest::platformPath(PLATFORM_TEST_MODULE_DIR) / file).string();
}

using moduletest::AttachHandle;
using moduletest::bind;
using moduletest::LoaderLoad;
using moduletest::Remember;
using moduletest::SlotHoldingThread;

// The journal without the thread detaches of threads that held no value: the system tells a DLL
// of every thread that ends, the test's own threads and the runtime's alike.
std::string journalOfValues() {
    std::string kept;
    std::string lines = journal::take() + "; ";
    for (size_t start = 0, end; (end = lines.find("; ", start)) != std::string::npos;
         start = end + 2) {
        const std::string line = lines.substr(start, end - start);
        if (line.empty() || line == "module thread detach -,-") continue;
        kept += (kept.empty() ? "" : "; ") + line;
    }
    return kept;
}

class SystemLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { journal::take(); }
};

}  // namespace

TEST_F(SystemLoaderTest, LoadsAreCountedWithAttachOnTheFirstAndDetachOnTheLast) {
    const std::string path = builtModule(kTestModule);
    platform::ModuleHandle first = platform::loadLibrary(path.c_str());
    ASSERT_NE(first, nullptr) << platform::lastLoadError();
    EXPECT_EQ(journalOfValues(), "module attach");
    EXPECT_EQ(bind<AttachHandle>(first, "testModuleAttachHandle")(), first)
        << "DllMain is given the handle";
    const void* code = platform::bindSymbol(first, "testModuleRemember");

    // The same file, however its name is spelled, is the same module.
    std::string upper = path;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(platform::loadLibrary(upper.c_str()), first) << platform::lastLoadError();
    EXPECT_TRUE(platform::freeLibrary(first));
    EXPECT_EQ(journalOfValues(), "") << "neither the second load nor the first free tells it";
    EXPECT_EQ(platform::moduleOfAddress(code), first);

    EXPECT_TRUE(platform::freeLibrary(first));
    EXPECT_EQ(journalOfValues(), "module detach");
    EXPECT_EQ(platform::moduleOfAddress(code), nullptr) << "the last free unloads";
    EXPECT_FALSE(platform::freeLibrary(first)) << "no load is left to drop";
}

TEST_F(SystemLoaderTest, ARefusedAttachFailsTheLoadAndLeavesNothingLoaded) {
    const std::string path = builtModule(kRefusingModule);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(platform::loadLibrary(path.c_str()), nullptr);
        // Each attempt attaches anew, so the refused one was unloaded; the system then detaches.
        EXPECT_EQ(journalOfValues(), "refuses 1; refuses 0") << attempt;
        EXPECT_NE(platform::lastLoadError().find("the module refused process attach"),
                  std::string::npos)
            << platform::lastLoadError();
    }
}

TEST_F(SystemLoaderTest, ThreadDetachGivesTheModuleTheDepartingThreadsValues) {
    platform::ModuleHandle module = platform::loadLibrary(builtModule(kTestModule).c_str());
    ASSERT_NE(module, nullptr) << platform::lastLoadError();
    auto remember = bind<Remember>(module, "testModuleRemember");
    ASSERT_NE(remember, nullptr);
    journal::take();

    int seven = 7, nine = 9;
    std::thread([&] { remember(0, &seven) && remember(1, &nine); }).join();
    EXPECT_EQ(journalOfValues(), "module thread detach 7,9");
    std::thread([&] { remember(1, &nine); }).join();
    EXPECT_EQ(journalOfValues(), "module thread detach -,9");

    platform::freeLibrary(module);
    EXPECT_EQ(journalOfValues(), "module detach");
}

TEST_F(SystemLoaderTest, SlotsOfAModuleAreReleasedWithItAndItsThreadsEndQuietly) {
    platform::ModuleHandle module = platform::loadLibrary(builtModule(kTestModule).c_str());
    ASSERT_NE(module, nullptr);
    auto remember = bind<Remember>(module, "testModuleRemember");
    uint32_t testSlot = platform::allocThreadSlot(module);  // one the module does not free itself
    ASSERT_NE(testSlot, platform::kNoThreadSlot);

    int value = 5;
    SlotHoldingThread worker(remember, testSlot, &value);
    ASSERT_TRUE(worker.holdsItsValues());
    platform::freeLibrary(module);
    EXPECT_EQ(platform::getThreadSlot(testSlot), nullptr);
    EXPECT_FALSE(platform::freeThreadSlot(testSlot)) << "released with its module";
    worker.finish();
    EXPECT_EQ(journalOfValues(), "module attach; module detach");
}

TEST_F(SystemLoaderTest, ABareNameIsLookedForBesideTheCallingModuleFirst) {
    // A copy of the loader and of the test module in a folder of their own: the bare name is
    // the copy beside the loader, not the built module in the program's folder.
    n3vtest::ScratchFolder scratch;
    fs::copy_file(builtModule(kLoaderModule), scratch.path() / kLoaderModule);
    fs::copy_file(builtModule(kTestModule), scratch.path() / kTestModule);
    platform::ModuleHandle loader =
        platform::loadLibrary((scratch.path() / kLoaderModule).string().c_str());
    ASSERT_NE(loader, nullptr) << platform::lastLoadError();
    auto loaderLoad = bind<LoaderLoad>(loader, "loaderLoad");
    ASSERT_NE(loaderLoad, nullptr);

    platform::ModuleHandle found = loaderLoad(kTestModule.c_str());
    ASSERT_NE(found, nullptr) << platform::lastLoadError();
    EXPECT_PRED2(n3vtest::sameFile, platform::moduleFileName(found), scratch.path() / kTestModule);
    platform::freeLibrary(found);
    platform::freeLibrary(loader);
    EXPECT_EQ(journalOfValues(), "module attach; module detach");
}

TEST_F(SystemLoaderTest, ModuleQuestionsAndBadHandlesHaveDefinedAnswers) {
    const std::string path = builtModule(kTestModule);
    platform::ModuleHandle module = platform::loadLibrary(path.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_PRED2(n3vtest::sameFile, platform::moduleFileName(module), path);
    EXPECT_EQ(platform::moduleOfAddress(platform::bindSymbol(module, "testModuleData")), module);
    EXPECT_EQ(platform::bindSymbol(module, "noSuchExport"), nullptr);
    char small[5];
    EXPECT_EQ(platform::moduleFileName(module, small, sizeof small), 4u);
    EXPECT_EQ(std::string(small), path.substr(0, 4));

    const platform::ModuleHandle program =
        platform::moduleOfAddress(reinterpret_cast<const void*>(&builtModule));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(platform::moduleFileName(nullptr), platform::moduleFileName(program));
    EXPECT_EQ(fs::path(platform::moduleFileName(program)).filename().string(),
              n3vtest::programFile("platform_tests"));
    EXPECT_FALSE(platform::freeLibrary(program)) << "the program was not loaded by loadLibrary";

    int local = 0;
    EXPECT_FALSE(platform::freeLibrary(&local));
    EXPECT_EQ(platform::moduleOfAddress(&local), nullptr);
    EXPECT_EQ(platform::loadLibrary(""), nullptr);
    EXPECT_EQ(platform::lastLoadError(), "no module name given");
    uint32_t before = platform::test::loadLibraryCalls();
    EXPECT_EQ(platform::loadLibrary((fs::path(path).parent_path() / "absent.dll").string().c_str()),
              nullptr);
    EXPECT_NE(platform::lastLoadError().find("absent.dll"), std::string::npos)
        << platform::lastLoadError();
    EXPECT_EQ(platform::test::loadLibraryCalls() - before, 1u) << "a failed load is counted";
    platform::freeLibrary(module);
}
