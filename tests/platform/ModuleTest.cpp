// ModuleTest.cpp - loading modules with the Windows semantics: counted loads, the entry routine
// on the first load, the last free and thread exit, refused attach, ".dll" names, case-blind
// file names, bare names found beside the caller only, and the questions asked of a module.
#include "platform/Module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Journal.h"
#include "TestModuleEntries.h"
#include "platform/ModuleTestHooks.h"
#include "platform/ThreadSlot.h"

namespace fs = std::filesystem;

namespace {

// The tests lean on how these three differ: the first journals its attach and detach, the second
// refuses to attach, and the third has no DllMain but exports loaderLoad, which loads by name from
// inside that module.
constexpr const char* kTestModule = "libplatform_test_module.so";
constexpr const char* kRefusingModule = "libplatform_test_refuses.so";
constexpr const char* kLoaderModule = "libplatform_test_loader.so";

// Gives the full path in the folder the build passes in as PLATFORM_TEST_MODULE_DIR. With a slash
// in the name, no search for a bare name takes place.
std::string builtModule(const char* file) {
    return std::string(PLATFORM_TEST_MODULE_DIR) + "/" + file;
}

// True while the dynamic loader has the file in the process (asking adds no load).
bool isInProcess(const std::string& path) {
    // With RTLD_NOLOAD, dlopen answers a handle only for a file that is already loaded, but that
    // answer still counts as a reference. The dlclose gives it back; without it the module would
    // stay in the process and the later unload checks would fail.
    void* module = dlopen(path.c_str(), RTLD_NOLOAD | RTLD_LAZY);
    if (module != nullptr) dlclose(module);
    return module != nullptr;
}

using moduletest::AttachHandle;
using moduletest::bind;
using moduletest::LoaderLoad;
using moduletest::Remember;
using moduletest::SlotHoldingThread;

// Starts each test with an empty journal and gives it a temporary folder of its own.
class ModuleTest : public ::testing::Test {
  protected:
    // Taking the journal also empties it, so entries left by an earlier test are thrown away here.
    void SetUp() override { journal::take(); }
    // The folder exists only if the test asked for one, so a test that copies nothing has nothing
    // to remove.
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // A folder of this test's own, under the test area's work folder.
    const std::string& folder() {
        // Made on first use and then kept, so all copies of one test lie side by side. The tests
        // about neighbours and about names that differ in case depend on that.
        if (folder_.empty()) {
            const char* work = std::getenv("N3V_TEST_WORK");
            std::string pattern = std::string(work != nullptr ? work : "/tmp") + "/modules-XXXXXX";
            // mkdtemp writes the final name over the six X characters in place, which is why it
            // gets the string's own buffer. The member is set only when the folder was really
            // made.
            if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        }
        return folder_;
    }

    // Copies a built module into the folder under another name; answers the copy's path.
    std::string copyModule(const char* file, const std::string& as) {
        // The answered path keeps the exact spelling of the name given, so a test can compare it
        // with what moduleFileName reports.
        std::string copy = folder() + "/" + as;
        fs::copy_file(builtModule(file), copy, fs::copy_options::overwrite_existing);
        return copy;
    }

  private:
    std::string folder_;
};

}  // namespace

TEST_F(ModuleTest, LoadsAreCountedWithAttachOnTheFirstAndDetachOnTheLast) {
    const std::string path = builtModule(kTestModule);
    platform::ModuleHandle first = platform::loadLibrary(path.c_str());
    ASSERT_NE(first, nullptr) << platform::lastLoadError();
    // Each take empties the journal, so every later check in this test sees only what happened
    // since the one before.
    EXPECT_EQ(journal::take(), "module attach");
    EXPECT_EQ(bind<AttachHandle>(first, "testModuleAttachHandle")(), first)
        << "DllMain is given the handle";

    // The same handle comes back and the count is now two, so two frees must succeed and a third
    // must fail.
    EXPECT_EQ(platform::loadLibrary(path.c_str()), first);
    EXPECT_TRUE(platform::freeLibrary(first));
    EXPECT_EQ(journal::take(), "") << "neither the second load nor the first free tells the module";
    EXPECT_TRUE(isInProcess(path));

    EXPECT_TRUE(platform::freeLibrary(first));
    EXPECT_EQ(journal::take(), "module detach");
    EXPECT_FALSE(isInProcess(path)) << "the last free unloads";
    EXPECT_FALSE(platform::freeLibrary(first)) << "no load is left to drop";
}

TEST_F(ModuleTest, RefusedAttachGetsDetachAndUnloads) {
    const std::string path = builtModule(kRefusingModule);
    EXPECT_EQ(platform::loadLibrary(path.c_str()), nullptr);
    // The module's entry routine writes the reason it was called with: 1 is process attach and 0
    // is process detach. A refused attach is therefore followed by a detach call before the file
    // leaves the process.
    EXPECT_EQ(journal::take(), "refuses 1; refuses 0");
    EXPECT_FALSE(isInProcess(path));
    EXPECT_NE(platform::lastLoadError().find("refused process attach"), std::string::npos)
        << platform::lastLoadError();
}

TEST_F(ModuleTest, ModuleWithoutEntryRoutineJustLoads) {
    const std::string path = builtModule(kLoaderModule);
    platform::ModuleHandle module = platform::loadLibrary(path.c_str());
    ASSERT_NE(module, nullptr) << platform::lastLoadError();
    // The lookup must not wander into linked libraries, or a DllMain found there could be taken
    // for this module's own.
    EXPECT_EQ(platform::bindSymbol(module, "DllMain"), nullptr)
        << "the libraries it links have none either";
    EXPECT_TRUE(platform::freeLibrary(module));
    EXPECT_FALSE(isInProcess(path));
    EXPECT_EQ(journal::take(), "");
}

TEST_F(ModuleTest, DllNamesAreReadAsSoAndFileNamesMatchWithoutRegardToCase) {
    // The only file in the folder has mixed case, so none of the lower-case or upper-case names
    // below matches it letter for letter.
    const std::string copy = copyModule(kTestModule, "LibPlatform_Test_Module.so");
    platform::ModuleHandle module = platform::loadLibrary(copy.c_str());
    ASSERT_NE(module, nullptr) << platform::lastLoadError();
    const char* names[] = {"libplatform_test_module.dll", "LIBPLATFORM_TEST_MODULE.DLL",
                           "libplatform_test_module.so", "LibPlatform_Test_Module.Dll"};
    // Each load is paired with a free, which brings the count back to the one load made above. The
    // module thus stays attached through the whole loop, and the journal shows a single attach and
    // a single detach at the end.
    for (const char* name : names) {
        std::string path = folder() + "/" + name;
        EXPECT_EQ(platform::loadLibrary(path.c_str()), module)
            << name << ": " << platform::lastLoadError();
        EXPECT_TRUE(platform::freeLibrary(module));
    }
    // The name reported is the spelling on disk, whichever spelling was asked for.
    EXPECT_EQ(platform::moduleFileName(module), copy);
    EXPECT_TRUE(platform::freeLibrary(module));
    EXPECT_EQ(journal::take(), "module attach; module detach")
        << "one module, however it was named";

    // Near misses: a letter missing from the stem, a cut extension, and no extension at all.
    // Ignoring case must not turn into matching by prefix or adding an extension.
    const char* strangers[] = {"libplatform_test_modul.dll", "libplatform_test_module.dl",
                               "libplatform_test_module"};
    for (const char* name : strangers) {
        std::string path = folder() + "/" + name;
        EXPECT_EQ(platform::loadLibrary(path.c_str()), nullptr) << name;
    }
}

TEST_F(ModuleTest, TheExactFileWinsOverOneThatDiffersInCase) {
    // Two different modules whose file names differ only in case. The request ends in ".dll", so
    // it first becomes the ".so" name and then equals this file exactly; the reported file name
    // tells which of the two was taken.
    const std::string exact = copyModule(kTestModule, "libplatform_test_module.so");
    copyModule(kLoaderModule, "LIBPLATFORM_TEST_MODULE.so");
    platform::ModuleHandle module =
        platform::loadLibrary((folder() + "/libplatform_test_module.dll").c_str());
    ASSERT_NE(module, nullptr) << platform::lastLoadError();
    EXPECT_EQ(platform::moduleFileName(module), exact);
    EXPECT_TRUE(platform::freeLibrary(module));
}

TEST_F(ModuleTest, BareNameIsFoundBesideTheCallingModule) {
    platform::ModuleHandle loader = platform::loadLibrary(builtModule(kLoaderModule).c_str());
    ASSERT_NE(loader, nullptr) << platform::lastLoadError();
    // The call to loadLibrary is made from within the loader module, so that module counts as the
    // caller and its folder is searched. Calling loadLibrary here with the same bare name would
    // make the test program the caller.
    auto loaderLoad = bind<LoaderLoad>(loader, "loaderLoad");
    ASSERT_NE(loaderLoad, nullptr);

    // Loaded by full path to have a handle to compare with: a bare name must lead to this very
    // module, not to a second copy.
    platform::ModuleHandle direct = platform::loadLibrary(builtModule(kTestModule).c_str());
    ASSERT_NE(direct, nullptr);
    for (const char* name : {"libplatform_test_module.so", "libplatform_test_module.dll",
                             "LIBPLATFORM_TEST_MODULE.DLL"}) {
        EXPECT_EQ(loaderLoad(name), direct) << name << ": " << platform::lastLoadError();
        // Drops the load that loaderLoad just made. The load made directly above is dropped after
        // the loop, and only that free detaches the module.
        platform::freeLibrary(direct);
    }
    platform::freeLibrary(direct);
    platform::freeLibrary(loader);
    EXPECT_EQ(journal::take(), "module attach; module detach");
}

TEST_F(ModuleTest, BareNameNotBesideTheCallerGoesOnlyToTheDefaultSearch) {
    // The dynamic loader also searches the folders in this variable, so a bare name that must not
    // be found could be found through it. An empty value counts as unset here.
    const char* searchPath = std::getenv("LD_LIBRARY_PATH");
    if (searchPath != nullptr && searchPath[0] != '\0')
        GTEST_SKIP() << "LD_LIBRARY_PATH widens the default search";

    // The program lies in another folder than the modules, and this library adds no path.
    EXPECT_EQ(platform::loadLibrary(kTestModule), nullptr);
    // The wording is the dynamic loader's own, which shows that the name went on to the default
    // search and failed there.
    EXPECT_NE(platform::lastLoadError().find("cannot open shared object file"), std::string::npos)
        << platform::lastLoadError();

    // A copy of the loader in a folder of its own finds no neighbour, until one is put beside it.
    platform::ModuleHandle loader =
        platform::loadLibrary(copyModule(kLoaderModule, kLoaderModule).c_str());
    ASSERT_NE(loader, nullptr) << platform::lastLoadError();
    auto loaderLoad = bind<LoaderLoad>(loader, "loaderLoad");
    ASSERT_NE(loaderLoad, nullptr);
    // At this point the folder holds nothing but the loader's copy. The same call succeeds once
    // the neighbour is copied in, so an earlier failure must not be remembered for the name.
    EXPECT_EQ(loaderLoad("libplatform_test_module.dll"), nullptr);
    // The capital L differs from the name asked for, so this also checks that the search beside
    // the caller ignores case and reads ".dll" as ".so".
    const std::string neighbour = copyModule(kTestModule, "Libplatform_Test_Module.so");
    platform::ModuleHandle found = loaderLoad("libplatform_test_module.dll");
    ASSERT_NE(found, nullptr) << platform::lastLoadError();
    EXPECT_EQ(platform::moduleFileName(found), neighbour);
    platform::freeLibrary(found);

    // The default places still serve names that lie there.
    platform::ModuleHandle system = platform::loadLibrary("libm.so.6");
    // libm.so.6 is the C maths library of glibc, which the dynamic loader finds without a path.
    EXPECT_NE(system, nullptr) << platform::lastLoadError();
    platform::freeLibrary(system);
    platform::freeLibrary(loader);
}

TEST_F(ModuleTest, BindSymbolFindsOnlyTheModulesOwnExports) {
    platform::ModuleHandle module = platform::loadLibrary(builtModule(kTestModule).c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(platform::bindSymbol(module, "testModuleRemember"), nullptr);
    EXPECT_NE(platform::bindSymbol(module, "testModuleData"), nullptr);
    // A plain dlsym on a module's handle also searches the libraries it depends on and would find
    // malloc in the C library. Null shows that such a find is not passed on as the module's own.
    EXPECT_EQ(platform::bindSymbol(module, "malloc"), nullptr)
        << "defined by a library the module links";
    EXPECT_EQ(platform::bindSymbol(module, "noSuchExport"), nullptr);
    EXPECT_NE(platform::lastLoadError().find("noSuchExport"), std::string::npos)
        << platform::lastLoadError();
    platform::freeLibrary(module);
}

// A library the program links was never opened through the loader: its handle, found by an
// address, must still be searchable (and searching it must not crash).
TEST_F(ModuleTest, BindSymbolSearchesALinkedLibraryFoundByAnAddress) {
    // Any address inside the library will do; a function of it is at hand because the program
    // links it.
    platform::ModuleHandle journalLibrary =
        platform::moduleOfAddress(reinterpret_cast<const void*>(&journal::take));
    ASSERT_NE(journalLibrary, nullptr);
    // C++ functions are exported under their mangled names. This one spells journal::take() with
    // the "cxx11" tag that libstdc++ adds because the function returns a std::string, so changing
    // its name, parameters or return type changes this text too.
    EXPECT_EQ(platform::bindSymbol(journalLibrary, "_ZN7journal4takeB5cxx11Ev"),
              reinterpret_cast<void*>(&journal::take));
    EXPECT_EQ(platform::bindSymbol(journalLibrary, "malloc"), nullptr);
    EXPECT_EQ(platform::bindSymbol(journalLibrary, "noSuchExport"), nullptr);
}

TEST_F(ModuleTest, BadHandlesAndNamesHaveDefinedAnswers) {
    int local = 0;
    // The address of a local variable is not null, yet no module has it as its handle. It gets
    // past a mere null check.
    void* notAModule = &local;
    EXPECT_EQ(platform::loadLibrary(nullptr), nullptr);
    EXPECT_EQ(platform::loadLibrary(""), nullptr);
    // Only the second of the two failures can be told from this text, as both calls come before it
    // is read.
    EXPECT_EQ(platform::lastLoadError(), "no module name given");
    EXPECT_EQ(platform::loadLibrary((folder() + "/absent.dll").c_str()), nullptr);
    // The message names the file that was really looked for, after ".dll" was turned into ".so".
    EXPECT_NE(platform::lastLoadError().find("absent.so"), std::string::npos)
        << platform::lastLoadError();

    EXPECT_FALSE(platform::freeLibrary(nullptr));
    EXPECT_FALSE(platform::freeLibrary(notAModule));
    // dlopen with a null name answers the handle of the program itself. It is a genuine handle,
    // but no load was counted for it, so there is none to drop.
    EXPECT_FALSE(platform::freeLibrary(dlopen(nullptr, RTLD_LAZY)))
        << "the program was not loaded by loadLibrary";

    EXPECT_EQ(platform::bindSymbol(nullptr, "malloc"), nullptr);
    EXPECT_EQ(platform::bindSymbol(notAModule, "malloc"), nullptr);
    // Here the handle is good and the symbol name is null, the reverse of the two calls before.
    EXPECT_EQ(platform::bindSymbol(dlopen(nullptr, RTLD_LAZY), nullptr), nullptr);

    // Filled beforehand so that the check below can see the text being emptied on failure rather
    // than left as it was.
    char buffer[8] = "unsure";
    EXPECT_EQ(platform::moduleFileName(notAModule, buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(platform::moduleFileName(notAModule), "");
    EXPECT_EQ(platform::moduleOfAddress(nullptr), nullptr);
    // Memory from the heap, and the stack variable below, lie in no loaded file, so there is no
    // module to answer.
    auto heap = std::make_unique<int>(0);
    EXPECT_EQ(platform::moduleOfAddress(heap.get()), nullptr);
    EXPECT_EQ(platform::moduleOfAddress(&local), nullptr);
}

TEST_F(ModuleTest, ModuleOfAnAddressIsTheModuleThatHoldsIt) {
    platform::ModuleHandle module = platform::loadLibrary(builtModule(kTestModule).c_str());
    ASSERT_NE(module, nullptr);
    void* platformLibrary = dlopen("libn3vplatform.so", RTLD_NOLOAD | RTLD_LAZY);
    ASSERT_NE(platformLibrary, nullptr);
    // Gives back the reference taken by asking. The handle can still be compared afterwards,
    // because the library stays loaded while the program linked to it runs.
    dlclose(platformLibrary);
    // Pairs an address with the handle it must lead to, for code and data alike. The program's own
    // handle is the one dlopen answers for a null name.
    struct AddressCase {
        const char* what;
        const void* address;
        platform::ModuleHandle expected;
    } cases[] = {
        {"code of a module", platform::bindSymbol(module, "testModuleRemember"), module},
        {"data of a module", platform::bindSymbol(module, "testModuleData"), module},
        {"code of the program", reinterpret_cast<const void*>(&builtModule),
         dlopen(nullptr, RTLD_LAZY)},
        {"code of the platform", reinterpret_cast<const void*>(&platform::freeLibrary),
         platformLibrary},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(platform::moduleOfAddress(c.address), c.expected) << c.what;
    platform::freeLibrary(module);
    // The one free above must be the last one. Had a lookup added a load, the detach entry would
    // be missing.
    EXPECT_EQ(journal::take(), "module attach; module detach") << "asking adds no load";
}

TEST_F(ModuleTest, ModuleFileNameIsTheFullPathCutToTheBuffer) {
    const std::string path = builtModule(kTestModule);
    platform::ModuleHandle module = platform::loadLibrary(path.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(platform::moduleFileName(module), path);

    // On Linux this link points to the running program's file, which gives the expected path
    // without asking the code under test.
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(platform::moduleFileName(nullptr), program);
    EXPECT_EQ(platform::moduleFileName(dlopen(nullptr, RTLD_LAZY)), program);

    char whole[4096];
    // The count answered leaves out the closing zero.
    EXPECT_EQ(platform::moduleFileName(module, whole, sizeof whole), path.size());
    EXPECT_EQ(std::string(whole), path);
    char small[5];
    // Five bytes hold four characters and the closing zero, so the path is cut to four and 4 is
    // the answer.
    EXPECT_EQ(platform::moduleFileName(module, small, sizeof small), 4u);
    EXPECT_EQ(std::string(small), path.substr(0, 4));
    char one[1] = {'x'};
    // A single byte has room for the closing zero only, so nothing is copied and the count is 0.
    EXPECT_EQ(platform::moduleFileName(module, one, 1), 0u);
    EXPECT_EQ(one[0], '\0');
    char untouched[2] = {'x', 'y'};
    // With size 0 not even the closing zero may be written, so the buffer must keep its contents.
    EXPECT_EQ(platform::moduleFileName(module, untouched, 0), 0u);
    EXPECT_EQ(untouched[0], 'x');
    EXPECT_EQ(platform::moduleFileName(module, nullptr, 10), 0u);

    // A relative path is made full as well.
    fs::path here = fs::current_path();
    fs::current_path(PLATFORM_TEST_MODULE_DIR);
    platform::ModuleHandle relative = platform::loadLibrary("./libplatform_test_loader.so");
    // Put back before the assertion, so that a failed load cannot leave the following tests in
    // another folder. It also means the name is asked for after the folder changed, so the full
    // path must not be worked out from the folder current at that time.
    fs::current_path(here);
    ASSERT_NE(relative, nullptr) << platform::lastLoadError();
    EXPECT_EQ(platform::moduleFileName(relative), builtModule(kLoaderModule));
    platform::freeLibrary(relative);
    platform::freeLibrary(module);
}

TEST_F(ModuleTest, LastLoadErrorBelongsToTheThread) {
    platform::loadLibrary("");
    // Starts with a text of its own, so that the empty answer expected later can only have come
    // from the thread.
    std::string theirs = "unset";
    std::thread([&] {
        theirs = platform::lastLoadError();
        // The thread now fails in a different way. The message of the first thread must still be
        // its own once this one has ended.
        platform::loadLibrary((folder() + "/absent.so").c_str());
    }).join();
    EXPECT_EQ(theirs, "") << "a new thread has no failure yet";
    EXPECT_EQ(platform::lastLoadError(), "no module name given");
    platform::ModuleHandle module = platform::loadLibrary(builtModule(kLoaderModule).c_str());
    EXPECT_EQ(platform::lastLoadError(), "no module name given") << "a success leaves it";
    platform::freeLibrary(module);
}

TEST_F(ModuleTest, ErrorModeIsKeptAndThePreviousOneAnswered) {
    // Each call answers the mode set before it, so the third call both checks 0x0001 and puts back
    // the mode the test started with.
    uint32_t original = platform::setErrorMode(0x8003);
    EXPECT_EQ(platform::setErrorMode(0x0001), 0x8003u);
    EXPECT_EQ(platform::setErrorMode(original), 0x0001u);
}

TEST_F(ModuleTest, EveryLoadCallIsCountedFoundOrNot) {
    // Other tests in the same process count too, so only the difference matters: two loads that
    // succeed, one absent file and one null name make 4.
    uint32_t before = platform::test::loadLibraryCalls();
    platform::ModuleHandle module = platform::loadLibrary(builtModule(kTestModule).c_str());
    platform::ModuleHandle again = platform::loadLibrary(builtModule(kTestModule).c_str());
    platform::loadLibrary((folder() + "/absent.dll").c_str());
    platform::loadLibrary(nullptr);
    EXPECT_EQ(platform::test::loadLibraryCalls() - before, 4u);
    platform::freeLibrary(again);
    platform::freeLibrary(module);
    EXPECT_EQ(platform::test::loadLibraryCalls() - before, 4u) << "freeing is not a load";
}

TEST_F(ModuleTest, ThreadExitPutsTheValuesBackAndTellsTheOwnerOnce) {
    platform::ModuleHandle module = platform::loadLibrary(builtModule(kTestModule).c_str());
    ASSERT_NE(module, nullptr);
    auto remember = bind<Remember>(module, "testModuleRemember");
    ASSERT_NE(remember, nullptr);
    // Drops the "module attach" entry, so that the checks below see only what thread exits write.
    journal::take();

    int seven = 7, nine = 9;
    // The entry lists what the two values point to, in order of index, when the thread ends. The
    // thread is joined first, so the entry is complete before it is read.
    std::thread([&] { remember(0, &seven) && remember(1, &nine); }).join();
    EXPECT_EQ(journal::take(), "module thread detach 7,9");
    // Index 0 was never set on this new thread, so it shows as "-"; values of the thread before
    // must not carry over.
    std::thread([&] { remember(1, &nine); }).join();
    EXPECT_EQ(journal::take(), "module thread detach -,9");
    // Storing null again leaves the thread with no value, which must count the same as never
    // having stored one.
    std::thread([&] { remember(0, &seven) && remember(0, nullptr); }).join();
    EXPECT_EQ(journal::take(), "") << "a thread that holds no value is not reported";

    platform::freeLibrary(module);
    EXPECT_EQ(journal::take(), "module detach");
}

TEST_F(ModuleTest, ThreadExitAfterTheOwnerIsUnloadedTellsNobody) {
    platform::ModuleHandle module = platform::loadLibrary(builtModule(kTestModule).c_str());
    ASSERT_NE(module, nullptr);
    auto remember = bind<Remember>(module, "testModuleRemember");
    // Allocated in the module's name by the test, so the slot can only go away through the
    // unloading itself.
    uint32_t testSlot = platform::allocThreadSlot(module);  // one the module does not free itself
    ASSERT_NE(testSlot, platform::kNoThreadSlot);

    int value = 5;
    SlotHoldingThread worker(remember, testSlot, &value);
    // The worker must have stored its values before the module goes, or its exit would have
    // nothing to report and the test would prove nothing.
    ASSERT_TRUE(worker.holdsItsValues());
    platform::freeLibrary(module);
    EXPECT_FALSE(isInProcess(builtModule(kTestModule)));
    EXPECT_EQ(platform::getThreadSlot(testSlot), nullptr);
    EXPECT_FALSE(platform::freeThreadSlot(testSlot)) << "released with its module";
    // Only now does the thread end, with the module's code already out of the process. A call to
    // its entry routine at this point would jump to memory that is gone, and a thread detach entry
    // would show up in the journal.
    worker.finish();
    EXPECT_EQ(journal::take(), "module attach; module detach");
}
