// TempFileTest.cpp - temporary files: the folder, unique names with their prefix, and removal.
#include "platform/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test points TMPDIR at a folder of its own, calls the platform functions, and checks their
// answers against what std::filesystem finds on disk. The scratch folder is declared before the
// variable that names it, so it outlives that setting. Failure shows as an empty path or false, so
// a path is checked for emptiness before anything else uses it.
TEST(TempFile, FolderComesFromTmpdirOrIsTmp) {
    n3vtest::ScratchFolder scratch;
    const std::string folder = scratch.path().string();
    const std::string withSlashes = folder + "//";
    // The rows keep raw pointers into folder and withSlashes, so both strings must outlive the
    // table. Trailing slashes are dropped, yet "/" alone stays, and an empty value counts as
    // unset.
    const struct {
        const char* tmpdir;
        std::string expected;
    } cases[] = {
        {folder.c_str(), folder},
        {withSlashes.c_str(), folder},
        {"", "/tmp"},
        {nullptr, "/tmp"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        n3vtest::ScopedVariable tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(platform::temporaryFolder(), c.expected) << (c.tmpdir ? c.tmpdir : "(null)");
    }
}

TEST(TempFile, CreatesUniqueEmptyFilesWithThePrefixAndRemovesThem) {
    n3vtest::ScratchFolder scratch;
    n3vtest::ScopedVariable tmpdir("TMPDIR", scratch.path().string().c_str());
    std::string first = platform::createTemporaryFile("memo");
    std::string second = platform::createTemporaryFile("memo");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(fs::path(path).parent_path(), scratch.path()) << path;
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // name begins with the prefix.
        EXPECT_EQ(fs::path(path).filename().string().rfind("memo", 0), 0u) << path;
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
        EXPECT_EQ(fs::file_size(path), 0u) << path;
    }
    EXPECT_TRUE(platform::removeTemporaryFile(first.c_str()));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(platform::removeTemporaryFile(first.c_str()));
    EXPECT_TRUE(platform::removeTemporaryFile(second.c_str()));

    std::string unprefixed = platform::createTemporaryFile(nullptr);
    ASSERT_FALSE(unprefixed.empty());
    EXPECT_EQ(fs::path(unprefixed).parent_path(), scratch.path());
    EXPECT_TRUE(platform::removeTemporaryFile(unprefixed.c_str()));
}

TEST(TempFile, RefusesWhatCannotBeMadeOrRemoved) {
    n3vtest::ScratchFolder scratch;
    n3vtest::ScopedVariable tmpdir("TMPDIR", scratch.path().string().c_str());
    // A prefix that would climb out of the folder yields no path, and the folder stays empty.
    EXPECT_EQ(platform::createTemporaryFile("../memo"), "");
    EXPECT_TRUE(fs::is_empty(scratch.path()));
    EXPECT_FALSE(platform::removeTemporaryFile(nullptr));
    EXPECT_FALSE(platform::removeTemporaryFile(""));

    // From here TMPDIR names a folder that was never created.
    n3vtest::ScopedVariable missing("TMPDIR", (scratch.path() / "absent").string().c_str());
    EXPECT_EQ(platform::createTemporaryFile("memo"), "");
}

}  // namespace
