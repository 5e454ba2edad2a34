// CompanyRegistryTest.cpp - settings read as text from the product's local-machine keys: each
// value type, large and unterminated values, missing and refused keys, when the key is opened.
#include "morlib/CompanyRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "TestHives.h"

using namespace MorlibKQ500;

namespace {

// The tests build values just below, exactly at and above this size, so that the limit of the
// first read's buffer is met from both sides.
constexpr size_t kFirstReadBytes = 16300;

// "hex(type):" followed by `count` bytes of 'A' (0x41), none of them a terminator.
std::string rawBytesOfA(int type, size_t count) {
    // The first byte is written together with the prefix so that each later one can bring its own
    // comma. A count of 0 would therefore still give one byte.
    std::string line = "hex(" + std::to_string(type) + "):41";
    for (size_t i = 1; i < count; ++i) line += ",41";
    return line;
}

// The data goes in exactly as given, so the caller supplies the quotes around a string or the
// dword:, hex: or expand: prefix.
std::string valueLine(const std::string& name, const std::string& data) {
    return "\"" + name + "\"=" + data + "\n";
}

class CompanyRegistryTest : public ::testing::Test {
  protected:
    void writeMachineHive(const std::string& text) { hives_.writeMachine(text); }

    TestHives hives_;
    // Gives the expandable values a name that resolves. It is set anew for each test, because the
    // fixture is built anew for each.
    n3vtest::ScopedVariable folderVariable_{"N3V_REGISTRY_TEST_FOLDER", "/opt/tz"};
};

// The expected text is a std::string because some cases are thousands of characters long and are
// built at run time.
struct ValueCase {
    const char* name;
    std::string expected;
};

}  // namespace

TEST_F(CompanyRegistryTest, ValuesReadAsText) {
    const std::string longText(20000, 'x');
    // The expanded text has room for 260 characters with its terminator. Without the slash the
    // path is 259 long and comes back whole; with it the path is one too long, and the answer is
    // empty rather than cut.
    const std::string longPath = "/" + std::string(259, 'p');  // 261 with the terminator
    // Backslashes are single in the hive text: the line reads "Text"="C:\bin\", and the backslash
    // before the closing quote belongs to the value.
    writeMachineHive(std::string("[") + kTestingKey + "]\n" + valueLine("Text", "\"C:\\bin\\\"") +
                     valueLine("Empty", "\"\"") + valueLine("Count", "dword:0000002a") +
                     valueLine("Largest", "dword:ffffffff") + valueLine("Zero", "dword:0") +
                     valueLine("Folder", "expand:\"%N3V_REGISTRY_TEST_FOLDER%/bin\"") +
                     valueLine("Unknown", "expand:\"%N3V_REGISTRY_NO_SUCH_NAME%/bin\"") +
                     valueLine("JustFits", "expand:\"" + longPath.substr(1) + "\"") +
                     valueLine("TooLongExpanded", "expand:\"" + longPath + "\"") +
                     valueLine("Long", "\"" + longText + "\"") +
                     valueLine("LongExpand", "expand:\"" + longText + "\"") +
                     valueLine("Binary", "hex:59,45,53") +
                     valueLine("Accented", "\"caf\xC3\xA9\"") +
                     valueLine("Multi", "hex(7):61,00,00"));
    // A dword reads as unsigned decimal, so 2a gives 42 and ffffffff gives 4294967295, not -1.
    // Binary and multi-string values give an empty text, the same answer as for "Missing", which
    // has no line in the hive.
    const ValueCase cases[] = {
        {"Text", "C:\\bin\\"},
        {"Empty", ""},
        {"Count", "42"},
        {"Largest", "4294967295"},
        {"Zero", "0"},
        {"Folder", "/opt/tz/bin"},
        {"Unknown", "%N3V_REGISTRY_NO_SUCH_NAME%/bin"},
        {"JustFits", std::string(259, 'p')},
        {"TooLongExpanded", ""},
        {"Long", longText},  // read in full by the second read
        {"LongExpand", ""},  // a large value of any kind but a string is not read
        {"Binary", ""},
        {"Accented", "caf\xE9"},  // in the ANSI code page
        {"Multi", ""},
        {"Missing", ""},
    };
    TestingRegistry registry;
    for (const auto& c : cases)
        EXPECT_EQ(std::string(registry.GetValue(SAnsiString(c.name)).c_str()), c.expected)
            << c.name;
}

TEST_F(CompanyRegistryTest, StringWithoutTerminatorEndsWhereItsDataEnds) {
    // Padding is one character short of the buffer size, which leaves room for its terminator. The
    // hex(1) and hex(2) values are a string and an expandable string given as raw bytes, with no
    // terminator stored.
    writeMachineHive(std::string("[") + kTestingKey + "]\n" +
                     valueLine("Padding", "\"" + std::string(kFirstReadBytes - 1, 'x') + "\"") +
                     valueLine("Short", "hex(1):59,45,53") +
                     valueLine("FillsTheBuffer", rawBytesOfA(1, kFirstReadBytes)) +
                     valueLine("BeyondTheBuffer", rawBytesOfA(1, kFirstReadBytes + 100)) +
                     valueLine("Expandable",
                               "hex(2):25,4e,33,56,5f,52,45,47,49,53,54,52,59,5f,"
                               "54,45,53,54,5f,46,4f,4c,44,45,52,25"));
    TestingRegistry registry;
    // The read before leaves its bytes where the next read's buffer lies.
    EXPECT_EQ(registry.GetValue(SAnsiString("Padding")).getLength(), kFirstReadBytes - 1);
    // This must come straight after the long read: a reader that looked for a terminator instead
    // of using the length would return YES followed by leftover x's.
    EXPECT_EQ(std::string(registry.GetValue(SAnsiString("Short")).c_str()), "YES");
    // The data takes up the whole buffer, leaving no spare byte for a terminator, and still no
    // character may be lost.
    EXPECT_EQ(std::string(registry.GetValue(SAnsiString("FillsTheBuffer")).c_str()),
              std::string(kFirstReadBytes, 'A'));
    EXPECT_EQ(std::string(registry.GetValue(SAnsiString("BeyondTheBuffer")).c_str()),
              std::string(kFirstReadBytes + 100, 'A'));
    EXPECT_EQ(std::string(registry.GetValue(SAnsiString("Expandable")).c_str()), "/opt/tz");
}

TEST_F(CompanyRegistryTest, ReadValueGivesTheTypeTheRegistryAnswered) {
    writeMachineHive(std::string("[") + kTestingKey + "]\n" + valueLine("Count", "dword:7") +
                     valueLine("Binary", "hex:01") +
                     valueLine("Long", "\"" + std::string(kFirstReadBytes + 1, 'x') + "\""));
    platform::RegistryKey key = nullptr;
    // An ASSERT, because the reads below need an open key.
    ASSERT_EQ(platform::openRegistryKey(platform::RegistryRoot::LocalMachine, kTestingKey, &key),
              platform::RegistryStatus::Ok);
    const struct {
        const char* name;
        uint32_t type;
        const char* text;
    } cases[] = {
        {"Count", platform::kRegistryDword, "7"},
        {"Binary", platform::kRegistryBinary, ""},
        {"Missing", 0, ""},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so the 0 for "Missing" shows that the type is written
        // even when nothing is found.
        uint32_t type = 99;
        EXPECT_STREQ(Registry::ReadValue(SAnsiString(c.name), type, key).c_str(), c.text) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
    uint32_t type = 0;
    EXPECT_EQ(Registry::ReadValue(SAnsiString("Long"), type, key).getLength(), kFirstReadBytes + 1);
    EXPECT_EQ(type, platform::kRegistryString);
    // ReadValue leaves the key to its caller, so the test closes it. The last call passes a null
    // key and expects an empty text.
    platform::closeRegistryKey(key);
    EXPECT_STREQ(Registry::ReadValue(SAnsiString("Count"), type, nullptr).c_str(), "");
}

TEST_F(CompanyRegistryTest, KeysThatCannotBeOpenedReadAsEmpty) {
    // The word after the bracket makes the shared key refuse to open, although BINDIR is there.
    writeMachineHive(std::string("[") + kSharedKey + "] denied\n" + valueLine("BINDIR", "\"/a\"") +
                     "[" + kTestingKey + "]\n" + valueLine("Offset", "\"60\""));
    // The user hive holds the same keys; only the local machine's are read.
    hives_.writeUser(std::string("[") + kSharedKey + "]\n" + valueLine("BINDIR", "\"/user\"") +
                     "[" + kTestingKey + "\\More]\n" + valueLine("Offset", "\"1\""));
    EXPECT_STREQ(SharedRegistry().GetValue(SAnsiString("BINDIR")).c_str(), "");
    EXPECT_STREQ(TestingRegistry(SAnsiString("More")).GetValue(SAnsiString("Offset")).c_str(), "");
    EXPECT_STREQ(CompanyRegistry(SAnsiString("Nothing")).GetValue(SAnsiString("Offset")).c_str(),
                 "");
    // Shows that the hive itself is readable, so the empty answers above come from the keys and
    // not from a failed setup.
    EXPECT_STREQ(TestingRegistry().GetValue(SAnsiString("Offset")).c_str(), "60");
}

TEST_F(CompanyRegistryTest, KeyPathsBelowTheProductKey) {
    writeMachineHive(std::string("[") + kSharedKey + "]\n" + valueLine("BINDIR", "\"C:\\bin\"") +
                     "[" + kTestingKey + "\\Clock\\Zone]\n" + valueLine("Name", "\"UTC\""));
    EXPECT_STREQ(SharedRegistry().getSubKey().c_str(), kSharedKey);
    // The value is stored as BINDIR: names match without regard to case.
    EXPECT_STREQ(SharedRegistry().GetValue(SAnsiString("bindir")).c_str(), "C:\\bin");

    TestingRegistry nested(SAnsiString("Clock"));
    // The sub-key is added before the first read, since that read opens the key and the object
    // then keeps it.
    nested.AppendSubKey(SAnsiString("Zone"));
    EXPECT_EQ(std::string(nested.getSubKey().c_str()), std::string(kTestingKey) + "\\Clock\\Zone");
    EXPECT_STREQ(nested.GetValue(SAnsiString("Name")).c_str(), "UTC");

    // A path ending in a backslash is reported, and still opens.
    CompanyRegistry trailing(SAnsiString("Shared\\"));
    EXPECT_STREQ(trailing.GetValue(SAnsiString("BINDIR")).c_str(), "C:\\bin");
}

TEST_F(CompanyRegistryTest, KeyIsOpenedAtTheFirstReadThatFindsIt) {
    TestingRegistry registry;
    // No hive has been written yet, so this first read finds no key.
    EXPECT_STREQ(registry.GetValue(SAnsiString("Offset")).c_str(), "");
    // Not found at the first read: the next one tries again.
    writeMachineHive(std::string("[") + kTestingKey + "]\n" + valueLine("Offset", "\"60\""));
    EXPECT_STREQ(registry.GetValue(SAnsiString("Offset")).c_str(), "60");
    // Once open the key is kept, and its values are read as they are now.
    writeMachineHive(std::string("[") + kTestingKey + "]\n" + valueLine("Offset", "\"-5\""));
    EXPECT_STREQ(registry.GetValue(SAnsiString("Offset")).c_str(), "-5");
    // An empty hive removes the key under the object that holds it open. The answer is then empty
    // and not the earlier -5, so values are not remembered between reads.
    writeMachineHive("");
    EXPECT_STREQ(registry.GetValue(SAnsiString("Offset")).c_str(), "");
}
