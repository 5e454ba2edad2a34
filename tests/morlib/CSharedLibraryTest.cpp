// CSharedLibraryTest.cpp - loading a real library by path and through the shared-library folder,
// binding its functions, shared records and when the library goes, and the failure texts.
#include "morlib/CSharedLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "ModuleFiles.h"
#include "StringText.h"
#include "TestHives.h"
#include "morlib/SystemErrorText.h"
#include "platform/Abi.h"
#include "platform/Module.h"

using namespace MorlibKQ500;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The macro is set outside this file and must expand to the path of a loadable library that
// exports both functions named below.
constexpr const char* kTestLibrary = MORLIB_TEST_LIBRARY;
// This one is called through TwiceAndOne, whose type carries DB_API; pointer type and exported
// function must agree on the calling convention. It answers 2n + 1, so 20 gives 41 and 1 gives 3.
constexpr const char* kStdcallFunction = "MorlibTestTwiceAndOne";
constexpr const char* kCdeclFunction = "MorlibTestSquare";

using TwiceAndOne = int(DB_API*)(int);
using Square = int (*)(int);

// These texts are compared whole, closing period included, so they must match what
// getSystemErrorText gives for the two codes.
constexpr const char* kModuleNotFound = "The specified module could not be found.";
constexpr const char* kProcedureNotFound = "The specified procedure could not be found.";

// Whether the library that holds `address` is still loaded.
bool isLoaded(void* address) {
    // The tests also ask this after an unload, when the address may no longer be called. It tells
    // only that some module holds the address, so a different library mapped at the same place
    // would count as loaded too.
    return platform::moduleOfAddress(address) != nullptr;
}

// The record of a handle that keeps its library loaded lives for the rest of the process by
// design; the leak checker is told not to count what is allocated in this scope.
class KeptForTheProcess {
  public:
#if defined(__SANITIZE_ADDRESS__)
    KeptForTheProcess() {
        // Disabling and enabling nest and count per thread, so the destructor must undo this
        // exactly once on the same thread.
        __lsan_disable();
    }
    ~KeptForTheProcess() {
        __lsan_enable();
    }
#else
    // The deleted copy constructor below suppresses the implicit default constructor, so it has to
    // be asked for here.
    KeptForTheProcess() = default;
#endif
    // A copy would enable the leak checker a second time for a single disable.
    KeptForTheProcess(const KeptForTheProcess&) = delete;
    KeptForTheProcess& operator=(const KeptForTheProcess&) = delete;
};

// The test framework builds a new fixture for each test, so settings written by one test are not
// carried in hives_ to the next.
class CSharedLibraryTest : public ::testing::Test {
  protected:
    // The local machine's "Shared" settings with "BINDIR" set to `folder`.
    void setSharedFolder(const std::string& folder) {
        hives_.writeMachine(std::string("[") + kSharedKey + "]\n\"BINDIR\"=\"" + folder + "\"\n");
    }

    TestHives hives_;
};

}  // namespace

TEST_F(CSharedLibraryTest, FileNameTakesTheSharedFolderAndTheLibraryExtension) {
    struct Case {
        const char* binDir;  // null: not set
        const char* name;
        const char* expected;
    };
    // A bare name is put under BINDIR, while a name with a folder of its own, even a relative one
    // such as "sub\b", ignores it. Either way the extension becomes ".dll", replaced or added. A
    // BINDIR that already ends in a separator gets no second one: "C:\bin\" and "b.so" give
    // "C:\bin\b.dll".
    const Case cases[] = {
        {"C:\\bin", "C:\\a\\b.dll", "C:\\a\\b.dll"},
        {"C:\\bin", "b", "C:\\bin\\b.dll"},
        {"C:\\bin\\", "b.so", "C:\\bin\\b.dll"},
        {"/opt/bin", "b.txt", "/opt/bin/b.dll"},
        {"/opt/bin", "/usr/lib/b.so", "/usr/lib/b.dll"},
        {"/opt/bin", "sub\\b", "sub\\b.dll"},
        {nullptr, "x.txt", "x.dll"},
        {nullptr, "b", "b.dll"},
    };
    for (const Case& c : cases) {
        // The hives outlive a single row, so a row without BINDIR has to write an empty machine
        // hive; otherwise the folder of the row before it would still apply.
        if (c.binDir != nullptr)
            setSharedFolder(c.binDir);
        else
            hives_.writeMachine("");
        EXPECT_EQ(text(CSharedLibrary::DllName2FileName(SAnsiString(c.name))), c.expected)
            << c.name << " with " << (c.binDir != nullptr ? c.binDir : "no BINDIR");
    }
}

TEST_F(CSharedLibraryTest, LoadsByPathAndBindsFunctions) {
    // The braces matter: with parentheses this line would declare a function that takes an
    // SAnsiString parameter, not a loaded library.
    CSharedLibrary library{SAnsiString(kTestLibrary)};
    ASSERT_TRUE(library.isLoaded());
    EXPECT_EQ(text(library.getName()), kTestLibrary);
    auto twiceAndOne = reinterpret_cast<TwiceAndOne>(library.GetFunction(kStdcallFunction));
    auto square = reinterpret_cast<Square>(library.GetFunction(kCdeclFunction, true));
    // ASSERT ends the test here, so the calls below never go through a null pointer.
    ASSERT_NE(twiceAndOne, nullptr);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(twiceAndOne(20), 41);
    EXPECT_EQ(square(7), 49);
}

TEST_F(CSharedLibraryTest, FindsALibraryThatOnlyTheSharedFolderHolds) {
    std::filesystem::path folder = hives_.scratch().path() / "bin";
    std::filesystem::create_directories(folder);
    // The copy gets a name of its own in the platform's file form, so loading it by its bare name
    // has to go through BINDIR.
    std::filesystem::copy_file(kTestLibrary, folder / n3vtest::libraryFile("OnlyUnderBinDir"));
    setSharedFolder(folder.string());
    // Cleared first, so that the error read after the load is known to come from it.
    setLastSystemError(kErrorSuccess);

    CSharedLibrary library{SAnsiString("OnlyUnderBinDir")};
    ASSERT_TRUE(library.isLoaded());
    // The load tries the name as given and then the path under BINDIR. The second try succeeds
    // without resetting the error, so a last error that is set does not mean the load failed.
    EXPECT_EQ(getLastSystemError(), kErrorModuleNotFound);  // left by the first try
    auto twiceAndOne = reinterpret_cast<TwiceAndOne>(library.GetFunction(kStdcallFunction));
    ASSERT_NE(twiceAndOne, nullptr);
    EXPECT_EQ(twiceAndOne(1), 3);
}

TEST_F(CSharedLibraryTest, MissingLibraryThrowsFromLoadWithBothReasons) {
    setSharedFolder("/nonexistent/bin");
    // The handle starts empty and Load is called on its own because Load throws, while the loading
    // constructor would swallow the failure.
    CSharedLibrary library;
    try {
        library.Load(SAnsiString("NoSuchMorlibLibrary.txt"));
        FAIL() << "Load of a missing library did not throw";
    } catch (const CSharedLibraryException& failure) {
        EXPECT_EQ(failure.getCode(), CSharedLibraryException::kLoadFailed);
        const std::string message = text(failure.getText());
        // The first try uses the name untouched, ".txt" included; the second uses the converted
        // path, so the same file appears there with ".dll". The parenthesis after each reason
        // opens the loader's own text, which varies by platform and is therefore only partly
        // checked.
        EXPECT_THAT(message, StartsWith("Loading shared object failed. First tried to load library "
                                        "NoSuchMorlibLibrary.txt and failed because of error: [" +
                                        std::string(kModuleNotFound) + " ("));
        EXPECT_THAT(message, HasSubstr(")]. Second tried to load library "
                                       "/nonexistent/bin/NoSuchMorlibLibrary.dll and failed "
                                       "because of error: [" +
                                       std::string(kModuleNotFound) + " ("));
        // The loader's own words, which name the file it looked for.
        EXPECT_THAT(message, HasSubstr(n3vtest::libraryFile("NoSuchMorlibLibrary")));
        EXPECT_THAT(message, EndsWith(")]"));
    }
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(getLastSystemError(), kErrorModuleNotFound);
    EXPECT_EQ(text(getSystemErrorText(kLastSystemError)), kModuleNotFound);

    // The constructor keeps the failure to itself; the empty handle binds nothing.
    CSharedLibrary constructed{SAnsiString("NoSuchMorlibLibrary")};
    EXPECT_FALSE(constructed.isLoaded());
    // Asking for an exception makes no difference on an empty handle: the answer is null and
    // nothing is thrown.
    EXPECT_EQ(constructed.GetFunction(kStdcallFunction, true), nullptr);
    EXPECT_EQ(text(constructed.getName()), "");
}

TEST_F(CSharedLibraryTest, MissingFunctionIsNullOrThrowsWhenAsked) {
    CSharedLibrary library{SAnsiString(kTestLibrary)};
    ASSERT_TRUE(library.isLoaded());
    setLastSystemError(kErrorSuccess);
    // Without the second argument a missing function is reported by null and by the thread's last
    // error, so callers must test the pointer before calling it.
    EXPECT_EQ(library.GetFunction("NoSuchFunction"), nullptr);
    EXPECT_EQ(getLastSystemError(), kErrorProcedureNotFound);
    EXPECT_EQ(library.GetFunction(nullptr), nullptr);
    try {
        library.GetFunction("NoSuchFunction", true);
        FAIL() << "a missing function did not throw";
    } catch (const CSharedLibraryException& failure) {
        EXPECT_EQ(failure.getCode(), CSharedLibraryException::kFunctionMissing);
        const std::string message = text(failure.getText());
        EXPECT_THAT(message, StartsWith("detail = GETFUNCTION: " + std::string(kTestLibrary) +
                                        " error: " + kProcedureNotFound + " ("));
        EXPECT_THAT(message, HasSubstr("NoSuchFunction"));
    }
    EXPECT_TRUE(library.isLoaded());  // a missing function changes nothing else
}

TEST_F(CSharedLibraryTest, LibraryStaysWhileAnyHandleSharesItsRecord) {
    CSharedLibrary first{SAnsiString(kTestLibrary)};
    void* function = first.GetFunction(kStdcallFunction);
    ASSERT_NE(function, nullptr);
    // The copy shares the record and does not load the library again. In the scope below the share
    // assigned to third moves on to moved, which leaves third empty, and ends with moved. After
    // that only first and second hold the library.
    CSharedLibrary second(first);
    {
        CSharedLibrary third;
        third = second;
        CSharedLibrary moved(std::move(third));
        EXPECT_FALSE(third.isLoaded());
        EXPECT_EQ(moved.GetFunction(kStdcallFunction), function);
    }
    first.Release();
    EXPECT_FALSE(first.isLoaded());
    EXPECT_TRUE(isLoaded(function));
    second.Release();
    // This was the last share, so the library must be gone. The check relies on nothing else in
    // the process having the same library loaded, since the system loader counts loads and would
    // keep it in place.
    EXPECT_FALSE(isLoaded(function));

    // Loading again into a handle gives up what it held.
    CSharedLibrary reloaded{SAnsiString(kTestLibrary)};
    void* again = reloaded.GetFunction(kStdcallFunction);
    // Load on a handle in use must give back the earlier load. A load left uncounted would keep
    // the library in memory and show at the last check of this test.
    reloaded.Load(SAnsiString(kTestLibrary));
    EXPECT_NE(reloaded.GetFunction(kStdcallFunction), nullptr);
    { CSharedLibrary copy(reloaded); }
    EXPECT_TRUE(isLoaded(reloaded.GetFunction(kStdcallFunction)));
    // Assigning an empty handle drops the only remaining share; the short-lived copy above has
    // already given up its own.
    reloaded = CSharedLibrary();
    EXPECT_FALSE(isLoaded(again));
}

TEST_F(CSharedLibraryTest, HandleWithoutFreeOnReleaseKeepsTheLibraryLoaded) {
    void* function = nullptr;
    {
        // Declared before the handle and so destroyed after it, which keeps the leak checker off
        // for the handle's whole life.
        [[maybe_unused]] KeptForTheProcess noLeakReport;
        // The last argument, false, turns off freeing, so the load made here outlives the handle.
        CSharedLibrary kept(SAnsiString(kTestLibrary), 0, false);
        function = kept.GetFunction(kStdcallFunction);
        ASSERT_NE(function, nullptr);
    }
    EXPECT_TRUE(isLoaded(function));
    // One load is still outstanding, so a single free must succeed and unload the library. Without
    // it the library would stay loaded and upset other tests in this process that expect it to go.
    EXPECT_TRUE(
        platform::freeLibrary(platform::moduleOfAddress(function)));  // the test's own cleanup
    EXPECT_FALSE(isLoaded(function));
}

TEST_F(CSharedLibraryTest, FailedFreeThrowsFromReleaseAndNotFromTheDestructor) {
    CSharedLibrary library{SAnsiString(kTestLibrary)};
    void* function = library.GetFunction(kStdcallFunction);
    // This gives back the only load, so the handle's own free in Release is bound to fail.
    ASSERT_TRUE(platform::freeLibrary(platform::moduleOfAddress(function)));  // behind its back
    try {
        library.Release();
        FAIL() << "a failed free did not throw";
    } catch (const CSharedLibraryException& failure) {
        EXPECT_EQ(failure.getCode(), CSharedLibraryException::kFreeFailed);
        EXPECT_EQ(text(failure.getText()), "detail = FREELIBRARY: " + std::string(kTestLibrary) +
                                               "error: The handle is invalid.");
    }
    // The handle is empty even though its free failed.
    EXPECT_FALSE(library.isLoaded());

    // The inner block makes the handle's destructor run inside the check. A destructor is noexcept
    // unless declared otherwise, so an exception escaping it would end the process and not merely
    // fail this line.
    EXPECT_NO_THROW({
        CSharedLibrary destroyed{SAnsiString(kTestLibrary)};
        platform::freeLibrary(platform::moduleOfAddress(destroyed.GetFunction(kStdcallFunction)));
    });
}

TEST(SystemErrorText, GivesTheSystemsTextsAndTheThreadsLastError) {
    struct Case {
        uint32_t code;
        const char* expected;
    };
    // The row with 9999 stands for a code without a text, which gives an empty string and no
    // error. The check after the loop uses the second row by its index, so the order of the rows
    // matters.
    const Case cases[] = {
        {kErrorSuccess, "The operation completed successfully."},
        {kErrorFileNotFound, "The system cannot find the file specified."},
        {kErrorPathNotFound, "The system cannot find the path specified."},
        {kErrorAccessDenied, "Access is denied."},
        {kErrorInvalidHandle, "The handle is invalid."},
        {kErrorModuleNotFound, kModuleNotFound},
        {kErrorProcedureNotFound, kProcedureNotFound},
        {9999, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text(getSystemErrorText(c.code)), c.expected) << c.code;

    setLastSystemError(kErrorFileNotFound);
    EXPECT_EQ(text(getSystemErrorText(kLastSystemError)), cases[1].expected);
    // It starts with the code this thread has just set, so the check fails both if the threads
    // shared one last error and if the other thread never wrote its answer. A new thread must
    // start with success.
    uint32_t otherThreads = kErrorFileNotFound;
    std::thread([&otherThreads] { otherThreads = getLastSystemError(); }).join();
    EXPECT_EQ(otherThreads, kErrorSuccess);
}
