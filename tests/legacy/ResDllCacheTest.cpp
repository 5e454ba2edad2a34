// ResDllCacheTest.cpp - the cache of language libraries with the real libraries: accepted only
// with the right version answer, found under the full code and then its first two characters,
// answered from the cache without another look at the disk, released by Term, and kept inside
// the driver's folder.
#include "n3v/ResDllCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageFolder.h"
#include "ScratchFolder.h"
#include "n3v/LanguageLibrary.h"
#include "platform/ModuleTestHooks.h"

namespace {

using legacytest::LanguageFolder;
using legacytest::stringOf;
using platform::ModuleHandle;
using platform::test::loadLibraryCalls;

constexpr const char* kBaseName = "N4VST";

struct FolderCase {
    const char* modulePath;
    const char* folder;
};

// The language libraries are looked for in the folder cut from the driver's path as the system
// spells it: '\' on Windows, '/' here, both in a path that mixes them.
TEST(LanguageLibraryFolder, IsCutAtTheLastSeparatorOfEitherKind) {
    const FolderCase cases[] = {
        {"/opt/report/lib/libtrdb_n3v.so", "/opt/report/lib/"},
        {"C:\\Program Files\\Report\\TRDB_N3V.dll", "C:\\Program Files\\Report\\"},
        {"Z:\\work/build\\bin\\TRDB_N3V.dll", "Z:\\work/build\\bin\\"},
        {"Z:\\work\\build/bin/TRDB_N3V.dll", "Z:\\work\\build/bin/"},
        {"C:\\TRDB_N3V.dll", "C:\\"},
        {"TRDB_N3V.dll", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOfModulePath(c.modulePath), c.folder) << c.modulePath;
}

struct LibraryFile {
    std::filesystem::path built;
    const char* as;
};

class ResDllCacheTest : public ::testing::Test {
  protected:
    // A folder of its own for each case of a test.
    std::filesystem::path caseFolder(const std::string& name) const {
        return scratch_.path() / name;
    }

    n3vtest::ScratchFolder scratch_;
};

struct EnglishCase {
    const char* name;
    const char* built;  // the file put there as N4VSTen.so; null: none
    bool accepted;
};

TEST_F(ResDllCacheTest, TheEnglishLibraryServesOnlyWithTheAcceptedVersionAnswer) {
    const EnglishCase cases[] = {
        {"accepted", "N4VSTen.so", true},
        {"wrong-version", "N4VST_wrong_version.so", false},
        {"no-version-answer", nullptr, false},  // the owner's copy exports no GetResDllVersion
        {"missing", "", false},
    };
    for (const auto& c : cases) {
        LanguageFolder folder(caseFolder(c.name));
        const std::string library = folder.path("N4VSTen.so");
        if (c.built == nullptr)
            folder.add(legacytest::kBuiltOwner, "N4VSTen.so");
        else if (*c.built != '\0')
            folder.add(legacytest::builtLanguageLibrary(c.built), "N4VSTen.so");
        ResDllCache cache;
        cache.Init(folder.owner(), kBaseName);

        ModuleHandle module = cache.GetModule("EN");
        if (c.accepted) {
            EXPECT_NE(module, folder.owner()) << c.name;
            EXPECT_EQ(platform::moduleFileName(module), library) << c.name;
            EXPECT_EQ(stringOf(module, legacytest::kLogonErrorId), u"Logon Error") << c.name;
            continue;
        }
        EXPECT_EQ(module, folder.owner()) << c.name;
        EXPECT_EQ(stringOf(module, legacytest::kLogonErrorId), u"Logon Error") << c.name;
        if (c.built != nullptr && *c.built == '\0') continue;
        // A refused library is freed again: a load of our own is then its only one.
        ModuleHandle probe = platform::loadLibrary(library.c_str());
        ASSERT_NE(probe, nullptr) << c.name;
        EXPECT_TRUE(platform::freeLibrary(probe)) << c.name;
        EXPECT_FALSE(platform::freeLibrary(probe)) << c.name << ": the refused load was kept";
    }
}

struct ChineseCase {
    const char* name;
    std::vector<LibraryFile> files;
    const char* served;  // the file that serves zh_cn; null: the owner
    uint32_t loadCalls;
};

TEST_F(ResDllCacheTest, ChineseOfChinaIsLookedForWholeThenByItsLanguageThenCached) {
    const auto zh = legacytest::builtLanguageLibrary("N4VSTzh.so");
    const auto de = legacytest::builtLanguageLibrary("N4VSTde.so");
    const ChineseCase cases[] = {
        {"only-zh", {{zh, "N4VSTzh.so"}}, "N4VSTzh.so", 2},
        {"zh_cn-and-zh", {{de, "N4VSTzh_cn.so"}, {zh, "N4VSTzh.so"}}, "N4VSTzh_cn.so", 1},
        {"upper-case-file", {{zh, "N4VSTZH.SO"}}, "N4VSTZH.SO", 2},
        {"neither", {}, nullptr, 2},
    };
    for (const auto& c : cases) {
        LanguageFolder folder(caseFolder(c.name));
        for (const auto& file : c.files) folder.add(file.built, file.as);
        ResDllCache cache;
        cache.Init(folder.owner(), kBaseName);

        uint32_t before = loadLibraryCalls();
        ModuleHandle module = cache.GetModule("zh_cn");
        EXPECT_EQ(loadLibraryCalls() - before, c.loadCalls) << c.name;
        if (c.served == nullptr)
            EXPECT_EQ(module, folder.owner()) << c.name;
        else
            EXPECT_EQ(platform::moduleFileName(module), folder.path(c.served)) << c.name;

        before = loadLibraryCalls();
        EXPECT_EQ(cache.GetModule("ZH_CN "), module) << c.name;
        EXPECT_EQ(cache.GetModule("Zh_Cn"), module) << c.name;
        EXPECT_EQ(loadLibraryCalls(), before) << c.name << ": answered from the cache";
    }
}

TEST_F(ResDllCacheTest, ChineseTextsComeFromTheChineseLibrary) {
    LanguageFolder folder(scratch_.path());
    folder.add("N4VSTzh.so");
    ResDllCache cache;
    cache.Init(folder.owner(), kBaseName);
    EXPECT_EQ(stringOf(cache.GetModule("zh_cn"), legacytest::kLogonErrorId), u"登录错误");
    EXPECT_EQ(stringOf(cache.GetModule("de"), legacytest::kLogonErrorId), u"Logon Error")
        << "a language without a library has the driver's own texts";
}

TEST_F(ResDllCacheTest, AClosedCacheAnswersNullAndTermReleasesEveryLibrary) {
    LanguageFolder folder(scratch_.path());
    folder.add("N4VSTde.so");
    folder.add("N4VSTzh.so");
    ResDllCache cache;
    EXPECT_EQ(cache.GetModule("de"), nullptr) << "before Init";
    cache.Term();  // closing a closed cache changes nothing

    cache.Init(folder.owner(), kBaseName);
    ModuleHandle german = cache.GetModule("de");
    ModuleHandle chinese = cache.GetModule("zh_cn");
    ModuleHandle chineseToo = cache.GetModule("zh_tw");
    ASSERT_NE(german, folder.owner());
    ASSERT_NE(chinese, folder.owner());
    EXPECT_EQ(chineseToo, chinese) << "one file, loaded once for each language";
    EXPECT_EQ(cache.GetModule("fr"), folder.owner());

    cache.Term();
    EXPECT_EQ(cache.GetModule("de"), nullptr) << "after Term";
    EXPECT_FALSE(platform::freeLibrary(german)) << "Term freed it";
    EXPECT_FALSE(platform::freeLibrary(chinese)) << "Term freed both of its loads";

    cache.Init(folder.owner(), kBaseName);
    EXPECT_EQ(platform::moduleFileName(cache.GetModule("DE")), folder.path("N4VSTde.so"))
        << "a later Init opens the cache again";
}

TEST_F(ResDllCacheTest, CodesThatCannotBeAFileNameGetTheDriversOwnModuleWithoutALoad) {
    LanguageFolder folder(scratch_.path());
    // What a code with a path in it would reach: N4VSTx/../de.dll is de.dll in the folder.
    folder.add(legacytest::builtLanguageLibrary("N4VSTde.so"), "de.so");
    std::filesystem::create_directories(folder.path("N4VSTx"));
    ResDllCache cache;
    cache.Init(folder.owner(), kBaseName);
    for (const char* code :
         {"", "   ", "x/../de", "x\\..\\de", "d e", static_cast<const char*>(nullptr)}) {
        uint32_t before = loadLibraryCalls();
        EXPECT_EQ(cache.GetModule(code), folder.owner()) << (code ? code : "(null)");
        EXPECT_EQ(loadLibraryCalls(), before) << (code ? code : "(null)");
    }
}

TEST(ResDllRelease, CountedLoadsAreReleasedByTheLastCountedRelease) {
    n3vtest::ScratchFolder scratch;
    LanguageFolder folder(scratch.path());
    folder.add("N4VSTde.so");
    ModuleHandle slot = nullptr;
    ModuleHandle german = LoadResDllForLanguage(folder.owner(), kBaseName, &slot, true, "de");
    ASSERT_EQ(slot, german);
    ASSERT_NE(german, folder.owner());
    EXPECT_EQ(LoadResDllForLanguage(folder.owner(), kBaseName, &slot, true, "de"), german)
        << "a filled slot is answered as it is";
    EXPECT_FALSE(ReleaseResDll(&slot, true)) << "one counted load is left";
    EXPECT_EQ(slot, german);
    EXPECT_TRUE(ReleaseResDll(&slot, true));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(ReleaseResDll(&slot, true)) << "an empty slot";
    EXPECT_TRUE(ReleaseResDll(nullptr, false));
    EXPECT_FALSE(platform::freeLibrary(german)) << "the library was freed once, as loaded once";
}

}  // namespace
