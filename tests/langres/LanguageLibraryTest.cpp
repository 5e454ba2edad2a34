// LanguageLibraryTest.cpp - the language libraries beside the driver: found by their ".dll"
// names, accepted or refused by their version answer, their strings in three languages (UTF-16
// and in the language's code page), missing strings answering 0, and every id and control of
// the English library kept by each translation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/CodePage.h"
#include "platform/Dialog.h"
#include "platform/Module.h"
#include "platform/Resources.h"
#include "platform/ScriptedFrontEnd.h"

namespace {

using namespace platform;

// The answer by which the legacy driver accepts a language library.
constexpr uint32_t kAcceptedVersion = 0x08000000;
using VersionFunction = uint32_t DB_API (*)();

// Strings 1418 are read from the N4VST libraries, 10010 and 10009 from the TRDB_N3V message
// libraries; the two sets are not interchangeable.
constexpr uint32_t kLogonErrorCaption = 1418;
constexpr uint32_t kOneCommandAtATime = 10010;
constexpr uint32_t kFieldNotFound = 10009;
// Must stay an id that no library carries, or the missing-string test loses its subject.
constexpr uint32_t kNoSuchString = 4242;

// unique_ptr calls this only for a non-null handle, so a failed load needs no special care.
// Templates and strings read in place belong to the module and must not be used after its Library
// has gone.
struct ModuleCloser {
    void operator()(void* module) const { freeLibrary(module); }
};
using Library = std::unique_ptr<void, ModuleCloser>;

// Loads a library of the library folder by the name the driver uses for it.
Library load(const std::string& dllName) {
    // The joined path is a temporary that lives until loadLibrary returns. A failed load comes
    // back as an empty Library, which the tests check before use.
    return Library(loadLibrary((std::string(LANGUAGE_LIBRARY_DIR) + "/" + dllName).c_str()));
}

// The check the legacy driver makes before it takes a library's resources.
bool acceptedLegacyLibrary(ModuleHandle module) {
    // A library that does not export the function gives null here, and the null test has to come
    // first so that the call is never made through it.
    auto version = reinterpret_cast<VersionFunction>(bindSymbol(module, "GetResDllVersion"));
    return version != nullptr && version() == kAcceptedVersion;
}

std::u16string wideString(ModuleHandle module, uint32_t id) {
    char16_t buffer[512];
    // The size is counted in char16_t units, not bytes. The count leaves out the terminator, so a
    // missing id, which answers 0, becomes an empty string.
    size_t count = loadString(module, id, buffer, 512);
    return std::u16string(buffer, count);
}

// Sets the ANSI code page for one scope and puts back kAnsiCodePage even when a failed ASSERT
// leaves the test early. It restores that constant, not the previous value, so two scopes must not
// be nested.
class AnsiCodePage {
public:
    explicit AnsiCodePage(uint32_t codePage) { setAnsiCodePage(codePage); }
    ~AnsiCodePage() { setAnsiCodePage(kAnsiCodePage); }
};

struct LegacyCase {
    const char* file;
    std::u16string logonError;
    std::u16string logonCaption;
    std::u16string passwordLabel;
};

const LegacyCase kLegacyLibraries[] = {
    {"N4VSTen.dll", u"Logon Error", u"Halden Server", u"&Password:"},
    {"N4VSTde.dll", u"Anmeldefehler", u"Halden-Server", u"&Kennwort:"},
    {"N4VSTzh.dll", u"登录错误", u"Halden 服务器", u"密码(&P):"},
};

TEST(LanguageLibrary, LegacyLibrariesAreAcceptedAndCarryTheirLanguage) {
    for (const auto& c : kLegacyLibraries) {
        Library library = load(c.file);
        ASSERT_NE(library, nullptr) << c.file << ": " << lastLoadError();
        EXPECT_TRUE(acceptedLegacyLibrary(library.get())) << c.file;
        EXPECT_EQ(wideString(library.get(), kLogonErrorCaption), c.logonError) << c.file;
        const DialogTemplate* logon = findDialog(library.get(), "SQL_SERVER_DLG");
        ASSERT_NE(logon, nullptr) << c.file;
        EXPECT_EQ(std::u16string(logon->caption), c.logonCaption) << c.file;
        // Controls are reached by position: index 4 is the password label and index 5 the control
        // with id 3100. A control inserted before them in a template shifts both checks.
        EXPECT_EQ(std::u16string(logon->controls[4].text), c.passwordLabel) << c.file;
        EXPECT_EQ(logon->controls[5].id, 3100) << c.file;
    }
}

TEST(LanguageLibrary, TheLibraryWithAnotherVersionAnswerIsRefused) {
    Library library = load("N4VST_wrong_version.dll");
    ASSERT_NE(library, nullptr) << lastLoadError();
    // The function is bound again here to show that it exists and answers another value; the
    // refusal below then comes from the comparison, not from a missing symbol.
    auto version = reinterpret_cast<VersionFunction>(bindSymbol(library.get(), "GetResDllVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(version(), kAcceptedVersion);
    EXPECT_FALSE(acceptedLegacyLibrary(library.get()));
    // Complete otherwise: only the version check keeps its texts out.
    EXPECT_EQ(wideString(library.get(), kLogonErrorCaption), u"Logon Error (wrong version)");
    // A message library has no version answer at all.
    Library messages = load("TRDB_N3V_res_en.dll");
    ASSERT_NE(messages, nullptr);
    EXPECT_FALSE(acceptedLegacyLibrary(messages.get()));
}

TEST(LanguageLibrary, MessageCollectionsInThreeLanguages) {
    struct Case {
        const char* file;
        std::u16string oneCommand;
    };
    const Case cases[] = {
        {"TRDB_N3V_res_en.dll", u"Only one command can execute at a time."},
        {"TRDB_N3V_res_de.dll", u"Es kann immer nur ein Befehl ausgeführt werden."},
        {"TRDB_N3V_res_zh_CN.dll", u"一次只能执行一条命令。"},
    };
    for (const auto& c : cases) {
        Library library = load(c.file);
        ASSERT_NE(library, nullptr) << c.file << ": " << lastLoadError();
        EXPECT_EQ(wideString(library.get(), kOneCommandAtATime), c.oneCommand) << c.file;
        // The field message is formatted with the field and then the table in every language.
        std::u16string format = wideString(library.get(), kFieldNotFound);
        size_t first = format.find(u"%ls");
        ASSERT_NE(first, std::u16string::npos) << c.file;
        // The search resumes three characters on, just past the first "%ls"; if that stood at
        // index 4, it would start at 7. After the second one no '%' may follow, so a third
        // placeholder or even a literal "%%" fails the case.
        size_t second = format.find(u"%ls", first + 3);
        ASSERT_NE(second, std::u16string::npos) << c.file;
        EXPECT_EQ(format.find(u'%', second + 3), std::u16string::npos) << c.file;
    }
}

TEST(LanguageLibrary, NarrowStringsComeInTheCodePageOfTheirLanguage) {
    struct Case {
        const char* file;
        uint32_t id;
        uint32_t codePage;
        std::string bytes;
    };
    // Expected bytes are written as hex escapes, which take in every hex digit that follows: \xFC
    // ends properly only because 'h' is not one. The four characters of the Chinese caption make
    // eight bytes in 936 but four question marks in 1252.
    const Case cases[] = {
        {"N4VSTzh.dll", kLogonErrorCaption, 936, "\xB5\xC7\xC2\xBC\xB4\xED\xCE\xF3"},
        {"TRDB_N3V_res_de.dll", kOneCommandAtATime, 1252, "Es kann immer nur ein Befehl ausgef\xFChrt werden."},
        {"TRDB_N3V_res_zh_CN.dll", kOneCommandAtATime, 936,
         "\xD2\xBB\xB4\xCE\xD6\xBB\xC4\xDC\xD6\xB4\xD0\xD0\xD2\xBB\xCC\xF5\xC3\xFC\xC1\xEE\xA1\xA3"},
        // Without Chinese in the ANSI code page, what does not convert becomes '?'.
        {"N4VSTzh.dll", kLogonErrorCaption, 1252, "????"},
    };
    for (const auto& c : cases) {
        // The code page is set before the string is read, because the narrow loadString converts
        // to whichever one is current. It is declared anew in each round, so no case inherits the
        // page of the one before.
        AnsiCodePage ansi(c.codePage);
        Library library = load(c.file);
        ASSERT_NE(library, nullptr) << c.file;
        char buffer[512];
        size_t count = loadString(library.get(), c.id, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, count), c.bytes) << c.file << " in " << c.codePage;
        EXPECT_EQ(buffer[count], '\0') << c.file;
    }
}

TEST(LanguageLibrary, ANarrowStringIsCutBetweenDoubleByteCharacters) {
    AnsiCodePage ansi(936);
    Library library = load("N4VSTzh.dll");
    ASSERT_NE(library, nullptr);
    struct Case {
        size_t size;
        std::string bytes;
    };
    // One byte of the size goes to the terminator. Size 4 leaves three bytes, enough for one
    // two-byte character and half of the next, so two bytes are kept; size 5 leaves four and keeps
    // two characters. Sizes 2 and 1 have no room for a whole character.
    const Case cases[] = {{4, "\xB5\xC7"}, {5, "\xB5\xC7\xC2\xBC"}, {2, ""}, {1, ""}};
    for (const auto& c : cases) {
        char buffer[16];
        size_t count = loadString(library.get(), kLogonErrorCaption, buffer, c.size);
        EXPECT_EQ(std::string(buffer, count), c.bytes) << c.size;
        EXPECT_EQ(buffer[count], '\0') << c.size;
    }
}

TEST(LanguageLibrary, AMissingStringAnswersZero) {
    Library library = load("N4VSTde.dll");
    ASSERT_NE(library, nullptr);
    // The buffers start with junk and the length with 99, so the checks prove that a failed lookup
    // overwrites them.
    char16_t wide[8] = u"junk";
    EXPECT_EQ(loadString(library.get(), kNoSuchString, wide, 8), 0u);
    EXPECT_EQ(wide[0], u'\0');
    char narrow[8] = "junk";
    EXPECT_EQ(loadString(library.get(), kNoSuchString, narrow, 8), 0u);
    EXPECT_EQ(narrow[0], '\0');
    size_t length = 99;
    EXPECT_EQ(findString(library.get(), kNoSuchString, &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(findDialog(library.get(), "NO_SUCH_DLG"), nullptr);
    // A zero-size buffer takes nothing; the whole text is there to read in place.
    EXPECT_EQ(loadString(library.get(), kLogonErrorCaption, wide, 0), 0u);
    const char16_t* text = findString(library.get(), kLogonErrorCaption, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, length), u"Anmeldefehler");
    // The program itself and a module without resources carry no strings.
    EXPECT_EQ(loadString(nullptr, kLogonErrorCaption, wide, 8), 0u);
    // The address of a platform function yields the handle of the module that contains it: a real,
    // non-null module with no resource table, which is a different path from the null handle
    // above.
    ModuleHandle platformLibrary = moduleOfAddress(reinterpret_cast<const void*>(&freeLibrary));
    ASSERT_NE(platformLibrary, nullptr);
    EXPECT_EQ(resourceTableOf(platformLibrary), nullptr);
    EXPECT_EQ(loadString(platformLibrary, kLogonErrorCaption, wide, 8), 0u);
}

// Every id the English library carries is carried by each translation, with the same dialogs,
// controls and control ids: a later resource is never missing from a language.
void expectSameShape(const ResourceTable* english, const ResourceTable* translated, const char* file) {
    // A failed ASSERT leaves only this helper, so the caller goes on to its next file. The count
    // checks must come before the loops, which index both tables with the English count.
    ASSERT_NE(english, nullptr);
    ASSERT_NE(translated, nullptr) << file;
    ASSERT_EQ(translated->stringCount, english->stringCount) << file;
    for (uint32_t i = 0; i < english->stringCount; ++i)
        EXPECT_EQ(translated->strings[i].id, english->strings[i].id) << file;
    ASSERT_EQ(translated->dialogCount, english->dialogCount) << file;
    for (uint32_t d = 0; d < english->dialogCount; ++d) {
        const DialogTemplate& a = english->dialogs[d];
        // Dialogs are matched by name and may stand in another order, whereas strings and controls
        // are compared index by index and must keep the English order.
        const DialogTemplate* b = findDialogIn(translated, a.name);
        ASSERT_NE(b, nullptr) << file << " " << a.name;
        // An identical caption counts as untranslated, so a translation that happens to equal the
        // English word would fail here.
        EXPECT_NE(std::u16string(b->caption), std::u16string(a.caption)) << file << " " << a.name << " untranslated";
        ASSERT_EQ(b->controlCount, a.controlCount) << file << " " << a.name;
        for (uint32_t c = 0; c < a.controlCount; ++c) {
            EXPECT_EQ(b->controls[c].id, a.controls[c].id) << file << " " << a.name;
            EXPECT_EQ(b->controls[c].kind, a.controls[c].kind) << file << " " << a.name;
            EXPECT_EQ(b->controls[c].style, a.controls[c].style) << file << " " << a.name;
        }
    }
}

TEST(LanguageLibrary, TranslationsKeepEveryIdAndControl) {
    Library legacy = load("N4VSTen.dll");
    Library messages = load("TRDB_N3V_res_en.dll");
    for (const char* file : {"N4VSTde.dll", "N4VSTzh.dll"}) {
        Library translated = load(file);
        expectSameShape(resourceTableOf(legacy.get()), resourceTableOf(translated.get()), file);
    }
    for (const char* file : {"TRDB_N3V_res_de.dll", "TRDB_N3V_res_zh_CN.dll"}) {
        Library translated = load(file);
        ASSERT_NE(translated, nullptr) << file;
        const ResourceTable* a = resourceTableOf(messages.get());
        const ResourceTable* b = resourceTableOf(translated.get());
        ASSERT_NE(b, nullptr) << file;
        // Only string ids are compared for the message libraries; equal counts are required first
        // so that the loop stays inside both arrays.
        ASSERT_EQ(b->stringCount, a->stringCount) << file;
        for (uint32_t i = 0; i < a->stringCount; ++i) EXPECT_EQ(b->strings[i].id, a->strings[i].id) << file;
    }
}

TEST(LanguageLibrary, ADialogRunsFromTheTemplateOfALoadedLibrary) {
    Library library = load("N4VSTde.dll");
    ASSERT_NE(library, nullptr);
    ScriptedFrontEnd frontEnd;
    // The front end is declared before the scope that installs it and so outlives it. The script
    // must be queued before runDialog, which has it check the caption and press Cancel.
    FrontEndScope installed(&frontEnd);
    frontEnd.expectDialog("SQL_SERVER_DLG", [](RunningDialog& d) {
        EXPECT_EQ(d.caption(), u"Halden-Server");
        EXPECT_TRUE(d.press(IDCANCEL));
    });
    // The lambda captures nothing, which lets it convert to a plain dialog procedure. Pressing
    // Cancel arrives as WM_COMMAND with IDCANCEL, endDialog closes with 0, and that 0 is what
    // runDialog returns below.
    auto cancelOnly = [](WindowHandle dialog, uint32_t message, uintptr_t word, intptr_t) DB_API -> intptr_t {
        if (message == WM_COMMAND && commandControlId(word) == IDCANCEL) return endDialog(dialog, 0);
        return message == WM_INITDIALOG ? 1 : 0;
    };
    EXPECT_EQ(runDialog(library.get(), "SQL_SERVER_DLG", nullptr, cancelOnly, 0), 0);
    EXPECT_EQ(frontEnd.dialogs().size(), 1u);
    EXPECT_EQ(runDialog(library.get(), "NO_SUCH_DLG", nullptr, cancelOnly, 0), kDialogFailed);
}

}  // namespace
