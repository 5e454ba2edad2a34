// DbLogonTest.cpp - the logon exports over fake legacy logon entries: the properties merged into
// the logon record and the copy handed back, the password's limits in UTF-16 and in bytes, the
// options and the entries chosen, a failed logon, a second logon on a handle, the open rowset
// that refuses logon and logoff, the match of two logons, and the logon trace through the real
// logging library.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "AnsiCodePageScope.h"
#include "CurrentCodePage.h"
#include "DbInterface.h"
#include "DriverState.h"
#include "LocaleStateScope.h"
#include "LoggerMachine.h"
#include "LoggerReset.h"
#include "NarrowStrings.h"
#include "PreQEN3VDll.h"
#include "ServerHandle.h"
#include "SlotOverride.h"
#include "host/HostLogon.h"
#include "morlib/BoundedCopy.h"
#include "platform/CodePage.h"

namespace {

using host::HostLogon;

// What the fake logon entries saw and answer.
struct FakeLogon {
    // The two counters tell which entry was called, and their sum picks the connection that is
    // handed out.
    int calls = 0;
    int ver16Calls = 0;
    std::string server, database, user, password;
    // Starts at -1, which neither entry is expected to pass, so a value that was not recorded
    // stands out from 0 and 1.
    int16_t nonInteractive = -1;
    LegacyLogonOptions options;
    LegacyStatus status = kLegacyOk;
    const char16_t* message = u"";
    // Texts the "user" types into the record before the entry answers.
    std::optional<std::string> editedDatabase;
    std::optional<std::string> editedPassword;
    // In the order of the calls, so a test can tell which connection was dropped.
    std::vector<ConnectionRecord*> loggedOff;
};
// Global because the legacy entries are plain functions with no place for a context. SetUp resets
// it for each test.
FakeLogon g_fake;

// Stands for a connection of the legacy driver, one per logon; the fakes never look into it.
char g_connections[8];
// The counters are raised before the index is taken, so the first logon gets 1. With eight places,
// a test can have seven successful logons before it must reset the counters.
ConnectionRecord* fakeConnection(int index) {
    return reinterpret_cast<ConnectionRecord*>(&g_connections[index]);
}

// Notes the names and the password as the driver sent them, before any edit. A null password is
// noted as "(none)", which keeps it apart from an empty one.
void record(LegacyLogonRecord* logon, const char* password) {
    g_fake.server = logon->serverName;
    g_fake.database = logon->databaseName;
    g_fake.user = logon->userName;
    g_fake.password = password != nullptr ? password : "(none)";
    // Written into the record after the original was noted, as a dialog would do it:
    // g_fake.database still shows the value sent, while the driver reads the edited one back.
    if (g_fake.editedDatabase)
        CopyMbcsBounded(logon->databaseName, g_fake.editedDatabase->c_str(),
                        sizeof logon->databaseName, 0);
}

// The common end of both logon entries. A failing status fills the error text and leaves the
// connection and the password buffer untouched.
LegacyStatus answer(ConnectionRecord** connection, char* password, ErrorTextBuffer error) {
    if (g_fake.status != kLegacyOk) {
        MorlibKQ500::copyWideBounded(error, kErrorTextChars, g_fake.message);
        return g_fake.status;
    }
    // The password is edited in the caller's own buffer, which is taken to have room for 512
    // bytes.
    if (g_fake.editedPassword && password != nullptr)
        CopyMbcsBounded(password, g_fake.editedPassword->c_str(), 512, 0);
    *connection = fakeConnection(g_fake.calls + g_fake.ver16Calls);
    return kLegacyOk;
}

LegacyStatus DB_API fakeLogOn(LegacyLogonRecord* logon, ConnectionRecord** connection,
                              char* password, int16_t nonInteractive,
                              const LegacyLogonOptions* options, ErrorTextBuffer error) {
    ++g_fake.calls;
    record(logon, password);
    g_fake.nonInteractive = nonInteractive;
    // Copied, so that the test can look at the options after the call has returned.
    g_fake.options = *options;
    return answer(connection, password, error);
}

LegacyStatus DB_API fakeLogOnVer16(LegacyLogonRecord* logon, ConnectionRecord** connection,
                                   char* password, uint16_t nonInteractive, ErrorTextBuffer error) {
    ++g_fake.ver16Calls;
    record(logon, password);
    // This entry takes the flag unsigned and has no options. The cast lets both entries share one
    // field.
    g_fake.nonInteractive = static_cast<int16_t>(nonInteractive);
    return answer(connection, password, error);
}

LegacyStatus DB_API fakeLogOff(ConnectionRecord* connection, ErrorTextBuffer) {
    g_fake.loggedOff.push_back(connection);
    return kLegacyOk;
}

// A returned property as "Name=value" (with "#8" for its flags), for comparison.
std::vector<std::string> propertiesOf(const LogonInfo* info) {
    std::vector<std::string> texts;
    // A missing result gives an empty list, so a comparison fails with a readable difference
    // instead of reading through null.
    if (info == nullptr || info->properties == nullptr) return texts;
    for (uint32_t i = 0; i < info->properties->count; ++i) {
        const Property* property = info->properties->properties[i];
        // Code page 65001 is UTF-8, so names and values outside ASCII survive into the compared
        // text.
        std::string text = platform::wideToNarrow(65001, property->name) + "=" +
                           platform::wideToNarrow(65001, property->valueText().c_str());
        // Flags of zero are left out, so just the properties that carry flags show a "#".
        if (property->flags != 0) text += "#" + std::to_string(property->flags);
        texts.push_back(text);
    }
    return texts;
}

class DbLogon : public ::testing::Test {
  protected:
    void SetUp() override {
        g_fake = FakeLogon();
        // Mode 0 is the non-interactive start. Tests that need another mode set it themselves, and
        // TearDown puts 0 back.
        g_initMode = 0;
    }
    void TearDown() override {
        if (server_ != nullptr) {
            // An open rowset makes the logoff fail, and a test may have left the flag set, so it
            // is lowered first. The slot overrides are members and still stand here, so this
            // logoff reaches the fake entry.
            server_->setRowsetOpen(false);
            EXPECT_EQ(DbLogoffServer(server_, &error_), kDbOk);
        }
        DbFreeLogonInfo(used_);
        DbFreeErrorInfo(error_);
        g_initMode = 0;
    }

    // Logs on with what the fixture holds. server_ is passed in as well as out: while it keeps a
    // handle, a further call is a second logon on that handle. The earlier result is released
    // first, so a test can call this in a loop.
    DbError logOn(HostLogon& logon, const LogonOptions* options = &kOptions) {
        DbFreeLogonInfo(used_);
        used_ = nullptr;
        return DbLogonServer(logon.info(), &used_, options, 0, u"EN", &server_, &error_);
    }

    // The default options: synchronous, with the size of the structure stated first.
    static constexpr LogonOptions kOptions{sizeof(LogonOptions), 0, 0};

    LocaleStateScope locale_;
    SlotOverride<SQLLogOnSQLServerWithExtendableOptionsSlot> logOn_{
        g_preQEN3VDll.SQLLogOnSQLServerWithExtendableOptions, fakeLogOn};
    // The older entry is empty unless a test fills it, so an unexpected fallback to it fails the
    // logon instead of passing unnoticed.
    SlotOverride<SQLLogOnSQLServerVer16Slot> ver16_{g_preQEN3VDll.SQLLogOnSQLServerVer16, nullptr};
    SlotOverride<SQLLogOffSQLServerSlot> logOff_{g_preQEN3VDll.SQLLogOffSQLServer, fakeLogOff};
    DbServerHandle* server_ = nullptr;
    LogonInfo* used_ = nullptr;
    ErrorInfoEntry* error_ = nullptr;
};

TEST_F(DbLogon, TheLastValueOfEachFieldIsUsedAndHandedBackOnceInPlaceOfTheOthers) {
    // The server comes first as "A" and then as "B" under its older key, so "B" wins; the user
    // comes under the older key alone. The empty second password does not replace "first".
    HostLogon logon{{u"server", u"A"},
                    {u"Description", u""},
                    {u"Note", u"kept"},
                    {u"PreQEServerName", u"B"},
                    {u"Password", u"first"},
                    {u"Password", u""},
                    {u"UserID", u"clerk"},
                    {u"Comment", u"x"},
                    {u"Comment", u""},
                    {u"Database", u"sales"},
                    {u"PreQEServerType", u"Halden"}};
    // The fake notes "sales" and "first" before it makes these edits, so the sent values and the
    // handed-back values can be checked separately.
    g_fake.editedDatabase = "edited";
    g_fake.editedPassword = "typed";
    ASSERT_EQ(logOn(logon), kDbOk);
    EXPECT_EQ(g_fake.server, "B");
    EXPECT_EQ(g_fake.database, "sales");
    EXPECT_EQ(g_fake.user, "clerk");
    EXPECT_EQ(g_fake.password, "first") << "an empty value changes nothing";
    // One property a field, the value used (as the dialog left it) under the current key; the
    // others in their places, and those without a value gone: the second "Comment" takes the
    // first with it only when properties are removed by name.
    EXPECT_EQ(propertiesOf(used_),
              (std::vector<std::string>{"Note=kept", "Comment=x", "ServerType=Halden", "Server=B",
                                        "Database=edited", "User ID=clerk", "Password=typed#8"}));
    // The locale code that logOn passes is kept on the handle.
    EXPECT_EQ(server_->language().c_str(), std::u16string(u"EN"));
}

TEST_F(DbLogon, APasswordOverItsLimitInCharactersOrBytesIsRefusedBeforeAnyLogon) {
    struct PasswordCase {
        const char16_t* localeCode;  // the stored locale code: its code page
        std::u16string password;
        bool refused;
    };
    // The character limit lies between 511 and 512. In UTF-8 each of these characters takes three
    // bytes, so 300 of them are well within it yet make 900 bytes and are refused. In 936 they
    // take two: 255 make 510 bytes and pass, 256 make 512 and do not.
    const PasswordCase kCases[] = {
        {u"EN", std::u16string(511, u'p'), false},
        {u"EN", std::u16string(512, u'p'), true},
        {u"HI", std::u16string(170, u'中'), false},  // 510 bytes in UTF-8
        {u"HI", std::u16string(171, u'中'), true},   // 513
        {u"HI", std::u16string(300, u'中'), true},
        {u"ZH_CN", std::u16string(255, u'中'), false},  // 510 bytes in 936
        {u"ZH_CN", std::u16string(256, u'中'), true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(platform::wideToNarrow(65001, c.localeCode) + " " +
                     std::to_string(c.password.size()));
        // logOn passes "EN" in every case, while the password is expected in the code page of the
        // code stored here.
        StoreLocaleCode(c.localeCode);
        const uint32_t codePage = GetCurrentCodePage();
        HostLogon logon{{u"Server", u"S"}, {u"Password", c.password}};
        // Reset for each case, so that zero calls proves the refusal came before the entry, and so
        // that the connection index stays within its array.
        g_fake.calls = 0;
        if (c.refused) {
            EXPECT_EQ(logOn(logon), kDbMissingArgument);
            EXPECT_EQ(g_fake.calls, 0);
            // The first case logs on, so a handle exists from then on. A refused password leaves
            // it in place, unlike a logon that the entry itself fails.
            EXPECT_NE(server_, nullptr) << "the handle stays";
            EXPECT_EQ(error_, nullptr);
        } else {
            ASSERT_EQ(logOn(logon), kDbOk);
            EXPECT_EQ(g_fake.password, platform::wideToNarrow(codePage, c.password));
        }
    }
}

TEST_F(DbLogon, LongNamesAreCutOnWholeCharactersOfTheCodePage) {
    StoreLocaleCode(u"HI");
    // The single-byte "a" makes the limit fall inside a character: 1 + 84 * 3 is 253 bytes, and
    // one more character would need 256.
    HostLogon logon{{u"Server", u"S"}, {u"User ID", u"a" + std::u16string(100, u'中')}};
    ASSERT_EQ(logOn(logon), kDbOk);
    // 254 bytes of room: "a" and 84 characters of three bytes.
    EXPECT_EQ(g_fake.user, platform::wideToNarrow(65001, u"a" + std::u16string(84, u'中')));
}

TEST_F(DbLogon, TheOptionsFollowTheInitialisationModeAndTheHostsWord) {
    struct OptionsCase {
        uint32_t initMode;
        bool hostOptions;
        uint16_t asynchronous;
        int16_t nonInteractive;
        uint16_t promptMode;
    };
    // Only mode 1 is interactive; mode 2 counts as non-interactive like 0. Prompting needs both
    // mode 1 and the host's options: without them, mode 1 still passes 0 for nonInteractive but
    // prompts never.
    const OptionsCase kCases[] = {
        {0, true, 0, 1, kPromptNever},      {0, true, 1, 1, kPromptNever},
        {1, true, 1, 0, kPromptWhenNeeded}, {1, false, 0, 0, kPromptNever},
        {0, false, 0, 1, kPromptNever},     {2, true, 0, 1, kPromptNever},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("mode " + std::to_string(c.initMode) + (c.hostOptions ? " with" : " without") +
                     " options, asynchronous " + std::to_string(c.asynchronous));
        g_initMode = c.initMode;
        const LogonOptions options{sizeof(LogonOptions), c.asynchronous, 0};
        HostLogon logon{{u"Server", u"S"}};
        // The handle is kept from case to case, so each logon after the first replaces the
        // previous connection.
        ASSERT_EQ(logOn(logon, c.hostOptions ? &options : nullptr), kDbOk);
        EXPECT_EQ(g_fake.nonInteractive, c.nonInteractive);
        EXPECT_EQ(g_fake.options.size, 12);
        EXPECT_EQ(g_fake.options.promptMode, c.promptMode);
        EXPECT_EQ(g_fake.options.asynchronous, c.asynchronous);
    }
}

TEST_F(DbLogon, TheOlderEntryServesOnlyWithoutTheNewAndWithoutEitherTheLogonIsNotSupported) {
    HostLogon logon{{u"Server", u"S"}, {u"Password", u"pw"}};
    {
        // Covers the fixture's fake entry until the block ends. The older entry is filled for the
        // same block, so the second block below finds both empty.
        SlotOverride<SQLLogOnSQLServerWithExtendableOptionsSlot> none(
            g_preQEN3VDll.SQLLogOnSQLServerWithExtendableOptions, nullptr);
        SlotOverride<SQLLogOnSQLServerVer16Slot> ver16(g_preQEN3VDll.SQLLogOnSQLServerVer16,
                                                       fakeLogOnVer16);
        ASSERT_EQ(logOn(logon), kDbOk);
        EXPECT_EQ(g_fake.ver16Calls, 1);
        EXPECT_EQ(g_fake.nonInteractive, 1);
        EXPECT_EQ(g_fake.password, "pw");
    }
    EXPECT_EQ(DbLogoffServer(server_, &error_), kDbOk);
    // The handle is finished after the logoff. Clearing the pointer makes the next logon start
    // without one and keeps TearDown from logging it off again.
    server_ = nullptr;
    {
        SlotOverride<SQLLogOnSQLServerWithExtendableOptionsSlot> none(
            g_preQEN3VDll.SQLLogOnSQLServerWithExtendableOptions, nullptr);
        EXPECT_EQ(logOn(logon), kDbNotSupported);
    }
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(error_->code, kDbNotSupported);
    EXPECT_EQ(std::u16string(error_->message), u"");
    // The handle made for the unsupported logon is not left with the caller.
    EXPECT_EQ(server_, nullptr);
    EXPECT_EQ(g_fake.calls, 0);
}

TEST_F(DbLogon, AFailedLogonDeletesTheHandleAlsoTheCallersAndReportsTheMessage) {
    HostLogon logon{{u"Server", u"S"}};
    g_fake.status = kLegacyLogonRefused;
    g_fake.message = u"Unable To Connect to Halden Server S";
    // A handle the caller brings along is deleted by the failed logon just like a new one, and the
    // pointer is cleared. A caller must not keep a second pointer to it.
    server_ = new DbServerHandle;
    EXPECT_EQ(logOn(logon), kDbCancelled);
    EXPECT_EQ(server_, nullptr);
    EXPECT_EQ(used_, nullptr);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(error_->code, kDbCancelled);
    EXPECT_EQ(std::u16string(error_->message), u"Unable To Connect to Halden Server S");
    EXPECT_TRUE(g_fake.loggedOff.empty()) << "the entry destroyed the connection it could not make";
}

TEST_F(DbLogon, LoggingOnAgainLogsTheHandlesConnectionOffFirst) {
    HostLogon logon{{u"Server", u"S"}};
    ASSERT_EQ(logOn(logon), kDbOk);
    DbServerHandle* const first = server_;
    // The handle keeps its address, but connection 1 is logged off and connection 2 takes its
    // place.
    ASSERT_EQ(logOn(logon), kDbOk);
    EXPECT_EQ(server_, first);
    EXPECT_EQ(g_fake.loggedOff, std::vector<ConnectionRecord*>{fakeConnection(1)});
    EXPECT_EQ(server_->connection(), fakeConnection(2));
}

TEST_F(DbLogon, AnOpenRowsetRefusesLogoffAndLogonAndKeepsTheHandle) {
    HostLogon logon{{u"Server", u"S"}};
    ASSERT_EQ(logOn(logon), kDbOk);
    // The flag is set directly, so no rowset has to be opened for the test.
    server_->setRowsetOpen(true);
    EXPECT_EQ(DbLogoffServer(server_, &error_), kDbCommandOpen);
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(error_->code, kDbCommandOpen);
    DbFreeErrorInfo(error_);
    // The record is released and the pointer cleared, because the next call would overwrite the
    // place without releasing what it holds.
    error_ = nullptr;

    DbServerHandle* const handle = server_;
    EXPECT_EQ(logOn(logon), kDbCommandOpen);
    EXPECT_EQ(server_, handle);
    // The refusal comes before anything is changed: connection 1 is still in use, the entry was
    // called once, and nothing was logged off.
    EXPECT_EQ(server_->connection(), fakeConnection(1));
    ASSERT_NE(error_, nullptr);
    EXPECT_EQ(error_->code, kDbCommandOpen);
    EXPECT_EQ(g_fake.calls, 1);
    EXPECT_TRUE(g_fake.loggedOff.empty());
}

TEST_F(DbLogon, MissingArgumentsAreRefused) {
    HostLogon logon{{u"Server", u"S"}};
    // First no logon, then no place for the handle. Both are refused before the entry is called,
    // and no error record is made.
    EXPECT_EQ(DbLogonServer(nullptr, &used_, &kOptions, 0, u"EN", &server_, &error_),
              kDbMissingArgument);
    EXPECT_EQ(DbLogonServer(logon.info(), &used_, &kOptions, 0, u"EN", nullptr, &error_),
              kDbMissingArgument);
    EXPECT_EQ(g_fake.calls, 0);
    EXPECT_EQ(server_, nullptr);
    // Logging off a null handle is a success, so a host may do it without checking first.
    EXPECT_EQ(DbLogoffServer(nullptr, &error_), kDbOk);
    EXPECT_EQ(error_, nullptr);
}

TEST(DbMatchLogonInfo, ServerAndDatabaseAreComparedAsWrittenTheUserOnlyWhenAsked) {
    // Each case is compared with Server=S, Database=sales, User ID=report, Password=pw.
    struct MatchCase {
        const char* name;
        // Puts the second logon's server, database and user under their older names, which must
        // compare equal to the current ones.
        bool olderKeys;
        std::u16string server, database, user, password;
        uint16_t compareUser;
        uint16_t match;
    };
    // Upper and lower case count in every field compared. With compareUser 0 the user and the
    // password may both differ; with 1 both must agree, so "PW" against "pw" is no match.
    const MatchCase kCases[] = {
        {"the same", false, u"S", u"sales", u"report", u"pw", 1, 1},
        {"the same under the older keys", true, u"S", u"sales", u"report", u"pw", 1, 1},
        {"the server in another case", false, u"s", u"sales", u"report", u"pw", 0, 0},
        {"the database in another case", false, u"S", u"Sales", u"report", u"pw", 0, 0},
        {"another user, not compared", false, u"S", u"sales", u"clerk", u"", 0, 1},
        {"another user, compared", false, u"S", u"sales", u"clerk", u"pw", 1, 0},
        {"another password, compared", false, u"S", u"sales", u"report", u"PW", 1, 0},
    };
    LocaleStateScope locale;
    HostLogon a{
        {u"Server", u"S"}, {u"Database", u"sales"}, {u"User ID", u"report"}, {u"Password", u"pw"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HostLogon b{{c.olderKeys ? u"PreQEServerName" : u"Server", c.server},
                    {c.olderKeys ? u"PreQEDatabaseName" : u"Database", c.database},
                    {c.olderKeys ? u"UserID" : u"User ID", c.user},
                    {u"Password", c.password}};
        const MatchLogonOptions options{sizeof(MatchLogonOptions), c.compareUser, 0};
        // Neither 0 nor 1, so an answer that was not written fails the check whichever result is
        // expected.
        uint16_t match = 7;
        // The call succeeds whether or not the logons match; the result is told by match alone.
        EXPECT_EQ(DbMatchLogonInfo(a.info(), b.info(), 0, 0, 0, &options, &match), kDbOk);
        EXPECT_EQ(match, c.match);
    }

    // Both servers are "??????" in 1252, the code page of their narrow forms.
    HostLogon moscow{{u"Server", u"Москва"}};
    HostLogon berlin{{u"Server", u"Берлин"}};
    const MatchLogonOptions serverOnly{sizeof(MatchLogonOptions), 0, 0};
    uint16_t match = 7;
    // A comparison of the narrow forms would find these servers equal, so 0 shows that the UTF-16
    // names are compared.
    EXPECT_EQ(DbMatchLogonInfo(moscow.info(), berlin.info(), 0, 0, 0, &serverOnly, &match), kDbOk);
    EXPECT_EQ(match, 0);
}

TEST(DbMatchLogonInfo, MissingLogonsOrOptionsAreRefusedWithTheAnswerCleared) {
    HostLogon one{{u"Server", u"S"}};
    const MatchLogonOptions options{sizeof(MatchLogonOptions), 0, 0};
    uint16_t match = 7;
    EXPECT_EQ(DbMatchLogonInfo(one.info(), nullptr, 0, 0, 0, &options, &match), kDbMissingArgument);
    EXPECT_EQ(match, 0);
    // A logon without properties is refused just like a null one.
    LogonInfo empty;
    // Set again, or the 0 left by the first call would satisfy the next check.
    match = 7;
    EXPECT_EQ(DbMatchLogonInfo(&empty, one.info(), 0, 0, 0, &options, &match), kDbMissingArgument);
    EXPECT_EQ(match, 0);
    EXPECT_EQ(DbMatchLogonInfo(one.info(), one.info(), 0, 0, 0, nullptr, &match),
              kDbMissingArgument);
}

// The logon's trace through the real logging library, written at every level.
class LogonTrace : public DbLogon {
  protected:
    void SetUp() override {
        DbLogon::SetUp();
        // The order matters: a library held from earlier is dropped, the real one and its settings
        // are put in place, and only then does InitLogger look for them.
        ForgetLoggingLibrary();
        machine_.install(trloggertest::kFullLogger);
        machine_.writeHive(trloggertest::LoggerSettings().withLevel(31));
        InitLogger(-1, 0);
        ASSERT_TRUE(IsLoggerAvailable());
    }
    void TearDown() override {
        // The base logs off first, while the library is still at hand. The library is then
        // forgotten before machine_ and scratch_ are destroyed.
        DbLogon::TearDown();
        ForgetLoggingLibrary();
    }

    std::string logFileText() const {
        // Read in binary, so the search below sees the bytes exactly as the log holds them.
        std::ifstream in(machine_.logFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Declared before machine_, which is built on it and therefore has to be destroyed first.
    n3vtest::ScratchFolder scratch_;
    trloggertest::LoggerMachine machine_{scratch_};
};

TEST_F(LogonTrace, SuccessAndFailureAreTracedWithTheNamesAndNeverThePassword) {
    // "Grüße" differs in UTF-8 (the log's own text) and in 1252 (the narrow form).
    const std::u16string password = u"Grüße 2024";
    HostLogon logon{{u"Server", u"S"},
                    {u"Database", u"sales"},
                    {u"User ID", u"report"},
                    {u"Password", password}};
    ASSERT_EQ(logOn(logon), kDbOk);
    DbLogoffServer(server_, &error_);
    // Cleared after the logoff, so the failing logon starts with a new handle.
    server_ = nullptr;
    g_fake.status = kLegacyLogonRefused;
    g_fake.message = u"refused";
    EXPECT_EQ(logOn(logon), kDbCancelled);

    const std::string names = "serverName=S,databaseName=sales,userID=report";
    // Both logons trace entering and leaving at level 20, even when the entry fails. The summary
    // is at 10 for the success and at 1 for the failure, and the error record adds its own line
    // with code 202. The entry's name runs into "succeeded" and "failed" without a space, and the
    // comparison is exact.
    const std::vector<trlogger::LogRecord> expected = {
        {"RuntimeInfoToLogfile", "trdb_n3v", "570",
         "Entering SQLLogOnSQLServerWithExtendableOptions", "20"},
        {"RuntimeInfoToLogfile", "trdb_n3v", "577",
         "Leaving SQLLogOnSQLServerWithExtendableOptions", "20"},
        {"RuntimeInfoToLogfile", "ServerHandle", "356",
         "SQLLogOnSQLServerWithExtendableOptionssucceeded: " + names, "10"},
        {"RuntimeInfoToLogfile", "trdb_n3v", "570",
         "Entering SQLLogOnSQLServerWithExtendableOptions", "20"},
        {"RuntimeInfoToLogfile", "trdb_n3v", "577",
         "Leaving SQLLogOnSQLServerWithExtendableOptions", "20"},
        {"RuntimeInfoToLogfile", "ServerHandle", "356",
         "SQLLogOnSQLServerWithExtendableOptionsfailed: " + names, "1"},
        {"RuntimeInfoToLogfile", "convert", "866", "Error: message=refused, DbError=202", "1"},
    };
    EXPECT_EQ(machine_.records("RuntimeInfoToLogfile"), expected);
    const std::string log = logFileText();
    // "Gr" is the part of the password that reads the same in both encodings, so it also finds a
    // password written in another form or cut short. No other text in the log may contain it.
    for (const std::string& form : {platform::wideToNarrow(65001, password),
                                    platform::wideToNarrow(1252, password), std::string("Gr")})
        EXPECT_EQ(log.find(form), std::string::npos) << form;
}

}  // namespace
