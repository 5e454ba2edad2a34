// RegistryTest.cpp - the registry over the text hives: both roots, names without regard to case,
// each kind of value as Windows gives it, denied and missing keys, sizes, and re-reading.
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "AnsiCodePageScope.h"
#include "ScratchFolder.h"
#include "UnreadableHives.h"
#include "platform/CodePage.h"

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryStatus;

namespace {

// Each case writes hive files as text into a scratch folder, names them through N3V_REGISTRY_USER
// and N3V_REGISTRY_MACHINE, and checks what the platform's open, read and close calls answer. Most
// cases start from the same two hives, and some replace them or point a variable elsewhere. The
// reads are compared byte by byte, terminators included, because the type, the size and the raw
// data all belong to the answer. A key that was opened has to be closed by the case, and the
// handle is refused from then on.
constexpr const char* kHaldenKey =
    "Software\\Tarsel Decisions\\10.0\\Tarsel Zuzeriz\\Database\\HALDEN";
constexpr const char* kProductKey =
    "Software\\Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0\\Tarsel Zuzeriz";

// Plain quoted text is a string, and the other kinds carry a prefix. The number in hex(1) and
// hex(2) is the value's type, so those two are string types given as raw bytes, while plain hex is
// binary. The bytes 59,45,53 spell "YES" without a terminator. In "Quoted" the inner quotes and
// the last backslash are part of the text: nothing is escaped, and the value runs to the final
// quote of the line.
const char* const kUserHive =
    "[Software\\Tarsel Decisions\\10.0\\Tarsel Zuzeriz\\Database\\HALDEN]\n"
    "\"OverrideNumericConversion\"=\"YES\"\n"
    "\"Count\"=dword:0000002a\n"
    "\"Folder\"=expand:\"%HOME%/x\"\n"
    "\"Raw\"=hex:59,45,53\n"
    "\"Unterminated\"=hex(1):59,45,53\n"
    "\"RawExpand\"=hex(2):25,00\n"
    "\"Empty\"=\"\"\n"
    "\"Quoted\"=\"say \"hi\" C:\\bin\\\"\n"
    "[Locked] denied\n"
    "\"Hidden\"=\"no\"\n"
    "[Software\\Z\xC3\xBCrich]\n"
    "\"City\"=\"caf\xC3\xA9\"\n"
    "[Software\\\xE4\xB8\xAD\xE6\x96\x87]\n"
    "\"\xE5\x90\x8D\"=\"\xE5\x8C\x97\xE4\xBA\xAC\"\n";

// The value exists in this hive only, and the HALDEN key only in the user's, so a lookup that went
// to the wrong root would show up as a wrong status.
const char* const kMachineHive =
    "[Software\\Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0\\Tarsel Zuzeriz]\n"
    "\"CommonFiles\"=\"/opt/common/\"\n";

// Type and data stay 0 and empty unless the status is Ok, so the tables can give one fixed
// expectation for each failure.
struct Read {
    RegistryStatus status;
    uint32_t type;
    std::string data;  // the raw bytes
};

// Opens, asks for the size, reads and closes, as the system's readers do.
Read readValue(RegistryRoot root, const char* path, const char* name) {
    RegistryKey key = nullptr;
    RegistryStatus status = platform::openRegistryKey(root, path, &key);
    if (status != RegistryStatus::Ok) return {status, 0, {}};
    uint32_t type = 0, size = 0;
    // Without a buffer the call gives only the type and the size in bytes, which then sizes the
    // string for the second call.
    status = platform::readRegistryValue(key, name, &type, nullptr, &size);
    std::string data(size, '\0');
    if (status == RegistryStatus::Ok)
        status = platform::readRegistryValue(key, name, &type, data.data(), &size);
    // Closed before the status is looked at, so a missing value does not leave the key open.
    EXPECT_EQ(platform::closeRegistryKey(key), RegistryStatus::Ok);
    if (status != RegistryStatus::Ok) return {status, 0, {}};
    // The second read sets the size again, and the data is cut to that count.
    data.resize(size);
    return {status, type, data};
}

// The UTF-16 text with its terminator as raw bytes in the machine's own order: four characters
// give (4 + 1) * 2 = 10 bytes.
std::string bytes(const char16_t* text) {
    return std::string(reinterpret_cast<const char*>(text),
                       (std::char_traits<char16_t>::length(text) + 1) * 2);
}

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { writeHives(kUserHive, kMachineHive); }

    // Writes to the same two names each time. The variables are set once, when the fixture is
    // built, so a hive written under another name would not be read.
    void writeHives(const std::string& user, const std::string& machine) {
        userHive_ = scratch_.write("user.reg", user);
        machineHive_ = scratch_.write("machine.reg", machine);
    }

    n3vtest::ScratchFolder scratch_;
    // Written empty at first only to obtain the path that the variables below need. SetUp fills in
    // the contents, and the order of these members has to stay as it is.
    std::string userHive_ = scratch_.write("user.reg", "");
    std::string machineHive_ = scratch_.write("machine.reg", "");
    n3vtest::ScopedVariable userVariable_{"N3V_REGISTRY_USER", userHive_.c_str()};
    n3vtest::ScopedVariable machineVariable_{"N3V_REGISTRY_MACHINE", machineHive_.c_str()};
};

// The data is a std::string rather than a C string because it holds zero bytes, which have to be
// compared too.
struct ValueCase {
    RegistryRoot root;
    const char* path;
    const char* name;
    RegistryStatus status;
    uint32_t type;
    std::string data;
};

TEST_F(RegistryTest, ValuesComeBackRawWithTheirType) {
    const RegistryRoot user = RegistryRoot::CurrentUser, machine = RegistryRoot::LocalMachine;
    // A trailing backslash in the path is accepted. The string is named, not a temporary, because
    // the table keeps a pointer into it.
    const std::string withTrailingBackslash = std::string(kHaldenKey) + "\\";
    // The lengths are given explicitly so that the zero bytes count: "YES" with its terminator is
    // 4. A dword comes back with its low byte first, 0x2a as 2a 00 00 00. A string type given as
    // hex keeps exactly its bytes, so "Unterminated" is 3 bytes with no terminator added. "Folder"
    // keeps %HOME% as written, 8 characters and the terminator.
    const ValueCase cases[] = {
        {user, kHaldenKey, "OverrideNumericConversion", RegistryStatus::Ok,
         platform::kRegistryString, std::string("YES\0", 4)},
        {user, "SOFTWARE\\tarsel decisions\\10.0\\TARSEL ZUZERIZ\\database\\halden",
         "overridenumericconversion", RegistryStatus::Ok, platform::kRegistryString,
         std::string("YES\0", 4)},
        {user, withTrailingBackslash.c_str(), "Count", RegistryStatus::Ok, platform::kRegistryDword,
         std::string("\x2a\0\0\0", 4)},
        {user, kHaldenKey, "Folder", RegistryStatus::Ok, platform::kRegistryExpandString,
         std::string("%HOME%/x\0", 9)},
        {user, kHaldenKey, "Raw", RegistryStatus::Ok, platform::kRegistryBinary, "YES"},
        {user, kHaldenKey, "Unterminated", RegistryStatus::Ok, platform::kRegistryString, "YES"},
        {user, kHaldenKey, "RawExpand", RegistryStatus::Ok, platform::kRegistryExpandString,
         std::string("%\0", 2)},
        {user, kHaldenKey, "Empty", RegistryStatus::Ok, platform::kRegistryString,
         std::string(1, '\0')},
        {user, kHaldenKey, "Quoted", RegistryStatus::Ok, platform::kRegistryString,
         std::string("say \"hi\" C:\\bin\\\0", 17)},
        {user, kHaldenKey, "Missing", RegistryStatus::NotFound, 0, ""},
        {user, kHaldenKey, "CommonFiles", RegistryStatus::NotFound, 0, ""},
        {machine, kProductKey, "commonfiles", RegistryStatus::Ok, platform::kRegistryString,
         std::string("/opt/common/\0", 13)},
        {machine, kHaldenKey, "OverrideNumericConversion", RegistryStatus::NotFound, 0, ""},
    };
    for (const auto& c : cases) {
        Read read = readValue(c.root, c.path, c.name);
        EXPECT_EQ(read.status, c.status) << c.path << " " << c.name;
        EXPECT_EQ(read.type, c.type) << c.name;
        EXPECT_EQ(read.data, c.data) << c.name;
    }
}

struct OpenCase {
    const char* path;
    RegistryStatus status;
};

TEST_F(RegistryTest, OpenAnswersFoundMissingOrDenied) {
    const OpenCase cases[] = {
        {"Software", RegistryStatus::Ok},  // a parent exists with the keys below it
        {"software\\TARSEL DECISIONS", RegistryStatus::Ok},
        {"Software\\Tarsel", RegistryStatus::NotFound},  // part of a name is not a key
        {"", RegistryStatus::Ok},                        // the root itself
        {nullptr, RegistryStatus::Ok},
        {"Nothing", RegistryStatus::NotFound},
        {"Locked", RegistryStatus::AccessDenied},
        {"LOCKED\\", RegistryStatus::AccessDenied},
    };
    for (const auto& c : cases) {
        // Starts as a value that is not null, so the check below proves that a failed open sets
        // the key to null itself.
        RegistryKey key = reinterpret_cast<RegistryKey>(&key);
        EXPECT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, c.path, &key), c.status)
            << (c.path ? c.path : "(null)");
        if (c.status != RegistryStatus::Ok) {
            EXPECT_EQ(key, nullptr);
            continue;
        }
        EXPECT_EQ(platform::closeRegistryKey(key), RegistryStatus::Ok);
    }
    EXPECT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, "Software", nullptr),
              RegistryStatus::InvalidParameter);
}

TEST_F(RegistryTest, Utf16FormGivesUtf16TextAndTheSameOtherBytes) {
    RegistryKey key = nullptr;
    ASSERT_EQ(platform::openRegistryKey(
                  RegistryRoot::LocalMachine,
                  u"software\\kelmor brightledger\\tarsel zuzeriz for .net framework 4.0\\"
                  u"tarsel zuzeriz",
                  &key),
              RegistryStatus::Ok);
    char16_t text[260] = {};
    // The size is in bytes, not characters: 260 units of two bytes offer 520.
    uint32_t type = 0, size = sizeof(text);
    ASSERT_EQ(platform::readRegistryValue(key, u"CommonFiles", &type, text, &size),
              RegistryStatus::Ok);
    EXPECT_EQ(type, platform::kRegistryString);
    // Twelve characters and the terminator make 13 units of two bytes.
    EXPECT_EQ(size, 26u);
    EXPECT_EQ(std::u16string(text), u"/opt/common/");
    platform::closeRegistryKey(key);

    ASSERT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, u"SOFTWARE\\Z\u00DCRICH", &key),
              RegistryStatus::Ok);  // case folds beyond ASCII
    // The size is both input and output. The last read left 26 in it, so the room has to be stated
    // again before each read.
    size = sizeof(text);
    ASSERT_EQ(platform::readRegistryValue(key, u"city", &type, text, &size), RegistryStatus::Ok);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), size), bytes(u"caf\u00E9"));
    platform::closeRegistryKey(key);

    ASSERT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser,
                                        u"Software\\Tarsel Decisions\\10.0\\Tarsel "
                                        u"Zuzeriz\\Database\\HALDEN",
                                        &key),
              RegistryStatus::Ok);
    // Only well-formed text is turned into UTF-16. The dword and the binary value keep their
    // bytes, and so does "Unterminated", which has a string type but was given as three raw bytes.
    const struct {
        const char16_t* name;
        std::string data;
    } raw[] = {
        {u"Count", std::string("\x2a\0\0\0", 4)}, {u"Raw", "YES"}, {u"Unterminated", "YES"},
        {u"Folder", bytes(u"%HOME%/x")}};
    for (const auto& c : raw) {
        size = sizeof(text);
        ASSERT_EQ(platform::readRegistryValue(key, c.name, &type, text, &size), RegistryStatus::Ok);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(text), size), c.data);
    }
    platform::closeRegistryKey(key);
}

TEST_F(RegistryTest, NarrowTextIsInTheAnsiCodePage) {
    // The hive spells this key in UTF-8, with two bytes for the letter that code page 1252 writes
    // as the single byte FC. The path is converted on the way in and the data on the way out.
    Read read = readValue(RegistryRoot::CurrentUser, "software\\z\xFCrich", "CITY");  // 1252
    EXPECT_EQ(read.status, RegistryStatus::Ok);
    EXPECT_EQ(read.data, std::string("caf\xE9\0", 5));

    AnsiCodePageScope chinese(936);
    read =
        readValue(RegistryRoot::CurrentUser, "Software\\\xD6\xD0\xCE\xC4", "\xC3\xFB");  // 中文, 名
    EXPECT_EQ(read.status, RegistryStatus::Ok);
    EXPECT_EQ(read.data, std::string("\xB1\xB1\xBE\xA9\0", 5));  // 北京
    // In code page 936 the byte FC begins a two-byte character and takes the "r" after it along,
    // so the path no longer spells the same name.
    EXPECT_EQ(readValue(RegistryRoot::CurrentUser, "software\\z\xFCrich", "CITY").status,
              RegistryStatus::NotFound)
        << "the same bytes name another key in another code page";
}

TEST_F(RegistryTest, SizesAnswerAsWindowsAnswers) {
    RegistryKey key = nullptr;
    ASSERT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, kHaldenKey, &key),
              RegistryStatus::Ok);
    const char* name = "OverrideNumericConversion";  // "YES" and its terminator: 4 bytes
    char buffer[16];
    uint32_t type = 0, size = 0;

    struct SizeCase {
        uint32_t offered;
        RegistryStatus status;
    };
    // Offering 0 bytes with a real buffer is a read that does not fit, not a question about the
    // size. The needed size, 4, and the type come back in every row, also when the status is
    // MoreData or when 16 bytes were offered.
    const SizeCase cases[] = {{0, RegistryStatus::MoreData},
                              {3, RegistryStatus::MoreData},
                              {4, RegistryStatus::Ok},
                              {sizeof(buffer), RegistryStatus::Ok}};
    for (const auto& c : cases) {
        // The buffer, the type and the size are set afresh for each row, since a value left from
        // the row before could hide a call that wrote nothing.
        std::memset(buffer, 'x', sizeof(buffer));
        type = 0;
        size = c.offered;
        EXPECT_EQ(platform::readRegistryValue(key, name, &type, buffer, &size), c.status)
            << c.offered;
        EXPECT_EQ(size, 4u) << c.offered;
        EXPECT_EQ(type, platform::kRegistryString) << c.offered;
        if (c.status == RegistryStatus::Ok)
            EXPECT_EQ(std::string(buffer, 4), std::string("YES\0", 4));
        else
            EXPECT_EQ(buffer[0], 'x') << "nothing is written when it does not fit";
    }

    size = 0;
    // Without a buffer nothing has to fit, so a size of 0 going in is still answered Ok, with 4
    // coming out.
    EXPECT_EQ(platform::readRegistryValue(key, name, nullptr, nullptr, &size), RegistryStatus::Ok);
    EXPECT_EQ(size, 4u);
    type = 0;
    EXPECT_EQ(platform::readRegistryValue(key, name, &type, nullptr, nullptr), RegistryStatus::Ok);
    EXPECT_EQ(type, platform::kRegistryString);
    // A buffer without a size is refused, because the call could not know how much it may write.
    // Leaving out both, as above, is allowed.
    EXPECT_EQ(platform::readRegistryValue(key, name, &type, buffer, nullptr),
              RegistryStatus::InvalidParameter);
    // The cast chooses the narrow form. A bare nullptr would fit the UTF-16 form equally well and
    // would not compile.
    EXPECT_EQ(
        platform::readRegistryValue(key, static_cast<const char*>(nullptr), &type, buffer, &size),
        RegistryStatus::NotFound);  // the unnamed value, which this key has not
    platform::closeRegistryKey(key);
}

TEST_F(RegistryTest, KeysThatAreNotOpenAreRefused) {
    uint32_t size = 0;
    EXPECT_EQ(platform::readRegistryValue(nullptr, "Count", nullptr, nullptr, &size),
              RegistryStatus::InvalidHandle);
    EXPECT_EQ(platform::closeRegistryKey(nullptr), RegistryStatus::InvalidHandle);
    // A pointer that is not null but never came from openRegistryKey: a test for null alone would
    // not refuse it.
    uint32_t notAKey[16] = {};
    auto forged = reinterpret_cast<RegistryKey>(notAKey);
    EXPECT_EQ(platform::readRegistryValue(forged, u"Count", nullptr, nullptr, &size),
              RegistryStatus::InvalidHandle);
    EXPECT_EQ(platform::closeRegistryKey(forged), RegistryStatus::InvalidHandle);
}

// The second close of a key answers its error without reading the memory the first released
// (the sanitizer build sees every read of it).
TEST_F(RegistryTest, AKeyClosedTwiceIsRefusedTheSecondTime) {
    RegistryKey key = nullptr;
    ASSERT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, kHaldenKey, &key),
              RegistryStatus::Ok);
    ASSERT_EQ(platform::closeRegistryKey(key), RegistryStatus::Ok);
    EXPECT_EQ(platform::closeRegistryKey(key), RegistryStatus::InvalidHandle);
    uint32_t size = 0;
    EXPECT_EQ(platform::readRegistryValue(key, "Count", nullptr, nullptr, &size),
              RegistryStatus::InvalidHandle);
    // Other keys stay open while one closes.
    RegistryKey first = nullptr, second = nullptr;
    ASSERT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, kHaldenKey, &first),
              RegistryStatus::Ok);
    ASSERT_EQ(platform::openRegistryKey(RegistryRoot::LocalMachine, kProductKey, &second),
              RegistryStatus::Ok);
    // The second key still reads after the first is closed, and the first stays refused while the
    // second has come and gone.
    EXPECT_EQ(platform::closeRegistryKey(first), RegistryStatus::Ok);
    EXPECT_EQ(platform::readRegistryValue(second, "CommonFiles", nullptr, nullptr, &size),
              RegistryStatus::Ok);
    EXPECT_EQ(platform::closeRegistryKey(second), RegistryStatus::Ok);
    EXPECT_EQ(platform::closeRegistryKey(first), RegistryStatus::InvalidHandle);
}

TEST_F(RegistryTest, MissingHiveFileIsAnEmptyHive) {
    // Hides the fixture's variable for this case, so the user hive that SetUp wrote is not the one
    // being read.
    n3vtest::ScopedVariable user("N3V_REGISTRY_USER", (scratch_.path() / "absent.reg").string().c_str());
    RegistryKey key = nullptr;
    EXPECT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, kHaldenKey, &key),
              RegistryStatus::NotFound);
    // The root needs no line in the file: it opens even in an empty hive, and only the values in
    // it are missing.
    ASSERT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, "", &key), RegistryStatus::Ok);
    uint32_t size = 0;
    EXPECT_EQ(platform::readRegistryValue(key, "Count", nullptr, nullptr, &size),
              RegistryStatus::NotFound);
    platform::closeRegistryKey(key);
}

// Opens the root and the key "Settings" of a root whose hive file is `path`, in a thread of its
// own, so that a read that blocks fails the case instead of holding the test for ever.
struct BoundedRead {
    // Stays false in the default result that is returned when the time runs out, which is how the
    // caller tells a blocked read from a finished one.
    bool finished = false;
    bool threw = false;
    // Both start at a status the case never expects, so an open that was not reached cannot pass
    // for a good answer.
    RegistryStatus root = RegistryStatus::InvalidHandle;
    RegistryStatus settings = RegistryStatus::InvalidHandle;
};

BoundedRead readWithin(std::chrono::seconds limit) {
    // Shared with the thread, which may still be running after the caller has given up. The
    // promise has to live until the last of the two lets go.
    auto result = std::make_shared<std::promise<BoundedRead>>();
    std::future<BoundedRead> answer = result->get_future();
    // Detached, because joining would wait for the blocked read after all, and so would the
    // destructor of a future from std::async.
    std::thread([result] {
        BoundedRead read;
        // An exception that left the thread's function would end the whole test program, so it is
        // turned into a flag.
        try {
            RegistryKey key = nullptr;
            read.root = platform::openRegistryKey(RegistryRoot::LocalMachine, "", &key);
            platform::closeRegistryKey(key);
            read.settings =
                platform::openRegistryKey(RegistryRoot::LocalMachine, "Settings", &key);
            // When "Settings" is not found the key is null, and the close merely answers
            // InvalidHandle, which is ignored here.
            platform::closeRegistryKey(key);
        } catch (...) {
            read.threw = true;
        }
        read.finished = true;
        result->set_value(read);
    }).detach();
    if (answer.wait_for(limit) != std::future_status::ready) return {};
    return answer.get();
}

TEST_F(RegistryTest, APathThatIsNoReadableFileIsAnEmptyHiveSaidOnce) {
    for (const auto& hive : n3vtest::makeUnreadableHives(scratch_.path())) {
        n3vtest::ScopedVariable machine("N3V_REGISTRY_MACHINE", hive.path.c_str());
        ::testing::internal::CaptureStderr();
        const BoundedRead first = readWithin(std::chrono::seconds(20));
        const BoundedRead second = readWithin(std::chrono::seconds(20));
        // The capture ends before the first assertion that can leave the function, so a failure
        // does not leave stderr captured.
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Comes first and ends the case: after a timeout the other fields hold only their starting
        // values.
        ASSERT_TRUE(first.finished && second.finished) << hive.kind << ": the read blocks";
        EXPECT_FALSE(first.threw || second.threw) << hive.kind << ": the read throws";
        EXPECT_EQ(first.root, RegistryStatus::Ok) << hive.kind;
        EXPECT_EQ(first.settings, RegistryStatus::NotFound) << hive.kind;
        EXPECT_EQ(second.settings, RegistryStatus::NotFound) << hive.kind;
        // One line for the four reads, naming the file.
        EXPECT_EQ(said.rfind("n3v platform: registry hive " + hive.path + " ", 0), 0u)
            << hive.kind << ": " << said;
        // The first line break must be the last character, so there is exactly one line. Empty
        // text would pass here, as npos equals size() - 1 wrapped round, and it is the check above
        // that rules it out.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << hive.kind << ": " << said;
    }
}

TEST_F(RegistryTest, EveryReadSeesTheFileAsItIsNow) {
    writeHives("[Settings]\n\"Mode\"=\"one\"\n", "");
    // Opened once and kept across both rewrites: the key stands for a path, and the values are
    // looked up in the file at each read.
    RegistryKey key = nullptr;
    ASSERT_EQ(platform::openRegistryKey(RegistryRoot::CurrentUser, "Settings", &key),
              RegistryStatus::Ok);
    char buffer[16];
    uint32_t size = sizeof(buffer);
    ASSERT_EQ(platform::readRegistryValue(key, "Mode", nullptr, buffer, &size), RegistryStatus::Ok);
    EXPECT_STREQ(buffer, "one");

    writeHives("[Settings]\n\"Mode\"=\"three\"\n", "");
    // The first read left 4 here, the size of "one" with its terminator, and "three" needs 6, so
    // the read would answer MoreData without this.
    size = sizeof(buffer);
    ASSERT_EQ(platform::readRegistryValue(key, "Mode", nullptr, buffer, &size), RegistryStatus::Ok);
    EXPECT_STREQ(buffer, "three");

    // The key's section is gone, but the handle stays open: the read answers NotFound, not
    // InvalidHandle, and the key still has to be closed.
    writeHives("[Other]\n", "");
    size = sizeof(buffer);
    EXPECT_EQ(platform::readRegistryValue(key, "Mode", nullptr, buffer, &size),
              RegistryStatus::NotFound);
    platform::closeRegistryKey(key);
}

TEST_F(RegistryTest, MalformedLinesAreIgnored) {
    // One fault to a line, and a bad line costs only itself. "c" has nine hex digits, more than 32
    // bits hold, while the single digit of "j" is enough. An empty hex list is a value of no
    // bytes, but a comma with nothing after it spoils "k". After the broken key line "h" belongs
    // to no key, neither to "Broken" nor to the "Good" before it. The second "[Good]", with blanks
    // around it, adds to the same key.
    writeHives(
        "\xEF\xBB\xBF\"Orphan\"=\"before any key\"\r\n"
        "[Good]\r\n"
        "\"a\"=\"1\"\r\n"
        "\"b\"=dword:xyz\n"
        "\"c\"=dword:123456789\n"
        "\"d\"=hex:1,zz\n"
        "\"e\"=\"unterminated\n"
        "f=\"no quotes\"\n"
        "\"g\"=expand:nope\n"
        "\"k\"=hex:1,\n"
        "\"l\"=hex(1:59\n"
        "\"m\"=hex(zz):59\n"
        "\"n\"=hex(4):5g\n"
        "garbage line\n"
        "[Broken] nonsense\n"
        "\"h\"=\"under a broken key line\"\n"
        "  [Good]  \n"
        "\"i\"=hex:\n"
        "\"j\"=dword:A\n"
        "\"a\"=\"2\"\n",
        "");
    const struct {
        const char* path;
        const char* name;
        RegistryStatus status;
        std::string data;
    } cases[] = {
        {"Good", "a", RegistryStatus::Ok, std::string("2\0", 2)},  // the later line wins
        {"Good", "b", RegistryStatus::NotFound, ""},
        {"Good", "c", RegistryStatus::NotFound, ""},
        {"Good", "d", RegistryStatus::NotFound, ""},
        {"Good", "e", RegistryStatus::NotFound, ""},
        {"Good", "f", RegistryStatus::NotFound, ""},
        {"Good", "g", RegistryStatus::NotFound, ""},
        {"Good", "k", RegistryStatus::NotFound, ""},
        {"Good", "l", RegistryStatus::NotFound, ""},
        {"Good", "m", RegistryStatus::NotFound, ""},
        {"Good", "n", RegistryStatus::NotFound, ""},
        {"Good", "h", RegistryStatus::NotFound, ""},
        {"Good", "i", RegistryStatus::Ok, ""},
        {"Good", "j", RegistryStatus::Ok, std::string("\x0a\0\0\0", 4)},
        {"", "Orphan", RegistryStatus::NotFound, ""},
        {"Broken", "h", RegistryStatus::NotFound, ""},
    };
    for (const auto& c : cases) {
        Read read = readValue(RegistryRoot::CurrentUser, c.path, c.name);
        EXPECT_EQ(read.status, c.status) << c.path << " " << c.name;
        EXPECT_EQ(read.data, c.data) << c.path << " " << c.name;
    }
}

TEST_F(RegistryTest, UserHiveDefaultsToTheConfigFolder) {
    n3vtest::ScopedVariable noUserFile("N3V_REGISTRY_USER", nullptr);
    std::string hive = "[Settings]\n\"Where\"=\"config\"\n";
    // Both possible files exist with different text, so the value shows which one was read.
    scratch_.write("xdg/tarsel-zuzeriz/registry", hive);
    scratch_.write("home/.config/tarsel-zuzeriz/registry", "[Settings]\n\"Where\"=\"home\"\n");
    n3vtest::ScopedVariable home("HOME", (scratch_.path() / "home").string().c_str());
    {
        n3vtest::ScopedVariable config("XDG_CONFIG_HOME", (scratch_.path() / "xdg").string().c_str());
        EXPECT_EQ(readValue(RegistryRoot::CurrentUser, "Settings", "Where").data,
                  std::string("config\0", 7));
    }
    // With both variables set, XDG_CONFIG_HOME wins. Without it the hive is looked for in .config
    // under HOME, which stayed the same throughout.
    n3vtest::ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(readValue(RegistryRoot::CurrentUser, "Settings", "Where").data,
              std::string("home\0", 5));
}

}  // namespace
