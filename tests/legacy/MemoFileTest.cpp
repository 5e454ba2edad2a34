// MemoFileTest.cpp - memo files: values appended and read back by offset, the bitmap signature
// search, a file that could not be made, the u32 offset limit, and that no file is left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "n3v/MemoFile.h"
#include "platform/File.h"

namespace {

namespace fs = std::filesystem;

// Memo files go to the temporary folder, here one of the test's own.
class MemoFileTest : public ::testing::Test {
  protected:
    n3vtest::ScratchFolder scratch_;
    n3vtest::ScopedVariable tmpdir_{"TMPDIR", scratch_.path().string().c_str()};
};

std::vector<char> pattern(size_t count, char first) {
    std::vector<char> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(first + i % 61);
    return bytes;
}

TEST_F(MemoFileTest, AppendsReportTheirOffsetsAndReadBackInOrder) {
    MemoFile memo;
    const std::vector<char> first = pattern(4098, 'A');
    const std::vector<char> second = pattern(100, 'a');
    uint32_t written = 7, offset = 7;
    ASSERT_TRUE(memo.Append(first.data(), 4098, &written, &offset));
    EXPECT_EQ(written, 4098u);
    EXPECT_EQ(offset, 0u);
    ASSERT_TRUE(memo.Append(second.data(), 100, &written, &offset));
    EXPECT_EQ(written, 100u);
    EXPECT_EQ(offset, 4098u);

    std::vector<char> back(4198);
    uint32_t read = 0;
    ASSERT_TRUE(memo.ReadAt(back.data(), 4198, 0, &read));
    ASSERT_EQ(read, 4198u);
    std::vector<char> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(back, expected);

    // Part of a value by its offset, fewer bytes at the end, none beyond it.
    char tail[200] = {};
    ASSERT_TRUE(memo.ReadAt(tail, sizeof tail, 4098 + 90, &read));
    EXPECT_EQ(std::string(tail, read), std::string(second.data() + 90, 10));
    read = 7;
    EXPECT_TRUE(memo.ReadAt(tail, sizeof tail, 5000, &read));
    EXPECT_EQ(read, 0u);

    // Nothing to append answers false and reports the initial offset.
    written = offset = 7;
    EXPECT_FALSE(memo.Append(first.data(), 0, &written, &offset));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(offset, 0u);
}

TEST_F(MemoFileTest, TheFileIsNamedMemoInTheTemporaryFolderAndGoneOnceOpen) {
    {
        MemoFile memo;
        ASSERT_NE(memo.handle(), platform::kNoFile);
        const fs::path path = memo.path();
        EXPECT_EQ(path.parent_path(), scratch_.path());
        EXPECT_EQ(path.filename().string().rfind("memo", 0), 0u) << path;
#if !defined(_WIN32)
        // The name is gone while the file is open, so not even a crash can leave it behind
        // (Windows deletes the file with its last handle, however the process ends).
        EXPECT_TRUE(fs::is_empty(scratch_.path()));
#endif
        uint32_t written = 0, offset = 0;
        EXPECT_TRUE(memo.Append("abc", 3, &written, &offset));
    }
    EXPECT_TRUE(fs::is_empty(scratch_.path()));

    // A name and a folder of the caller's.
    {
        MemoFile named("column.memo", scratch_.path().string().c_str());
        ASSERT_NE(named.handle(), platform::kNoFile);
        EXPECT_EQ(fs::path(named.path()), scratch_.path() / "column.memo");
#if !defined(_WIN32)
        EXPECT_TRUE(fs::is_empty(scratch_.path()));
#endif
    }
    EXPECT_TRUE(fs::is_empty(scratch_.path()));
}

TEST_F(MemoFileTest, FindsTheLastBitmapSignatureInTheBytesAsked) {
    MemoFile memo;
    std::string bytes(60, '.');
    bytes.replace(3, 2, "BM");
    bytes.replace(40, 2, "BM");
    uint32_t written = 0, offset = 0;
    ASSERT_TRUE(memo.Append(bytes.data(), 60, &written, &offset));

    const struct {
        uint32_t count, offset;
        bool found;
        int16_t position;
    } cases[] = {
        {60, 0, true, 40},
        {41, 0, true, 3},  // the second signature's M is not among the bytes asked
        {42, 0, true, 40},
        {30, 2, true, 1},    // counted from the offset
        {61, 0, false, -1},  // fewer bytes stored than asked
        {10, 5, false, -1},
    };
    for (const auto& c : cases) {
        int16_t position = 99;
        EXPECT_EQ(memo.FindBitmapHeader(c.count, c.offset, &position), c.found)
            << c.count << " from " << c.offset;
        EXPECT_EQ(position, c.position) << c.count << " from " << c.offset;
    }
}

TEST_F(MemoFileTest, AFileThatCannotBeMadeAnswersFalseWithZeroOutputs) {
    n3vtest::ScopedVariable missing("TMPDIR", (scratch_.path() / "absent").string().c_str());
    MemoFile memo;
    EXPECT_EQ(memo.handle(), platform::kNoFile);
    uint32_t written = 7, offset = 7, read = 7;
    int16_t position = 7;
    char buffer[8] = {};
    EXPECT_FALSE(memo.Append("abc", 3, &written, &offset));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(offset, 0u);
    EXPECT_FALSE(memo.ReadAt(buffer, sizeof buffer, 0, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_FALSE(memo.FindBitmapHeader(8, 0, &position));
    EXPECT_EQ(position, -1);
}

// The file is made to reach just below 4 GiB without writing it: zero bytes that take no room.
TEST_F(MemoFileTest, OffsetsPastTwoGiBReadBackAndNoValueEndsPastFourGiB) {
    constexpr uint64_t kFourGiB = uint64_t{1} << 32;
    constexpr uint32_t kLastStart = static_cast<uint32_t>(kFourGiB - 10);
    MemoFile memo;
    ASSERT_TRUE(platform::setFileSize(memo.handle(), kLastStart));

    uint32_t written = 7, offset = 7;
    EXPECT_FALSE(memo.Append("0123456789A", 11, &written, &offset)) << "would end past 4 GiB - 1";
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(offset, 0u);
    ASSERT_TRUE(memo.Append("0123456789", 10, &written, &offset));
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(offset, kLastStart);
    EXPECT_FALSE(memo.Append("x", 1, &written, &offset)) << "its offset would wrap to 0";

    char back[16] = {};
    uint32_t read = 0;
    ASSERT_TRUE(memo.ReadAt(back, sizeof back, kLastStart, &read));
    EXPECT_EQ(std::string(back, read), "0123456789");
    // Above 2 GiB, where a signed offset would turn negative.
    ASSERT_TRUE(memo.ReadAt(back, 4, 0x80000001u, &read));
    EXPECT_EQ(std::string(back, read), std::string(4, '\0'));
}

}  // namespace
