// FileTest.cpp - files by handle: a scratch file that is gone once closed (its name at once where
// the system allows), reads and writes at 64-bit positions, resizing, and the refusals of a
// missing file or handle.
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "platform/FileMapping.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kPastFourGiB = (uint64_t{1} << 32) + 6;

TEST(File, AScratchFileLosesItsNameButKeepsItsDataUntilClosed) {
    n3vtest::ScratchFolder scratch;
    const uint32_t openBefore = platform::test::openFileMappingCounts().files;
    // An existing file is emptied, not appended to.
    const std::string path = scratch.write("scratch", "old contents");
    platform::FileHandle file = platform::openScratchFile(path.c_str());
    ASSERT_NE(file, platform::kNoFile);
#if !defined(_WIN32)
    // Here the name goes at once; Windows keeps it until the last handle closes.
    EXPECT_FALSE(fs::exists(path));
#endif
    EXPECT_EQ(platform::test::openFileMappingCounts().files, openBefore + 1);

    uint64_t position = 99;
    ASSERT_TRUE(platform::seekFile(file, 0, platform::SeekFrom::End, &position));
    EXPECT_EQ(position, 0u);

    uint32_t written = 0;
    ASSERT_TRUE(platform::writeFile(file, "abcdef", 6, &written));
    EXPECT_EQ(written, 6u);
    ASSERT_TRUE(platform::seekFile(file, 2, platform::SeekFrom::Start, &position));
    EXPECT_EQ(position, 2u);
    char buffer[16] = {};
    uint32_t read = 0;
    ASSERT_TRUE(platform::readFile(file, buffer, sizeof buffer, &read));
    EXPECT_EQ(std::string(buffer, read), "cdef") << "fewer bytes than asked at the end";
    ASSERT_TRUE(platform::readFile(file, buffer, sizeof buffer, &read));
    EXPECT_EQ(read, 0u);

    EXPECT_TRUE(platform::closeFile(file));
    EXPECT_TRUE(fs::is_empty(scratch.path()));
    EXPECT_EQ(platform::test::openFileMappingCounts().files, openBefore);
    // A closed handle is refused from then on.
    EXPECT_FALSE(platform::closeFile(file));
    EXPECT_FALSE(platform::readFile(file, buffer, sizeof buffer, &read));
}

TEST(File, PositionsAndSizesGoPastFourGiBWithoutWritingThem) {
    n3vtest::ScratchFolder scratch;
    platform::FileHandle file =
        platform::openScratchFile((scratch.path() / "big").string().c_str());
    ASSERT_NE(file, platform::kNoFile);
    ASSERT_TRUE(platform::setFileSize(file, kPastFourGiB));
    uint64_t position = 0;
    ASSERT_TRUE(platform::seekFile(file, 0, platform::SeekFrom::Start, &position));
    ASSERT_TRUE(platform::seekFile(file, 0, platform::SeekFrom::End, &position));
    EXPECT_EQ(position, kPastFourGiB);

    uint32_t written = 0;
    ASSERT_TRUE(platform::writeFile(file, "xy", 2, &written));
    ASSERT_TRUE(platform::seekFile(file, static_cast<int64_t>(kPastFourGiB) - 2,
                                   platform::SeekFrom::Start, &position));
    char buffer[4] = {'?', '?', '?', '?'};
    uint32_t read = 0;
    ASSERT_TRUE(platform::readFile(file, buffer, sizeof buffer, &read));
    ASSERT_EQ(read, 4u);
    EXPECT_EQ(std::string(buffer, 4), std::string("\0\0xy", 4)) << "extended with zero bytes";

    // Cutting the file back does not move the position.
    ASSERT_TRUE(platform::setFileSize(file, 3));
    ASSERT_TRUE(platform::seekFile(file, 0, platform::SeekFrom::End, &position));
    EXPECT_EQ(position, 3u);
    EXPECT_TRUE(platform::closeFile(file));
}

TEST(File, RefusesWhatCannotBeOpenedAndTheHandleOfNone) {
    n3vtest::ScratchFolder scratch;
    EXPECT_EQ(platform::openScratchFile((scratch.path() / "absent" / "file").string().c_str()),
              platform::kNoFile);
    EXPECT_EQ(platform::openScratchFile(""), platform::kNoFile);
    EXPECT_EQ(platform::openScratchFile(nullptr), platform::kNoFile);

    char buffer[4];
    uint32_t count = 7;
    uint64_t position = 7;
    EXPECT_FALSE(platform::readFile(platform::kNoFile, buffer, sizeof buffer, &count));
    EXPECT_EQ(count, 0u);
    count = 7;
    EXPECT_FALSE(platform::writeFile(platform::kNoFile, "ab", 2, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(platform::seekFile(platform::kNoFile, 0, platform::SeekFrom::End, &position));
    EXPECT_EQ(position, 7u);
    EXPECT_FALSE(platform::setFileSize(platform::kNoFile, 1));
    EXPECT_FALSE(platform::closeFile(platform::kNoFile));
    // A descriptor the platform never handed out is not touched.
    EXPECT_FALSE(platform::closeFile(0));
    EXPECT_FALSE(platform::writeFile(2, "ab", 2, &count));

    // A negative position is refused and leaves the position where it was.
    platform::FileHandle file = platform::openScratchFile((scratch.path() / "f").string().c_str());
    ASSERT_NE(file, platform::kNoFile);
    EXPECT_FALSE(platform::seekFile(file, -1, platform::SeekFrom::Start, &position));
    EXPECT_EQ(position, 7u);
    EXPECT_TRUE(platform::closeFile(file));
}

}  // namespace
