// RegistryTextTest.cpp - one text setting read from the current user's hive, else the local
// machine's: only string values count, and the text that comes back is always terminated.
#include "n3v/RegistryText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ScratchFolder.h"

namespace {

constexpr const char* kRoot = "Software\\Tarsel Decisions\\10.0\\Tarsel Zuzeriz\\Database";
// The sub key brings its own leading backslash, so the root and the sub key put end to end give
// the section name used in both hives below.
constexpr const char* kSubKey = "\\HALDEN";

const char* const kUserHive =
    "[Software\\Tarsel Decisions\\10.0\\Tarsel Zuzeriz\\Database\\HALDEN]\n"
    "\"OverrideNumericConversion\"=\"YES\"\n"
    "\"Folder\"=expand:\"%HOME%/x\"\n"
    "\"Count\"=dword:00534559\n"
    "\"Raw\"=hex:59,45,53\n"
    "\"Shadowed\"=dword:00000001\n"
    "\"Long\"=\"0123456789\"\n";

const char* const kMachineHive =
    "[Software\\Tarsel Decisions\\10.0\\Tarsel Zuzeriz\\Database\\HALDEN]\n"
    "\"OverrideNumericConversion\"=\"NO\"\n"
    "\"MachineOnly\"=\"machine\"\n"
    "\"Shadowed\"=\"from the machine\"\n"
    "\"Raw\"=\"machine text\"\n";

class RegistryText : public ::testing::Test {
  protected:
    // Members are built in this order: the folder first, then the two files in it, then the
    // variables that carry the files' paths. Destruction runs the other way round, so the
    // variables go while the files are still there.
    n3vtest::ScratchFolder scratch_;
    std::string userHive_ = scratch_.write("user.reg", kUserHive);
    std::string machineHive_ = scratch_.write("machine.reg", kMachineHive);
    n3vtest::ScopedVariable user_{"N3V_REGISTRY_USER", userHive_.c_str()};
    n3vtest::ScopedVariable machine_{"N3V_REGISTRY_MACHINE", machineHive_.c_str()};
};

struct ReadCase {
    const char* value;
    uint32_t bufferSize;
    int expected;
    const char* text;
};

}  // namespace

TEST_F(RegistryText, TheCurrentUserComesFirstThenTheLocalMachine) {
    const ReadCase cases[] = {
        {"OverrideNumericConversion", 512, 1, "YES"},
        {"MachineOnly", 512, 1, "machine"},
        {"Folder", 512, 1, "%HOME%/x"},
        {"Missing", 512, 0, ""},
        // A number or raw bytes are no text: the machine's string is read, or nothing.
        {"Shadowed", 512, 1, "from the machine"},
        {"Raw", 512, 1, "machine text"},
        {"Count", 512, 0, ""},
        // "0123456789" needs 11 bytes with its terminator.
        {"Long", 11, 1, "0123456789"},
        {"Long", 10, 0, ""},
    };
    for (const auto& c : cases) {
        // The buffer starts full of 'z' with no terminator inside its size, so a failed read that
        // left it alone would compare as a row of 'z' and not as "".
        std::string buffer(c.bufferSize, 'z');
        EXPECT_EQ(ReadRegistryString(kRoot, kSubKey, c.value, buffer.data(), c.bufferSize),
                  c.expected)
            << c.value;
        EXPECT_STREQ(buffer.c_str(), c.text) << c.value;
    }
}

TEST_F(RegistryText, BadArgumentsReadNothing) {
    // With a size of 16 there is room for "machine" and its terminator, so those calls cannot
    // answer 0 for want of space.
    char buffer[16] = "keep";
    const std::string tooLong = std::string(kRoot) + std::string(512, 'x');
    // "\HALDEN" has 7 characters, so the root gets 504 and the joined path has exactly 511. The
    // other path is past that by its 512 'x' alone.
    const std::string longest = std::string(511 - std::strlen(kSubKey), 'x');
    EXPECT_EQ(ReadRegistryString(nullptr, kSubKey, "MachineOnly", buffer, 16), 0);
    EXPECT_EQ(ReadRegistryString(kRoot, nullptr, "MachineOnly", buffer, 16), 0);
    EXPECT_EQ(ReadRegistryString(kRoot, kSubKey, nullptr, buffer, 16), 0);
    EXPECT_EQ(ReadRegistryString(kRoot, kSubKey, "MachineOnly", nullptr, 16), 0);
    EXPECT_EQ(ReadRegistryString(kRoot, kSubKey, "MachineOnly", buffer, 0), 0);
    EXPECT_EQ(ReadRegistryString(tooLong.c_str(), kSubKey, "MachineOnly", buffer, 16), 0);
    EXPECT_STREQ(buffer, "keep");
    // A key path of 511 characters is looked up (and not found here).
    EXPECT_EQ(ReadRegistryString(longest.c_str(), kSubKey, "MachineOnly", buffer, 16), 0);
    // The emptied buffer is what tells a lookup that found nothing from refused arguments, which
    // leave "keep" in place; both answer 0.
    EXPECT_STREQ(buffer, "");
}
