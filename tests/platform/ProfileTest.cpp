// ProfileTest.cpp - win.ini profile values from the user's hive: found, defaulted, and cut to the
// caller's buffer with the count Windows answers.
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AnsiCodePageScope.h"
#include "ScratchFolder.h"

namespace {

// Writes a small user hive into a scratch folder, points N3V_REGISTRY_USER at it, and reads its
// win.ini sections back through readProfileString. The members depend on their order of
// declaration: the folder must exist before the file is written, and the file before the variable
// can name it. The cases compare both the text left in the buffer and the returned count, which
// leaves out the terminator.
class ProfileTest : public ::testing::Test {
  protected:
    n3vtest::ScratchFolder scratch_;
    // The hive is UTF-8 text, while the answers come in the ANSI code page: the two characters of
    // sCountry take six bytes here and four in code page 936.
    std::string userHive_ = scratch_.write("user.reg",
                                           "[win.ini\\intl]\n"
                                           "\"sLanguage\"=\"deu\"\n"
                                           "\"iCountry\"=dword:00000031\n"
                                           "\"sList\"=expand:\";\"\n"
                                           "\"sCountry\"=\"\xE4\xB8\xAD\xE5\x9B\xBD\"\n"
                                           "[win.ini\\locked] denied\n"
                                           "\"sLanguage\"=\"fra\"\n");
    n3vtest::ScopedVariable userVariable_{"N3V_REGISTRY_USER", userHive_.c_str()};
};

// The size counts the terminator: "deu" needs 4, a size of 3 leaves room for "de", and a size of 1
// for the terminator alone.
struct ProfileCase {
    const char* section;
    const char* key;
    const char* defaultText;
    uint32_t size;
    const char* expected;
};

TEST_F(ProfileTest, AnswersTheValueOrTheDefaultCutToTheBuffer) {
    const ProfileCase cases[] = {
        {"intl", "sLanguage", "", 6, "deu"},
        {"INTL", "slanguage", "", 6, "deu"},
        {"intl", "sLanguage", "", 4, "deu"},
        {"intl", "sLanguage", "", 3, "de"},
        {"intl", "sLanguage", "", 1, ""},
        {"intl", "sList", "", 6, ";"},      // an expandable string reads as text
        {"intl", "iCountry", "1", 6, "1"},  // not a string: the default
        {"intl", "sMissing", "enu", 6, "enu"},
        {"intl", "sMissing", "ab  ", 6, "ab"},  // the default loses its trailing blanks
        {"intl", "sMissing", "abcdefgh", 6, "abcde"},
        {"intl", "sMissing", nullptr, 6, ""},
        {"nosuch", "sLanguage", "x", 6, "x"},
        {"locked", "sLanguage", "x", 6, "x"},  // a denied key: the default
        {nullptr, "sLanguage", "x", 6, "x"},
        {"intl", nullptr, "x", 6, "x"},
    };
    for (const auto& c : cases) {
        char buffer[16];
        // Filled with a letter so that no stray zero can pass for the terminator the call has to
        // write.
        std::memset(buffer, 'z', sizeof(buffer));
        uint32_t count =
            platform::readProfileString(c.section, c.key, c.defaultText, buffer, c.size);
        // A null section or key is spelled out, because a std::string must not be built from a
        // null pointer.
        std::string label = std::string(c.section ? c.section : "(null)") + "/" +
                            (c.key ? c.key : "(null)") + " size " + std::to_string(c.size);
        EXPECT_STREQ(buffer, c.expected) << label;
        EXPECT_EQ(count, std::strlen(c.expected)) << label;
    }
}

TEST_F(ProfileTest, CutsAtACharacterBoundaryOfTheCodePage) {
    AnsiCodePageScope chinese(936);  // two bytes a character
    // Size 4 leaves three bytes for text, enough for one whole character but not for half of the
    // next, so two bytes come back. Size 2 leaves one byte, which holds no character at all.
    const struct {
        uint32_t size;
        const char* expected;
    } cases[] = {{5, "\xD6\xD0\xB9\xFA"}, {4, "\xD6\xD0"}, {3, "\xD6\xD0"}, {2, ""}};
    for (const auto& c : cases) {
        char buffer[8];
        uint32_t count = platform::readProfileString("intl", "sCountry", "", buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.size;
        EXPECT_EQ(count, std::strlen(c.expected)) << c.size;
    }
}

TEST_F(ProfileTest, NoBufferGetsNothing) {
    // With size 0 not even a terminator is written, so the first byte keeps its letter. A null
    // buffer counts 0 whatever size is given.
    char buffer[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(platform::readProfileString("intl", "sLanguage", "", buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(platform::readProfileString("intl", "sLanguage", "", nullptr, 6), 0u);
}

}  // namespace
