// LegacyPathTest.cpp - paths taken apart with either separator, a trail byte that equals '\'
// left inside its character, and parts cut to their buffers.
#include "n3v/LegacyPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AnsiCodePageScope.h"

namespace {

// Checks that SplitPath divides a path into drive, directory, name and extension, each taken up to
// its own terminator. Every row pairs a path with the four texts wanted, and expectParts runs the
// split on a buffer filled beforehand. The cut directory has a test of its own.
struct PathCase {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
};

void expectParts(const PathCase& c) {
    PathParts parts;
    // The fill leaves no terminator in the parts, so one that SplitPath failed to write can't pass
    // for an empty text.
    std::memset(&parts, 'z', sizeof parts);
    SplitPath(c.path, parts);
    const char* shown = c.path != nullptr ? c.path : "(null)";
    EXPECT_STREQ(parts.drive, c.drive) << shown;
    EXPECT_STREQ(parts.directory, c.directory) << shown;
    EXPECT_STREQ(parts.name, c.name) << shown;
    EXPECT_STREQ(parts.extension, c.extension) << shown;
}

}  // namespace

TEST(LegacyPath, SplitsDriveDirectoryNameAndExtension) {
    const PathCase cases[] = {
        {"C:\\dir\\sub\\file.txt", "C:", "\\dir\\sub\\", "file", ".txt"},
        {"/opt/lib/name.tar.gz", "", "/opt/lib/", "name.tar", ".gz"},
        {"d:name", "d:", "", "name", ""},
        {"file", "", "", "file", ""},
        {"dir.d/file", "", "dir.d/", "file", ""},
        {"mixed/dir\\.hidden", "", "mixed/dir\\", "", ".hidden"},
        {"", "", "", "", ""},
        {nullptr, "", "", "", ""},
    };
    for (const auto& c : cases) expectParts(c);
}

TEST(LegacyPath, ATrailByteIsNoSeparator) {
    AnsiCodePageScope japanese(932);
    // In code page 932 the bytes 95 5C are one character, so the 5C ends no directory and stays in
    // the name.
    expectParts({"\x95\x5Cx.y", "", "", "\x95\x5Cx", ".y"});
    expectParts({"a\\\x95\x5C\\b", "", "a\\\x95\x5C\\", "b", ""});
}

TEST(LegacyPath, ADirectoryCutToItsBufferKeepsItsSeparator) {
    const std::string path = std::string(300, 'd') + "/file.ext";
    PathParts parts;
    SplitPath(path.c_str(), parts);
    // The 254 letters and the separator make 255 characters. The separator comes back as '\'
    // although the path had '/'.
    EXPECT_EQ(std::string(parts.directory), std::string(254, 'd') + "\\");
    EXPECT_STREQ(parts.name, "file");
    EXPECT_STREQ(parts.extension, ".ext");
}
