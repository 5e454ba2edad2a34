// FileSysTest.cpp - the file-system helpers: absolute paths over drive and drive-less current
// directories, existence, directories and removal in a folder of the test's own (a folder that
// denies its search included), the current directory past its first buffer, the exception's
// messages and the error categories.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "AnsiCodePageScope.h"
#include "LinuxOnly.h"
#include "ScratchFolder.h"
#include "StringText.h"
#include "morlib/SFileSys.h"
#include "platform/FileSystem.h"

using namespace MorlibKQ500;
using ::testing::EndsWith;

namespace {

namespace fs = std::filesystem;

// Path calls fail with `errorNumber` for one test.
class PathFaultScope {
  public:
    // Checks path arithmetic, queries and removal on real files, error mapping and message text.
    // Tests that touch the disk work in a scratch folder and use std::filesystem as a second
    // witness, so the library is not checked only against itself. thrownBy turns an expected
    // exception into a value whose operation, category and messages can be compared. The path
    // fault is state outside this object: it is set here and cleared in the destructor, so it also
    // ends when a test leaves its block early.
    explicit PathFaultScope(int errorNumber) { platform::test::setPathFault(errorNumber); }
    ~PathFaultScope() { platform::test::setPathFault(0); }
    PathFaultScope(const PathFaultScope&) = delete;
    PathFaultScope& operator=(const PathFaultScope&) = delete;
};

// The current directory for one test.
class CurrentDirectoryScope {
  public:
    // The old directory is read in the initializer, before the body changes it; read afterwards,
    // it would be the new folder and nothing would be restored.
    explicit CurrentDirectoryScope(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentDirectoryScope() { fs::current_path(previous_); }
    // A copy would change the directory back a second time, at the end of its own life, possibly
    // while the test still needs the folder.
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

  private:
    fs::path previous_;
};

SAnsiString ansi(const std::string& s) {
    return SAnsiString(s.c_str());
}

// The exception `action` throws; fails the test when it throws none.
template <typename Action>
SFileSysException thrownBy(Action action, const char* what) {
    // Only SFileSysException is caught. An exception of another type passes through to GoogleTest,
    // which reports it as a failure of the test.
    try {
        action();
    } catch (const SFileSysException& failure) {
        return failure;
    }
    ADD_FAILURE() << what << " did not throw";
    // ADD_FAILURE records the failure but does not leave the function, so a value is still needed.
    // Operation 99 lies outside the operations 0 to 17 of the message test.
    return SFileSysException(99, 99, SAnsiString(), SAnsiString(), SAnsiString(), SAnsiString());
}

}  // namespace

TEST(FileSys, AbsolutePathsOverAGivenCurrentDirectory) {
    struct Case {
        const char* path;
        const char* current;
        const char* expected;
    };
    // Dots are resolved after joining: a\..\b in C:\work becomes C:\work\a\..\b and then
    // C:\work\b. A path that starts with one backslash takes only the drive of the current
    // directory. From /home/u, two double dots just reach the root, while three are one too many
    // and return the path unchanged. The share path keeps even its dots, and a trailing backslash
    // survives.
    const Case cases[] = {
        {"a\\..\\b", "C:\\work", "C:\\work\\b"},
        {"..\\x", "C:\\work", "C:\\x"},
        {"..\\..\\x", "C:\\work", "..\\..\\x"},  // too many double dots: the path as it came
        {"\\temp", "D:\\data", "D:\\temp"},
        {"a//b", "C:\\work", "C:\\work\\a\\b"},
        {"C:/x", "C:\\work", "C:\\x"},
        {"\\\\srv\\share\\a\\..\\b", "C:\\work", "\\\\srv\\share\\a\\..\\b"},
        {".\\a\\.\\b\\", "C:\\work", "C:\\work\\a\\b\\"},
        {"", "C:\\work", "C:\\work"},
        // A current directory of this platform's own: no drive, "/" in the answer.
        {"a/../b", "/home/u", "/home/u/b"},
        {"../..", "/home/u", "/"},
        {"/opt/x", "/home/u", "/opt/x"},
        {"../../../x", "/home/u", "../../../x"},
        {"x", "/", "/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(SFileSys::makeAbsolutePathFrom(SAnsiString(c.path), SAnsiString(c.current))),
                  c.expected)
            << c.path << " in " << c.current;
    }
    // A bare drive counts as absolute, and so do two leading slashes in either direction. One
    // leading slash does not, although makeAbsolutePathFrom leaves /opt/x as it is when the
    // current directory has no drive.
    EXPECT_TRUE(SFileSys::isAbsolutePath(SAnsiString("C:")));
    EXPECT_TRUE(SFileSys::isAbsolutePath(SAnsiString("//srv")));
    EXPECT_FALSE(SFileSys::isAbsolutePath(SAnsiString("/opt")));
    EXPECT_FALSE(SFileSys::isAbsolutePath(SAnsiString("C")));
}

TEST(FileSys, ExistsIsDirAndRemoveInAFolder) {
    n3vtest::ScratchFolder scratch;
    const std::string file = scratch.write("file.txt", "x");
    const fs::path empty = scratch.path() / "empty";
    fs::create_directories(empty);
    const std::string missing = (scratch.path() / "missing").string();

    EXPECT_TRUE(SFileSys::exists(ansi(file)));
    EXPECT_TRUE(SFileSys::exists(ansi(empty.string())));
    EXPECT_FALSE(SFileSys::exists(ansi(missing)));
    // POSIX reports ENOTDIR here and not ENOENT; both have to count as "does not exist".
    EXPECT_FALSE(SFileSys::exists(ansi(file + "/below")));  // a file is no folder
    EXPECT_FALSE(SFileSys::exists(SAnsiString()));
    EXPECT_FALSE(SFileSys::isDir(ansi(file)));
    EXPECT_TRUE(SFileSys::isDir(ansi(empty.string())));
    EXPECT_FALSE(SFileSys::isDrive(ansi(file)));

    // For a missing path exists answers false, but isDir and isDrive throw, so a caller that is
    // unsure of the path has to expect the exception.
    SFileSysException notFound = thrownBy([&] { SFileSys::isDir(ansi(missing)); }, "isDir");
    EXPECT_EQ(notFound.getOperation(), kFsOpFileNotFound);
    EXPECT_EQ(notFound.getCategory(), kFsNotFound);
    // The full message is the message followed by a comma and the name of the call that failed.
    EXPECT_EQ(text(notFound.getFullMessage()), "File not found, isDir");
    EXPECT_EQ(text(thrownBy([&] { SFileSys::isDrive(ansi(missing)); }, "isDrive").getFullMessage()),
              "File not found, isDrive");

    SFileSys::remove(ansi(file));
    SFileSys::remove(ansi(empty.string()));
    // Removing what is not there counts as done, so callers need no check beforehand.
    EXPECT_NO_THROW(SFileSys::remove(ansi(missing)));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(empty));
}

TEST(FileSys, RemoveOfAFolderWithContentThrows) {
    n3vtest::ScratchFolder scratch;
    const std::string inside = scratch.write("full/kept.txt", "x");
    const std::string folder = (scratch.path() / "full").string();
    SFileSysException failure = thrownBy([&] { SFileSys::remove(ansi(folder)); }, "remove");
    EXPECT_EQ(failure.getOperation(), kFsOpRemove);
    // ENOTEMPTY has no category of its own and falls to kFsOther; only the reason text tells what
    // happened.
    EXPECT_EQ(failure.getCategory(), kFsOther);
    EXPECT_EQ(text(failure.getFullMessage()),
              "Failed to remove the file " + folder +
                  " in a file system operation. Please check access rights or for a sharing "
                  "violation.  Reason: " + std::strerror(ENOTEMPTY) + ", remove");
    // remove does not empty a folder first: the file inside has to survive the failed call.
    EXPECT_TRUE(fs::exists(inside));
}

TEST(FileSys, PathThatCannotBeSearchedIsNoMissingPath) {
    n3vtest::ScratchFolder scratch;
    const std::string file = scratch.write("guarded/file.txt", "x");
    {
        // The inner block lifts the fault before the last check looks at the real file again.
        PathFaultScope denied(EACCES);
        // A denied search does not prove that the file is missing, so exists answers true, whereas
        // isDir and remove throw with the access category.
        EXPECT_TRUE(SFileSys::exists(ansi(file)));
        SFileSysException attributes = thrownBy([&] { SFileSys::isDir(ansi(file)); }, "isDir");
        EXPECT_EQ(attributes.getOperation(), kFsOpGetAttributes);
        EXPECT_EQ(attributes.getCategory(), kFsAccessDenied);
        EXPECT_EQ(text(attributes.getFullMessage()),
                  "Fail to get file attributes from operating system in file system operation on "
                  "file " + file + ".  Reason given: Access is denied., isDir");
        SFileSysException removal = thrownBy([&] { SFileSys::remove(ansi(file)); }, "remove");
        EXPECT_EQ(removal.getCategory(), kFsAccessDenied);
    }
    EXPECT_TRUE(fs::exists(file));
}

TEST(FileSys, CurrentDirectoryLongerThanItsFirstBuffer) {
    N3V_LINUX_ONLY("Windows keeps no current folder of more than MAX_PATH characters");
    n3vtest::ScratchFolder scratch;
    // Each round adds a separator and 60 characters until the path has at least 600. One name of
    // that length would fail, since common Linux file systems allow 255 bytes for a name.
    fs::path deep = scratch.path();
    while (deep.string().size() < 600) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    // Declared after the scratch folder and so destroyed before it: the process leaves the deep
    // directory before the folder object goes.
    CurrentDirectoryScope inside(deep);
    EXPECT_EQ(text(SFileSys::getCurrentDirectory()), deep.string());
    // The one double dot takes off the last 60-character folder, so the long current directory has
    // to arrive complete for the parent to match.
    EXPECT_EQ(text(SFileSys::makeAbsolutePath(SAnsiString("../x"))),
              (deep.parent_path() / "x").string());
    EXPECT_EQ(text(SFileSys::makeAbsolutePath(SAnsiString())), deep.string());
}

TEST(FileSys, MessagesOfEveryOperation) {
    // The index is the operation number, so the order of these texts is part of the check and a
    // new operation belongs at its own number. Operations 4 and 8 share a text, as do 14 and 17,
    // and the texts of 0 and 2 use neither path nor reason.
    const char* const expected[] = {
        "System is out of memory.",
        "Fail to create directory structure in file system operation on file a.  Reason given: r",
        "File not found",
        "Fail to get file attributes from operating system in file system operation on file a.  "
        "Reason given: r",
        "Failed to remove the file a in a file system operation. Please check access rights or for "
        "a sharing violation.  Reason: r",
        "Failed to copy the file a to b in file system operation. Please check access rights. "
        "Reason given: r",
        "The file a does not exist.  File system operation failed. Reason give: r",
        "Fail to get status of file from operating system in file system operation on file a.  "
        "Reason given: r",
        "Failed to remove the file a in a file system operation. Please check access rights or for "
        "a sharing violation.  Reason: r",
        "Fail to set file attributes in file system operation on file a.  Reason given: r",
        "Failed to determine the size of the file a in file system operation. Reason: r",
        "Failed to generate a unique filename in dir a. Reason: r",
        "Failed to retrieve disk statistics from a. Reason: r",
        "Failed to rename a to b. Reason: r",
        "Unknown error in file system operation on file a. Reason: r",
        "Failed to set current directory to a.  Reason: r",
        "Failed to change ownership to a.  Reason: r",
        "Unknown error in file system operation on file a. Reason: r",
    };
    for (uint32_t operation = 0; operation < std::size(expected); ++operation) {
        // Short markers show where each argument lands: a is the path, r the reason, b the second
        // path of copy and rename, and op the suffix of the full message.
        SFileSysException failure(operation, kFsOther, SAnsiString("a"), SAnsiString("r"),
                                  SAnsiString("b"), SAnsiString("op"));
        EXPECT_EQ(text(failure.getMessage()), expected[operation]) << operation;
        EXPECT_THAT(text(failure.getFullMessage()), EndsWith(std::string(expected[operation]) + ", op"));
        // thrownBy hands exceptions on by value, so a copy has to carry all the texts and not just
        // the numbers.
        SFileSysException copy(failure);
        EXPECT_EQ(text(copy.getFullMessage()), text(failure.getFullMessage()));
    }
}

TEST(FileSys, CategoriesOfErrorNumbersAndSystemCodes) {
    struct Case {
        int number;
        uint32_t category;
    };
    const Case errorNumbers[] = {
        {ENOMEM, kFsNoMemory},  {ENOENT, kFsNotFound},    {EINVAL, kFsBadName},
        {ENAMETOOLONG, kFsBadName}, {EPERM, kFsAccessDenied}, {EACCES, kFsAccessDenied},
        {ENOSPC, kFsDiskFull},  {EEXIST, kFsAlreadyExists}, {ENOTEMPTY, kFsOther},
        // A number counts by the name the C runtime gives it: 38 is name-too-long on Windows,
        // another fault here.
        {38, ENAMETOOLONG == 38 ? kFsBadName : kFsOther},
    };
    for (const Case& c : errorNumbers)
        EXPECT_EQ(errnoToCategory(c.number), c.category) << "errno " << c.number;
    // The two mappings differ and cannot stand in for each other: ENAMETOOLONG gives kFsBadName,
    // but system code 206, also an over-long name, gives kFsNotFound; EEXIST gives
    // kFsAlreadyExists, but code 80 gives kFsOther. Code 0, success, also falls to kFsOther.
    const Case systemCodes[] = {
        {1816, kFsNoMemory}, {2, kFsNotFound},      {3, kFsNotFound},     {15, kFsNotFound},
        {18, kFsNotFound},   {53, kFsNotFound},     {67, kFsNotFound},    {161, kFsNotFound},
        {206, kFsNotFound},  {5, kFsAccessDenied},  {32, kFsAccessDenied}, {112, kFsDiskFull},
        {80, kFsOther},      {0, kFsOther},
    };
    for (const Case& c : systemCodes)
        EXPECT_EQ(win32ErrorToCategory(static_cast<uint32_t>(c.number)), c.category)
            << "code " << c.number;
}

TEST(FileSys, ErrnoTextAndBoundedAppend) {
    EXPECT_EQ(text(SFileSys::getErrnoText(ENOENT)), std::strerror(ENOENT));

    char buffer[8] = "ab";
    // The size is that of the whole buffer, not of the space left. Four characters and the
    // terminator fit into 8 bytes, and the answer is 0.
    EXPECT_EQ(SFileSys::appendCString(buffer, sizeof buffer, "cd"), 0);
    EXPECT_STREQ(buffer, "abcd");
    // Four characters plus six would be ten; 8 bytes hold seven and the terminator, so h, i and j
    // are dropped.
    SFileSys::appendCString(buffer, sizeof buffer, "efghij");
    EXPECT_STREQ(buffer, "abcdefg");  // cut to the buffer and terminated

    AnsiCodePageScope japanese(932);
    char narrow[6] = "abc";
    // Of 6 bytes, abc takes three and the terminator one. The two left hold the first double-byte
    // character exactly, and the second is dropped whole.
    SFileSys::appendCString(narrow, sizeof narrow, "\x93\xFA\x96\x7B");
    EXPECT_STREQ(narrow, "abc\x93\xFA");  // never half a character
}
