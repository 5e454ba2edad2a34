// ResManagerTest.cpp - the resource manager over real libraries in folders of the test's own: the
// manager's count, the collection cache, the choice of a source for a locale, how often libraries
// are looked for, the texts and bytes of the sources, what a collection's release unloads, and
// many threads asking one collection at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AnsiCodePageScope.h"
#include "LocaleScope.h"
#include "ResourceFolder.h"
#include "ScratchFolder.h"
#include "StringText.h"
#include "ThreadRun.h"
#include "morlib/SResManager.h"
#include "platform/ModuleTestHooks.h"

using namespace MorlibKQ500;

namespace {

// Asks the resource manager for modules, texts and bytes, and checks which library answered, how
// many loads it took and what stays loaded. A test fills a folder with language libraries and
// often a module, takes a reference to the global manager, gets a collection for that folder and
// then sends it requests with a locale. The manager is shared by the whole process, so a test must
// give back the references it took, or the next one starts with a manager already there. Code page
// and thread locale also change the answers, so they are set before the requests that depend on
// them.
constexpr const char* kCollection = "Coll";
constexpr uint32_t kGerman = 1031;
constexpr uint32_t kEnglish = 1033;
constexpr uint32_t kFrench = 1036;
// Windows locale identifiers keep the language in the low ten bits: 2052 is 2 * 1024 + 4 and 3076
// is 3 * 1024 + 4, the same language 4 with another region. The cases below expect the second not
// to be served by the zh_CN library.
constexpr uint32_t kChinese = 2052;
constexpr uint32_t kChineseHongKong = 3076;

constexpr uint32_t kOneCommandId = 10010;
// The three strings lie around the limit of 512 characters: one below it, one exactly at it and
// one beyond it.
constexpr uint32_t kString511Id = 2;
constexpr uint32_t kString512Id = 3;
constexpr uint32_t kString600Id = 4;
constexpr uint32_t kHtmlId = 5;
constexpr uint32_t kInvalidHtmlId = 6;
constexpr uint32_t kBlobId = 7;

const char* const kEnglishText = "Only one command can execute at a time.";
// The same sentence in two code pages: one letter takes a single byte in 1252 and two in 936, so
// each text is right only while its code page is active.
const char* const kGermanText1252 = "Es kann immer nur ein Befehl ausgef\xFChrt werden.";
const char* const kGermanText936 = "Es kann immer nur ein Befehl ausgef\xA8\xB9hrt werden.";
const char* const kChineseText936 =
    "\xD2\xBB\xB4\xCE\xD6\xBB\xC4\xDC\xD6\xB4\xD0\xD0\xD2\xBB\xCC\xF5\xC3\xFC\xC1\xEE\xA1\xA3";
const char* const kModuleText = "The module's own text.";

// The strings of the test module: letters, capitals and digits repeated.
std::string repeated(const char* cycle, size_t length) {
    std::string text;
    const size_t period = std::char_traits<char>::length(cycle);
    // Starts the cycle again at its end: 511 characters of a 26-letter cycle are 19 whole
    // alphabets (494) and the 17 letters up to "q". The cycle must not be empty, as its length is
    // the divisor.
    for (size_t i = 0; i < length; ++i) text += cycle[i % period];
    return text;
}

// The count of `object` without changing it.
int32_t countOf(CRefCount* object) {
    // Release answers the count left after its own decrement, so the reference added here is not
    // in the result. The caller needs a live reference already, and the number is exact only while
    // no other thread changes it.
    object->AddRef();
    return object->Release();
}

// One manager reference for one test.
class ManagerScope {
  public:
    // A failure is recorded but does not end the test. Declare the scope before the collections of
    // a test: locals are destroyed in reverse order, so the collections are let go first and the
    // manager after them.
    ManagerScope() { EXPECT_TRUE(initResourceManager()); }
    ~ManagerScope() { termResourceManager(); }
    // A copy would give back the same manager reference a second time.
    ManagerScope(const ManagerScope&) = delete;
    ManagerScope& operator=(const ManagerScope&) = delete;
};

// GoogleTest builds a new fixture for each test, so no folder or library file is shared between
// two tests.
class ResManagerTest : public ::testing::Test {
  protected:
    // A folder of its own for each case of a test.
    n3vtest::ResourceFolder& folder(const std::string& name) {
        // The folders are held by pointer, so a reference handed out earlier stays valid when the
        // vector grows.
        folders_.push_back(std::make_unique<n3vtest::ResourceFolder>(
            scratch_.path() / name, MESSAGE_LIBRARY_DIR, RESOURCE_TEST_MODULE));
        return *folders_.back();
    }

    static SResCollectionImpl* implOf(const CSmartRefCountPtr<SResCollection>& collection) {
        // Null for an empty pointer or another class. No reference is added, so the result is good
        // only while the collection is held.
        return dynamic_cast<SResCollectionImpl*>(collection.get());
    }

    // Declared before folders_ so that it is destroyed after them: the folders lie inside this
    // one.
    n3vtest::ScratchFolder scratch_;
    std::vector<std::unique_ptr<n3vtest::ResourceFolder>> folders_;
};

}  // namespace

TEST_F(ResManagerTest, ManagerLivesWhileItHasUsers) {
    n3vtest::ResourceFolder& here = folder("none");
    EXPECT_EQ(g_pGlobalResManager.load(), nullptr);
    // Without a manager a request gives an empty pointer instead of failing, and an empty
    // collection gives no module.
    EXPECT_FALSE(getResCollection(kCollection, here.directory().c_str(), nullptr));
    EXPECT_EQ(getResourceModule(CSmartRefCountPtr<SResCollection>(), kEnglish), nullptr);

    EXPECT_TRUE(initResourceManager());
    SResManager* manager = g_pGlobalResManager.load();
    ASSERT_NE(manager, nullptr);
    // The second call only adds a user: the manager stays the same object, survives the first
    // release and goes with the second. A further release with no manager left still answers true
    // and changes nothing.
    EXPECT_TRUE(initResourceManager());
    EXPECT_EQ(g_pGlobalResManager.load(), manager);
    EXPECT_TRUE(termResourceManager());
    EXPECT_EQ(g_pGlobalResManager.load(), manager);
    EXPECT_TRUE(termResourceManager());
    EXPECT_EQ(g_pGlobalResManager.load(), nullptr);
    EXPECT_TRUE(termResourceManager());
    EXPECT_EQ(g_pGlobalResManager.load(), nullptr);
}

TEST_F(ResManagerTest, CollectionsAreCachedByFolderNameAndModule) {
    n3vtest::ResourceFolder& here = folder("cache");
    platform::ModuleHandle first = here.loadModule("first");
    platform::ModuleHandle second = here.loadModule("second");
    ManagerScope manager;
    const std::string directory = here.directory();

    CSmartRefCountPtr<SResCollection> a = getResCollection(kCollection, directory.c_str(), first);
    CSmartRefCountPtr<SResCollection> b = getResCollection(kCollection, directory.c_str(), first);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    ASSERT_NE(implOf(a), nullptr);
    EXPECT_EQ(text(implOf(a)->getName()), "Coll_res");
    EXPECT_EQ(countOf(a.get()), 3);  // a, b and the cache

    // Same folder and name but another module: a new collection takes the place of the cached one,
    // while `a` keeps its own module. A null module then matches whatever is cached for that
    // folder and name, here `c`.
    CSmartRefCountPtr<SResCollection> c = getResCollection(kCollection, directory.c_str(), second);
    EXPECT_NE(c.get(), a.get());
    EXPECT_EQ(getResourceModule(a, kEnglish), first);  // the old one still answers its holders
    EXPECT_EQ(getResourceModule(c, kEnglish), second);
    EXPECT_EQ(getResCollection(kCollection, directory.c_str(), nullptr).get(), c.get());
    EXPECT_NE(getResCollection(kCollection, (directory + "other/").c_str(), nullptr).get(), c.get());
}

TEST_F(ResManagerTest, SourceFollowsTheLanguageThenEnglishThenTheModule) {
    struct Case {
        uint32_t lcid;
        // The first text is the language the library is built for, the second the suffix of its
        // file name; {"zh_CN", "xx"} puts the Chinese library into Coll_res_xx.
        std::vector<std::pair<const char*, const char*>> libraries;  // built language, as
        bool withModule;
        const char* chosenFile;  // the library chosen ("Coll_res_de"); null: none
        // An empty text means that the module itself was used last.
        const char* lastUsed;    // null: none yet
    };
    // The rows go down the order of choice for German: its own library, then English, then the
    // module, then nothing. An "xx" library answers locale 0 only and is not remembered as last
    // used; German with the same two files still gets "de".
    const Case cases[] = {
        {kGerman, {{"de", "de"}, {"en", "en"}}, true, "Coll_res_de", "de"},
        {kGerman, {{"en", "en"}}, true, "Coll_res_en", "en"},
        {kGerman, {}, true, "owner", ""},
        {kGerman, {}, false, nullptr, nullptr},
        {0, {{"zh_CN", "xx"}, {"de", "de"}}, true, "Coll_res_xx", nullptr},
        {kGerman, {{"zh_CN", "xx"}, {"de", "de"}}, true, "Coll_res_de", "de"},
        {kChinese, {{"zh_CN", "zh_CN"}, {"en", "en"}}, true, "Coll_res_zh_CN", "zh_CN"},
        {kChineseHongKong, {{"zh_CN", "zh_CN"}, {"en", "en"}}, true, "Coll_res_en", "en"},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        // A new folder and a new manager for each row, so neither files nor cached collections of
        // an earlier row can answer.
        n3vtest::ResourceFolder& here = folder("case" + std::to_string(caseNumber++));
        for (const auto& [language, as] : c.libraries) here.addLanguage(kCollection, language, as);
        platform::ModuleHandle owner = c.withModule ? here.loadModule("owner") : nullptr;
        ManagerScope manager;
        CSmartRefCountPtr<SResCollection> collection =
            getResCollection(kCollection, here.directory().c_str(), owner);
        ASSERT_TRUE(collection);
        SResCollectionImpl* impl = implOf(collection);
        ASSERT_NE(impl, nullptr);
        platform::ModuleHandle chosen = getResourceModule(collection, c.lcid);
        // Read after the request, because it is the request that sets the last used source.
        SResourceSource* last = impl->getLastUsed();
        // The counter has already moved on when the folder was named, hence the minus one.
        SCOPED_TRACE("case " + std::to_string(caseNumber - 1));
        // With no source at all, texts come back empty and binary data is refused.
        if (c.chosenFile == nullptr) {
            EXPECT_EQ(chosen, nullptr);
            EXPECT_EQ(text(collection->getString(kOneCommandId, c.lcid)), "");
            EXPECT_EQ(text(collection->getHtml(kHtmlId, c.lcid)), "");
            SSimpleBuffer bytes;
            EXPECT_FALSE(collection->getBinary(kBlobId, platform::ResourceType::named("Blob"),
                                               bytes, c.lcid));
        } else {
            EXPECT_EQ(n3vtest::moduleFile(chosen), n3vtest::libraryFile(c.chosenFile));
        }
        if (c.lastUsed == nullptr) {
            EXPECT_EQ(last, nullptr);
        } else {
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(text(last->getLanguage()), c.lastUsed);
        }
    }
}

TEST_F(ResManagerTest, LocaleZeroIsTheThreadsWithoutAnXxLibrary) {
    n3vtest::ResourceFolder& here = folder("thread");
    here.addLanguage(kCollection, "de");
    here.addLanguage(kCollection, "en");
    ManagerScope manager;
    CSmartRefCountPtr<SResCollection> collection =
        getResCollection(kCollection, here.directory().c_str(), nullptr);
    // Locale 0 now means German. A locale that is named does not fall back to the thread's: French
    // has no library here and gets English.
    ThreadLocaleScope german(kGerman);
    EXPECT_EQ(n3vtest::moduleFile(getResourceModule(collection, 0)), n3vtest::libraryFile("Coll_res_de"));
    EXPECT_EQ(n3vtest::moduleFile(getResourceModule(collection, kFrench)), n3vtest::libraryFile("Coll_res_en"));
}

TEST_F(ResManagerTest, LibrariesAreLookedForAsOftenAsTheyAreMissing) {
    struct Case {
        std::vector<const char*> languages;
        uint32_t lcid;
        uint32_t firstLoads;  // the "_xx" probe included
        uint32_t laterLoads;
    };
    // German with only "en" present costs three loads at first: "_xx", "de" and "en". Later
    // requests try "de" again but take the loaded "en", so they cost one. The "_xx" probe is made
    // once per collection, and a library that was not found is tried again at each request.
    const Case cases[] = {
        {{"de"}, kGerman, 2, 0},        // found once, then taken again
        {{"en"}, kGerman, 3, 1},        // one more try for German each time
        {{}, kGerman, 3, 2},            // German and English each time
        {{"en"}, kEnglish, 2, 0},       // English found as the language itself
        {{}, kEnglish, 3, 2},           // English tried as the language, then as the fall-back
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        n3vtest::ResourceFolder& here = folder("loads" + std::to_string(caseNumber++));
        for (const char* language : c.languages) here.addLanguage(kCollection, language);
        platform::ModuleHandle owner = here.loadModule("owner");
        ManagerScope manager;
        CSmartRefCountPtr<SResCollection> collection =
            getResCollection(kCollection, here.directory().c_str(), owner);
        // The counter is a running total, so only differences count. It is read after the owner
        // and the collection are in place, which leaves just the loads of the request itself.
        uint32_t before = platform::test::loadLibraryCalls();
        getResourceModule(collection, c.lcid);
        EXPECT_EQ(platform::test::loadLibraryCalls() - before, c.firstLoads) << caseNumber - 1;
        // Repeated to show that the cost stays the same and does not fall off after the second
        // request.
        for (int request = 0; request < 3; ++request) {
            before = platform::test::loadLibraryCalls();
            getResourceModule(collection, c.lcid);
            EXPECT_EQ(platform::test::loadLibraryCalls() - before, c.laterLoads)
                << caseNumber - 1 << " request " << request;
        }
    }
}

TEST_F(ResManagerTest, StringsAreCutAtTheirBufferAndConvertedToTheCodePage) {
    n3vtest::ResourceFolder& here = folder("texts");
    here.addLanguage(kCollection, "de");
    here.addLanguage(kCollection, "zh_CN");
    platform::ModuleHandle owner = here.loadModule("owner");
    ManagerScope manager;
    CSmartRefCountPtr<SResCollection> collection =
        getResCollection(kCollection, here.directory().c_str(), owner);

    AnsiCodePageScope western(1252);
    // This folder has no English library, so these requests end at the module, which holds the
    // long strings.
    EXPECT_EQ(text(collection->getString(kString511Id, kEnglish)),
              repeated("abcdefghijklmnopqrstuvwxyz", 511));
    EXPECT_EQ(text(collection->getString(kString512Id, kEnglish)),
              repeated("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 512));
    // The string of 600 characters is cut to its first 512; being too long is no error.
    EXPECT_EQ(text(collection->getString(kString600Id, kEnglish)), repeated("0123456789", 512));
    // The German library lacks the module's strings: the module gives them.
    EXPECT_EQ(text(collection->getString(kString511Id, kGerman)).size(), 511u);
    // Both the German library and the module have this id. The library goes first, and English
    // gets the module's text for want of a library.
    EXPECT_EQ(text(collection->getString(kOneCommandId, kGerman)), kGermanText1252);
    EXPECT_EQ(text(collection->getString(kOneCommandId, kEnglish)), kModuleText);
    EXPECT_EQ(text(collection->getString(99, kGerman)), "");
    {
        // Ends with the block, so the HTML checks below are back in 1252, where the accented
        // letter is the single byte E9.
        AnsiCodePageScope chinese(936);
        EXPECT_EQ(text(collection->getString(kOneCommandId, kChinese)), kChineseText936);
    }
    EXPECT_EQ(text(collection->getHtml(kHtmlId, kGerman)), "<p>caf\xE9</p>");
    // HTML that cannot be converted comes back as "?", while a missing id gives an empty text.
    EXPECT_EQ(text(collection->getHtml(kInvalidHtmlId, kGerman)), "?");
    EXPECT_EQ(text(collection->getHtml(99, kGerman)), "");
}

TEST_F(ResManagerTest, BinaryResourcesReplaceTheBufferContent) {
    n3vtest::ResourceFolder& here = folder("binary");
    platform::ModuleHandle owner = here.loadModule("owner");
    ManagerScope manager;
    CSmartRefCountPtr<SResCollection> collection =
        getResCollection(kCollection, here.directory().c_str(), owner);
    SSimpleBuffer bytes;
    // Old content of three bytes: the result must be exactly the five bytes of the resource, not
    // eight.
    ASSERT_TRUE(bytes.append("old", 3));
    ASSERT_TRUE(collection->getBinary(kBlobId, platform::ResourceType::named("blob"), bytes, kGerman));
    const uint8_t expected[] = {0x00, 0x01, 0xFE, 0xFF, 0x80};
    // Stops the test on a wrong size, as memcmp would otherwise read beyond the data.
    ASSERT_EQ(bytes.getBytesUsed(), sizeof expected);
    EXPECT_EQ(std::memcmp(bytes.getData(), expected, sizeof expected), 0);
    // The same id under another type is not found. The failed call still empties the buffer and
    // leaves it on the shared empty data.
    EXPECT_FALSE(collection->getBinary(kBlobId, platform::ResourceType::numbered(10), bytes, kGerman));
    EXPECT_EQ(bytes.getBytesUsed(), 0u);
    EXPECT_EQ(bytes.getBufferData(), g_emptyBufferData());
}

TEST_F(ResManagerTest, ReleasedCollectionUnloadsItsLibraries) {
    n3vtest::ResourceFolder& here = folder("lifetime");
    here.addLanguage(kCollection, "de");
    here.addLanguage(kCollection, "en");
    platform::ModuleHandle owner = here.loadModule("owner");
    // Taken by hand instead of with ManagerScope, because the manager has to go in the middle of
    // the test while the collection is still held.
    EXPECT_TRUE(initResourceManager());
    CSmartRefCountPtr<SResCollection> collection =
        getResCollection(kCollection, here.directory().c_str(), owner);
    // Compared after the requests below: a reference left behind by any of them would keep the
    // collection, and so its libraries, loaded for good.
    const int32_t count = countOf(collection.get());
    platform::ModuleHandle german = nullptr;
    for (int i = 0; i < 1000; ++i) german = getResourceModule(collection, kGerman);
    platform::ModuleHandle english = getResourceModule(collection, kEnglish);
    EXPECT_EQ(countOf(collection.get()), count);
    EXPECT_EQ(n3vtest::moduleFile(german), n3vtest::libraryFile("Coll_res_de"));
    EXPECT_EQ(n3vtest::moduleFile(english), n3vtest::libraryFile("Coll_res_en"));

    termResourceManager();
    EXPECT_EQ(n3vtest::moduleFile(german), n3vtest::libraryFile("Coll_res_de"));  // the caller still holds it
    // The manager and its cache are gone, so this is the last reference. The handles are now stale
    // and serve only to ask for a file name, which is empty for an unloaded module.
    collection = nullptr;
    EXPECT_EQ(n3vtest::moduleFile(german), "");
    EXPECT_EQ(n3vtest::moduleFile(english), "");
    EXPECT_EQ(n3vtest::moduleFile(owner), n3vtest::libraryFile("owner"));  // the module is the component's own
}

TEST_F(ResManagerTest, ThreadsAskingAtOnceLoadEachLibraryOnce) {
    n3vtest::ResourceFolder& here = folder("threads");
    for (const char* language : {"de", "en", "zh_CN"}) here.addLanguage(kCollection, language);
    platform::ModuleHandle owner = here.loadModule("owner");
    ManagerScope manager;
    CSmartRefCountPtr<SResCollection> collection =
        getResCollection(kCollection, here.directory().c_str(), owner);
    // One code page for all threads, and one that can hold all three texts; 1252 has no Chinese
    // characters.
    AnsiCodePageScope chinese(936);
    const uint32_t lcids[] = {kGerman, kEnglish, kChinese};
    // In the order of lcids, as one index picks from both arrays.
    const char* const texts[] = {kGermanText936, kEnglishText, kChineseText936};
    const uint32_t before = platform::test::loadLibraryCalls();
    std::atomic<int> wrong{0};
    threadrun::runTogether(8, [&](int thread) {
        for (int i = 0; i < 300; ++i) {
            // Shifts the language by thread, so that different libraries are asked for at the same
            // time: thread 0 begins with German, thread 1 with English, thread 2 with Chinese.
            int which = (thread + i) % 3;
            if (text(collection->getString(kOneCommandId, lcids[which])) != texts[which]) ++wrong;
        }
    });
    EXPECT_EQ(wrong.load(), 0);
    // 8 threads with 300 requests each make 2400 requests but only four loads, so threads that
    // meet at a library not yet loaded must not each load it.
    EXPECT_EQ(platform::test::loadLibraryCalls() - before, 4u);  // "_xx" probe, de, en, zh_CN
}
