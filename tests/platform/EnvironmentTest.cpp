// EnvironmentTest.cpp - %NAME% expansion: known and unknown names, stray and doubled percent
// signs, and the size answers for buffers too small.
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ScratchFolder.h"

namespace {

// Expands text containing %NAME% and checks both the result and the returned size, which counts
// the terminator. The fixture sets up the variables for each test, one of them empty and one
// absent, so that the outcome does not depend on the machine. The char and char16_t forms are both
// called, the second counting UTF-16 units instead of bytes.
class EnvironmentTest : public ::testing::Test {
  protected:
    n3vtest::ScopedVariable known_{"N3V_KNOWN", "value"};
    n3vtest::ScopedVariable empty_{"N3V_EMPTY", ""};
    n3vtest::ScopedVariable wide_{"N3V_WIDE", "caf\xC3\xA9"};
    n3vtest::ScopedVariable unknown_{"N3V_UNKNOWN", nullptr};
};

struct ExpandCase {
    const char* source;
    const char* expected;
};

TEST_F(EnvironmentTest, ExpandsKnownNamesAndLeavesTheRest) {
    // Signs pair up from the left. In "50% of %N3V_KNOWN%" the first pair encloses " of ", which
    // is no variable, so both signs are used up and the last one stands alone.
    const ExpandCase cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"%N3V_KNOWN%", "value"},
        {"a%N3V_KNOWN%b%N3V_KNOWN%", "avaluebvalue"},
        {"%N3V_EMPTY%x", "x"},
        {"%N3V_UNKNOWN%", "%N3V_UNKNOWN%"},
        {"%N3V_UNKNOWN%N3V_KNOWN%", "%N3V_UNKNOWN%N3V_KNOWN%"},  // the closing '%' is used up
        {"%N3V_UNKNOWN%%N3V_KNOWN%", "%N3V_UNKNOWN%value"},
        {"%%", "%%"},
        {"%%N3V_KNOWN%", "%%N3V_KNOWN%"},
        {"100%", "100%"},
        {"%N3V_KNOWN", "%N3V_KNOWN"},
        {"50% of %N3V_KNOWN%", "50% of %N3V_KNOWN%"},
        {"%N3V_KNOWN=x%", "%N3V_KNOWN=x%"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        uint32_t needed = platform::expandEnvironmentStrings(c.source, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.expected) << c.source;
        EXPECT_EQ(needed, std::strlen(c.expected) + 1) << c.source;
    }
}

TEST_F(EnvironmentTest, TooSmallBufferAnswersTheSizeNeeded) {
    const char* source = "%N3V_KNOWN%/x";  // "value/x" and its terminator: 8
    char buffer[16];
    const struct {
        uint32_t size;
        const char* expected;
    } cases[] = {{8, "value/x"}, {16, "value/x"}, {7, ""}, {1, ""}};
    // Size 7 is one short of the 8 needed: the buffer gets an empty string, not a cut one, and the
    // answer is still 8.
    for (const auto& c : cases) {
        std::memset(buffer, 'z', sizeof(buffer));
        EXPECT_EQ(platform::expandEnvironmentStrings(source, buffer, c.size), 8u) << c.size;
        EXPECT_STREQ(buffer, c.expected) << c.size;
    }
    std::memset(buffer, 'z', sizeof(buffer));
    // With size 0 not even a terminator may be written, so the 'z' stays.
    EXPECT_EQ(platform::expandEnvironmentStrings(source, buffer, 0), 8u);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(platform::expandEnvironmentStrings(source, static_cast<char*>(nullptr), 16), 8u);
    EXPECT_EQ(platform::expandEnvironmentStrings(static_cast<const char*>(nullptr), buffer, 16),
              0u);
}

TEST_F(EnvironmentTest, Utf16FormCountsUnits) {
    char16_t buffer[32];
    // Four units for the accented word, one for the slash, five for "value" and the terminator
    // make 11. The accented letter takes two bytes in the variable but one unit here.
    EXPECT_EQ(platform::expandEnvironmentStrings(u"%N3V_WIDE%/%N3V_KNOWN%", buffer, 32), 11u);
    EXPECT_EQ(std::u16string(buffer), u"caf\u00E9/value");
    // Four units hold the word but not its terminator.
    EXPECT_EQ(platform::expandEnvironmentStrings(u"%N3V_WIDE%", buffer, 4), 5u);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(platform::expandEnvironmentStrings(static_cast<const char16_t*>(nullptr), buffer, 32),
              0u);
}

}  // namespace
