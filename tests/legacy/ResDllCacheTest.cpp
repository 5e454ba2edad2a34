// ResDllCacheTest.cpp - the cache of language libraries with the real libraries: accepted only
// with the right version answer, found under the full code and then its first two characters,
// answered from the cache without another look at the disk, released by Term, and kept inside
// the driver's folder.
#include "n3v/ResDllCache.h"

#include <gtest/gtest.h>

#include <cctype>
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

// The language code is put behind this stem to form the file name: "zh_cn" is looked for as
// N4VSTzh_cn and then as N4VSTzh.
constexpr const char* kBaseName = "N4VST";

struct FolderCase {
    const char* modulePath;
    const char* folder;
};

// The language libraries are looked for in the folder cut from the driver's path as the system
// spells it: '\' on Windows, '/' here, both in a path that mixes them.
TEST(LanguageLibraryFolder, IsCutAtTheLastSeparatorOfEitherKind) {
    // The separator stays in the folder, and a path without one gives an empty folder. The two
    // mixed paths need both kinds looked at: cut at its last '\' alone,
    // "Z:\work\build/bin/TRDB_N3V.dll" would give "Z:\work\".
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

// The library to copy and the name it gets in the folder are kept apart, so that a case can put
// one language's library under another's name.
struct LibraryFile {
    std::filesystem::path built;
    std::string as;
};

std::string library(const char* stem) {
    return n3vtest::libraryFile(stem);
}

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
    const char* built;  // the library put there as N4VSTen; null: none
    bool accepted;
};

TEST_F(ResDllCacheTest, TheEnglishLibraryServesOnlyWithTheAcceptedVersionAnswer) {
    const EnglishCase cases[] = {
        {"accepted", "N4VSTen", true},
        {"wrong-version", "N4VST_wrong_version", false},
        {"no-version-answer", nullptr, false},  // the owner's copy exports no GetResDllVersion
        {"missing", "", false},
    };
    for (const auto& c : cases) {
        LanguageFolder folder(caseFolder(c.name));
        const std::string english = folder.path(library("N4VSTen"));
        // A null entry puts a copy of the owner there under the library's name, an empty one puts
        // nothing there, and other entries name the built library to copy.
        if (c.built == nullptr)
            folder.add(legacytest::kBuiltOwner, library("N4VSTen"));
        else if (*c.built != '\0')
            folder.add(legacytest::builtLanguageLibrary(c.built), library("N4VSTen"));
        ResDllCache cache;
        cache.Init(folder.owner(), kBaseName);

        // The code is in capitals while the file has "en" in its name, so this also checks that
        // the case of the code does not matter.
        ModuleHandle module = cache.GetModule("EN");
        if (c.accepted) {
            // The owner has the same English text, so the string below cannot tell the two modules
            // apart; the handle and the file name do.
            EXPECT_NE(module, folder.owner()) << c.name;
            EXPECT_EQ(platform::moduleFileName(module), english) << c.name;
            EXPECT_EQ(stringOf(module, legacytest::kLogonErrorId), u"Logon Error") << c.name;
            continue;
        }
        EXPECT_EQ(module, folder.owner()) << c.name;
        EXPECT_EQ(stringOf(module, legacytest::kLogonErrorId), u"Logon Error") << c.name;
        // Without a file on disk there is nothing to load as a probe.
        if (c.built != nullptr && *c.built == '\0') continue;
        // A refused library is freed again: a load of our own is then its only one.
        ModuleHandle probe = platform::loadLibrary(english.c_str());
        ASSERT_NE(probe, nullptr) << c.name;
        EXPECT_TRUE(platform::freeLibrary(probe)) << c.name;
        // The first free gives back the probe's own load, so a second one can succeed only if
        // another load is still held. The cache has not been closed yet, so a refused library must
        // have been freed by GetModule itself.
        EXPECT_FALSE(platform::freeLibrary(probe)) << c.name << ": the refused load was kept";
    }
}

// The expected count takes in attempts that fail: with no file at all there are still 2, one for
// the full code and one for its first two characters.
struct ChineseCase {
    const char* name;
    std::vector<LibraryFile> files;
    std::string served;  // the file that serves zh_cn; empty: the owner
    uint32_t loadCalls;
};

TEST_F(ResDllCacheTest, ChineseOfChinaIsLookedForWholeThenByItsLanguageThenCached) {
    const auto zh = legacytest::builtLanguageLibrary("N4VSTzh");
    const auto de = legacytest::builtLanguageLibrary("N4VSTde");
    std::string upperCaseZh = library("N4VSTzh");
    // std::toupper is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast to unsigned char first.
    for (char& c : upperCaseZh) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // In the second case the German library stands under the zh_cn name: the file is chosen by its
    // name, and finding it ends the search after 1 load. The upper-case file must be found without
    // a further load call, so its count stays at 2.
    const ChineseCase cases[] = {
        {"only-zh", {{zh, library("N4VSTzh")}}, library("N4VSTzh"), 2},
        {"zh_cn-and-zh",
         {{de, library("N4VSTzh_cn")}, {zh, library("N4VSTzh")}},
         library("N4VSTzh_cn"),
         1},
        {"upper-case-file", {{zh, upperCaseZh}}, upperCaseZh, 2},
        {"neither", {}, "", 2},
    };
    for (const auto& c : cases) {
        LanguageFolder folder(caseFolder(c.name));
        for (const auto& file : c.files) folder.add(file.built, file.as);
        ResDllCache cache;
        cache.Init(folder.owner(), kBaseName);

        // The counter runs on from case to case, so differences are compared and not totals.
        uint32_t before = loadLibraryCalls();
        ModuleHandle module = cache.GetModule("zh_cn");
        EXPECT_EQ(loadLibraryCalls() - before, c.loadCalls) << c.name;
        if (c.served.empty())
            EXPECT_EQ(module, folder.owner()) << c.name;
        else
            EXPECT_PRED2(n3vtest::sameFile, platform::moduleFileName(module),
                         folder.path(c.served))
                << c.name;

        before = loadLibraryCalls();
        // Capitals and a trailing blank must lead to the entry made for "zh_cn". In the last case
        // that entry is the owner, so a search that found nothing is remembered too and does not
        // go back to the disk.
        EXPECT_EQ(cache.GetModule("ZH_CN "), module) << c.name;
        EXPECT_EQ(cache.GetModule("Zh_Cn"), module) << c.name;
        EXPECT_EQ(loadLibraryCalls(), before) << c.name << ": answered from the cache";
    }
}

TEST_F(ResDllCacheTest, ChineseTextsComeFromTheChineseLibrary) {
    LanguageFolder folder(scratch_.path());
    folder.add("N4VSTzh");
    ResDllCache cache;
    cache.Init(folder.owner(), kBaseName);
    // Just N4VSTzh is in the folder, so this text is reached by way of the shortened code.
    EXPECT_EQ(stringOf(cache.GetModule("zh_cn"), legacytest::kLogonErrorId), u"登录错误");
    EXPECT_EQ(stringOf(cache.GetModule("de"), legacytest::kLogonErrorId), u"Logon Error")
        << "a language without a library has the driver's own texts";
}

TEST_F(ResDllCacheTest, AClosedCacheAnswersNullAndTermReleasesEveryLibrary) {
    LanguageFolder folder(scratch_.path());
    folder.add("N4VSTde");
    folder.add("N4VSTzh");
    ResDllCache cache;
    // Null means that the cache is closed. An open cache answers with the owner when a language
    // has no library, as for "fr" below.
    EXPECT_EQ(cache.GetModule("de"), nullptr) << "before Init";
    cache.Term();  // closing a closed cache changes nothing

    cache.Init(folder.owner(), kBaseName);
    ModuleHandle german = cache.GetModule("de");
    ModuleHandle chinese = cache.GetModule("zh_cn");
    // zh_cn and zh_tw are two entries that both fall back to N4VSTzh. The system gives one handle
    // for a file loaded twice but counts both loads, so Term has to free it once for each entry.
    ModuleHandle chineseToo = cache.GetModule("zh_tw");
    ASSERT_NE(german, folder.owner());
    ASSERT_NE(chinese, folder.owner());
    EXPECT_EQ(chineseToo, chinese) << "one file, loaded once for each language";
    EXPECT_EQ(cache.GetModule("fr"), folder.owner());

    cache.Term();
    EXPECT_EQ(cache.GetModule("de"), nullptr) << "after Term";
    // Freeing fails when no load is left, so a load that Term had forgotten would show here as a
    // success.
    EXPECT_FALSE(platform::freeLibrary(german)) << "Term freed it";
    EXPECT_FALSE(platform::freeLibrary(chinese)) << "Term freed both of its loads";

    cache.Init(folder.owner(), kBaseName);
    EXPECT_EQ(platform::moduleFileName(cache.GetModule("DE")), folder.path(library("N4VSTde")))
        << "a later Init opens the cache again";
}

TEST_F(ResDllCacheTest, CodesThatCannotBeAFileNameGetTheDriversOwnModuleWithoutALoad) {
    LanguageFolder folder(scratch_.path());
    // What a code with a path in it would reach: N4VSTx/../de.dll is de.dll in the folder.
    folder.add(legacytest::builtLanguageLibrary("N4VSTde"), library("de"));
    // The folder must exist because some systems resolve "N4VSTx/../" step by step; without it the
    // path could not lead to the library put there as a lure.
    std::filesystem::create_directories(folder.path("N4VSTx"));
    ResDllCache cache;
    cache.Init(folder.owner(), kBaseName);
    // Blanks alone count as no code, while a blank inside a code makes it unusable. The cast gives
    // the last element the type const char*, since a bare nullptr in the list would leave the
    // element type impossible to deduce.
    for (const char* code :
         {"", "   ", "x/../de", "x\\..\\de", "d e", static_cast<const char*>(nullptr)}) {
        uint32_t before = loadLibraryCalls();
        EXPECT_EQ(cache.GetModule(code), folder.owner()) << (code ? code : "(null)");
        // The unchanged count shows that the code itself was refused; the owner would also be the
        // answer after a load that failed.
        EXPECT_EQ(loadLibraryCalls(), before) << (code ? code : "(null)");
    }
}

TEST(ResDllRelease, CountedLoadsAreReleasedByTheLastCountedRelease) {
    n3vtest::ScratchFolder scratch;
    LanguageFolder folder(scratch.path());
    folder.add("N4VSTde");
    ModuleHandle slot = nullptr;
    // The two counted calls make one load and a count of 2. The first release brings it to 1,
    // answers false and leaves the slot filled; the second brings it to 0, frees the library and
    // clears the slot.
    ModuleHandle german = LoadResDllForLanguage(folder.owner(), kBaseName, &slot, true, "de");
    ASSERT_EQ(slot, german);
    ASSERT_NE(german, folder.owner());
    EXPECT_EQ(LoadResDllForLanguage(folder.owner(), kBaseName, &slot, true, "de"), german)
        << "a filled slot is answered as it is";
    EXPECT_FALSE(ReleaseResDll(&slot, true)) << "one counted load is left";
    EXPECT_EQ(slot, german);
    EXPECT_TRUE(ReleaseResDll(&slot, true));
    EXPECT_EQ(slot, nullptr);
    // Nothing is left to release here, which counts as done, so the answer is true and the count
    // is not taken below zero.
    EXPECT_TRUE(ReleaseResDll(&slot, true)) << "an empty slot";
    EXPECT_TRUE(ReleaseResDll(nullptr, false));
    EXPECT_FALSE(platform::freeLibrary(german)) << "the library was freed once, as loaded once";
}

}  // namespace
