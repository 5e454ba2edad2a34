// FileMappingTest.cpp - a file's bytes as a read-only view: the view outlives the file and the
// mapping handles, each step is undone once, and what cannot be mapped gets no handle.
#include "platform/FileMapping.h"

#include <gtest/gtest.h>

#include <string>

#include "MappedFile.h"
#include "ScratchFolder.h"

namespace {

// Maps small scratch files and checks what each handle still allows once others are closed. The
// steps run from file to mapping to view, and the view stays readable after the first two are
// closed, until it is unmapped. Open counts are compared with those taken at the start, so handles
// held elsewhere do not matter.
TEST(FileMapping, ViewShowsTheFileAndOutlivesItsHandles) {
    n3vtest::ScratchFolder scratch;
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    const std::string path = scratch.write("data.bin", std::string("ab\0cd", 5));
    const platform::test::OpenFileMappingCounts before = platform::test::openFileMappingCounts();

    n3vtest::MappedFile mapped;
    ASSERT_TRUE(n3vtest::mapWholeFile(path, mapped));
    const auto [file, mapping, view, size] = mapped;
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(platform::test::openFileMappingCounts().views, before.views + 1);

    EXPECT_TRUE(platform::closeFile(file));
    EXPECT_TRUE(platform::closeFileMapping(mapping));
    EXPECT_EQ(std::string(static_cast<const char*>(view), size), std::string("ab\0cd", 5));
    EXPECT_TRUE(platform::unmapView(view));

    // Each step is undone once only.
    EXPECT_FALSE(platform::unmapView(view));
    EXPECT_FALSE(platform::closeFileMapping(mapping));
    EXPECT_FALSE(platform::closeFile(file));
    platform::test::OpenFileMappingCounts after = platform::test::openFileMappingCounts();
    EXPECT_EQ(after.files, before.files);
    EXPECT_EQ(after.mappings, before.mappings);
    EXPECT_EQ(after.views, before.views);
}

TEST(FileMapping, WhatCannotBeMappedGetsNoHandle) {
    n3vtest::ScratchFolder scratch;
    EXPECT_EQ(platform::openFileForReading((scratch.path() / "missing").string().c_str()), platform::kNoFile);
    EXPECT_EQ(platform::openFileForReading(nullptr), platform::kNoFile);
    // The "none" value of one step is refused by the next, so a failed open cannot lead to a view.
    EXPECT_EQ(platform::createFileMapping(platform::kNoFile), platform::kNoMapping);
    EXPECT_EQ(platform::mapView(platform::kNoMapping, nullptr), nullptr);

    const std::string empty = scratch.write("empty.bin", "");
    platform::FileHandle file = platform::openFileForReading(empty.c_str());
    ASSERT_NE(file, platform::kNoFile);
    // An empty file opens normally but has nothing to map. The file handle stays valid after the
    // refusal and must still be closed.
    EXPECT_EQ(platform::createFileMapping(file), platform::kNoMapping);
    EXPECT_TRUE(platform::closeFile(file));
}

}  // namespace
