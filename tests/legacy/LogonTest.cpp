// LogonTest.cpp - the logon entry against the stand-in server with a scripted user: when it
// prompts, the dialog shown again after each failed attempt, the database switch (named, or the
// login's default one looked up), the dialog's database list, and the logoff.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LegacyServerFixture.h"
#include "halden/control.h"
#include "n3v/LegacyText.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LegacyLogonRecord.h"
#include "platform/ScriptedFrontEnd.h"

namespace {

using legacytest::kDatabase;
using legacytest::kPassword;
using legacytest::kServer;
using legacytest::kUser;
using legacytest::utf8;
using platform::RunningDialog;

// Drives the exported logon entry as a calling program would, while ScriptedFrontEnd plays the
// user. A test fills the record, queues a script for each dialog it expects, calls logOn, and then
// checks the status, the error text, the dialogs and boxes shown, and the commands that reached
// the server. The record, connection pointer and password buffer are fixture members, so what one
// logon writes back is what the next one starts from. The numbers below are the ids of the
// dialog's controls.
constexpr int kPasswordField = 3100;
constexpr int kServerField = 3101;
constexpr int kDatabaseList = 3103;
constexpr int kUserField = 3105;

const char* const kLogonDialog = "SQL_SERVER_DLG";
const std::string kTextSize = "set textsize 2147483647";
const std::u16string kWrongPasswordMessage =
    u"Unable To Connect to Halden Server legacyserver.\nDetails: Login failed.";

// A second login, whose password is longer than any name field.
const char* const kClerk = "clerk";
const std::string kClerkPassword = std::string(300, 'p') + "!";

// The name must arrive already in quotes, with inner quotes doubled, because the result is
// compared with the sent text character by character.
std::string lookupOf(const std::string& quotedUser) {
    return "SELECT dbname FROM master.dbo.syslogins WHERE name = " + quotedUser;
}

// The size is what the caller claims to have filled in. The other fields are set whatever it says,
// so a test can show that a field beyond the claimed size is ignored.
LegacyLogonOptions optionsOf(uint16_t size, uint16_t promptMode, uint16_t asynchronous = 0) {
    LegacyLogonOptions options;
    options.size = size;
    options.promptMode = promptMode;
    options.asynchronous = asynchronous;
    return options;
}

class LogonEntryTest : public legacytest::LegacyServerTest {
  protected:
    void SetUp() override {
        LegacyServerTest::SetUp();
        // Without the server the base setup creates, adding a second login would only produce
        // follow-on failures.
        if (HasFatalFailure()) return;
        ASSERT_EQ(hal_ctl_add_login(kServer, kClerk, kClerkPassword.c_str(), kDatabase), 1);
        setRecord(kServer, kDatabase, kUser);
    }
    void TearDown() override {
        // The connection is closed while its server still exists, since the base teardown resets
        // the server.
        logOff();
        LegacyServerTest::TearDown();
    }

    void setRecord(const char* server, const char* database, const char* user) {
        CopyTextBounded(record_.serverName, sizeof record_.serverName, server);
        CopyTextBounded(record_.databaseName, sizeof record_.databaseName, database);
        CopyTextBounded(record_.userName, sizeof record_.userName, user);
    }

    // The logon entry with `password` in the caller's buffer (null: no buffer).
    LegacyStatus logOn(const char* password, const LegacyLogonOptions& options,
                       int16_t nonInteractive = 0) {
        // The text is copied into password_ before each call, so afterwards the buffer holds
        // either that same text or what the logon wrote back.
        char* buffer = nullptr;
        if (password != nullptr) {
            CopyTextBounded(password_, sizeof password_, password);
            buffer = password_;
        }
        return SQLLogOnSQLServerWithExtendableOptions(&record_, &connection_, buffer,
                                                      nonInteractive, &options, error_);
    }

    void logOff() {
        EXPECT_EQ(SQLLogOffSQLServer(connection_, error_), kLegacyOk);
        // Clearing the pointer lets TearDown log off again after a test has done so itself,
        // because logging off a null connection succeeds.
        connection_ = nullptr;
    }

    // The texts the server received on the latest connection made, which may be gone.
    static std::vector<std::string> commandsOfLatestConnection() {
        // Connections are numbered from 1 in the order they are made, so the count is also the
        // number of the newest one. Call this before anything else connects.
        return commandsOf(hal_ctl_connection_count());
    }

    // A script that types the password and presses OK.
    static platform::ScriptedFrontEnd::DialogScript typePasswordAndAccept(std::string password) {
        // The password is captured by value because the script runs later, inside the logon, when
        // the argument of this function is gone.
        return [password](RunningDialog& dialog) {
            dialog.type(kPasswordField, legacytest::utf16(password));
            dialog.press(platform::IDOK);
        };
    }

    LegacyLogonRecord record_{};
    ConnectionRecord* connection_ = nullptr;
    // Large enough for the clerk's 301 characters and the terminator, so a shortened password
    // would be the logon's doing and not the buffer's.
    char password_[512] = {};
    platform::ScriptedFrontEnd frontEnd_;
    // Declared after the front end it points to, so it is destroyed first and never refers to a
    // dead object.
    platform::FrontEndScope frontEndScope_{&frontEnd_};
};

TEST_F(LogonEntryTest, PromptModeComesFromTheOptionsOrTheFlagAndAsynchronyFromWholeOptions) {
    // Three sizes, four modes and two flag values give 24 combinations. Each is tried with the
    // right password and with none, unless its mode is refused.
    for (uint16_t size : {6, 8, 12}) {
        for (uint16_t mode = 0; mode <= 3; ++mode) {
            for (int16_t nonInteractive : {0, 1}) {
                SCOPED_TRACE("size " + std::to_string(size) + ", mode " + std::to_string(mode) +
                             ", non-interactive " + std::to_string(nonInteractive));
                const LegacyLogonOptions options = optionsOf(size, mode, 1);
                const bool modeRead = size >= kLogonOptionsWithPromptMode;
                // If the size doesn't reach the prompt mode, the flag decides: non-interactive
                // gives mode 0, otherwise mode 1. The mode field is then ignored, even when it
                // holds a value that would be refused.
                const uint16_t effective = modeRead ? mode : (nonInteractive != 0 ? 0 : 1);
                const size_t dialogsBefore = frontEnd_.dialogs().size();

                if (effective > kPromptModeLimit) {
                    // Refused before a connection is made or the caller's place is touched.
                    ConnectionRecord* const untouched =
                        reinterpret_cast<ConnectionRecord*>(&record_);
                    // The pointer serves only as a recognizable value to compare and is never
                    // followed.
                    connection_ = untouched;
                    const int32_t connections = hal_ctl_connection_count();
                    EXPECT_EQ(logOn(kPassword, options, nonInteractive), kLegacyBadArgument);
                    EXPECT_EQ(connection_, untouched);
                    EXPECT_EQ(hal_ctl_connection_count(), connections);
                    // It has to be null again before going on, or TearDown would log off an
                    // address that is no connection.
                    connection_ = nullptr;
                    continue;
                }

                // The right password connects silently in every mode.
                ASSERT_EQ(logOn(kPassword, options, nonInteractive), kLegacyOk) << utf8(error_);
                ASSERT_NE(connection_, nullptr);
                // The options ask for asynchrony every time, but it takes effect only when the
                // size covers the whole structure.
                EXPECT_EQ(connection_->GetAsynchronous(), size == 12 ? 1 : 0);
                EXPECT_EQ(connection_->GetNonInteractive(), nonInteractive);
                logOff();
                EXPECT_EQ(frontEnd_.dialogs().size(), dialogsBefore);

                // No password: never prompting fails at once, prompting asks (and is cancelled).
                if (effective == kPromptNever) {
                    EXPECT_EQ(logOn("", options, nonInteractive), kLegacyLogonRefused);
                    EXPECT_EQ(takeError(), kWrongPasswordMessage);
                    EXPECT_EQ(frontEnd_.dialogs().size(), dialogsBefore);
                } else {
                    // No script is queued for this dialog, and the scripted user then cancels it.
                    EXPECT_EQ(logOn("", options, nonInteractive), kLegacyCancelled);
                    EXPECT_EQ(frontEnd_.dialogs().size(), dialogsBefore + 1);
                }
                EXPECT_EQ(connection_, nullptr);
                // Empties the buffer so that no message reaches the next combination.
                takeError();
            }
        }
    }
    EXPECT_TRUE(frontEnd_.messageBoxes().empty());
}

TEST_F(LogonEntryTest, APromptingLogonTriesSilentlyThenAsksAgainAfterEachFailureUntilCancelled) {
    // Scripts are used up in order, one for each dialog. The first fails with another wrong
    // password, and the second ends the loop.
    frontEnd_.expectDialog(kLogonDialog, [](RunningDialog& dialog) {
        dialog.type(kPasswordField, u"still wrong");
        dialog.press(platform::IDOK);
    });
    frontEnd_.expectDialog(kLogonDialog, [](RunningDialog& dialog) { dialog.cancel(); });

    // Three steps are expected: a silent attempt with "wrong", a dialog attempt with "still
    // wrong", and a second dialog that is cancelled. That makes two dialogs but only one message
    // box.
    EXPECT_EQ(logOn("wrong", optionsOf(12, kPromptWhenNeeded)), kLegacyCancelled);
    EXPECT_EQ(connection_, nullptr);
    EXPECT_EQ(takeError(), u"") << "the box took the message of the failed attempt";
    EXPECT_STREQ(password_, "wrong") << "the caller's password is written only on success";

    const auto dialogs = frontEnd_.dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    // The dialog shows the record's texts and never the password.
    auto textAtStart = [&](int id) {
        // The controls are read as they stood before the script typed anything, so they show what
        // the logon itself put there.
        for (const auto& control : dialogs[0].atStart)
            if (control.id == id) return control.text;
        // A control that isn't there must not look like an empty one, or the check that the
        // password field is empty would prove nothing.
        return std::u16string(u"<missing>");
    };
    EXPECT_EQ(textAtStart(kServerField), u"legacyserver");
    EXPECT_EQ(textAtStart(kDatabaseList), u"sales");
    EXPECT_EQ(textAtStart(kUserField), u"report");
    EXPECT_EQ(textAtStart(kPasswordField), u"");

    // The silent first attempt shows no box; the dialog's failed attempt does.
    const auto boxes = frontEnd_.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Logon Error");
    EXPECT_EQ(boxes[0].text, kWrongPasswordMessage);
    EXPECT_EQ(boxes[0].style, platform::MB_OK);
}

TEST_F(LogonEntryTest, TheDialogsEditsReachTheConnectionTheRecordAndTheCallersPassword) {
    frontEnd_.expectDialog(kLogonDialog, [](RunningDialog& dialog) {
        dialog.type(kUserField, u"clerk");
        dialog.type(kPasswordField, legacytest::utf16(kClerkPassword));
        dialog.press(platform::IDOK);
    });
    // Null means the caller has no password buffer, so the password typed must reach the server
    // without being handed back.
    ASSERT_EQ(logOn(nullptr, optionsOf(12, kPromptWhenNeeded)), kLegacyOk) << utf8(error_);
    EXPECT_STREQ(record_.userName, "clerk");
    // The record names a database, so there is no lookup: the switch comes first and the text size
    // after it.
    EXPECT_EQ(commandsReceived(*connection_), (std::vector<std::string>{"use sales", kTextSize}));

    // With a buffer of the caller's, the password the dialog took is handed back whole.
    logOff();
    // Only the password is typed this time, because the first logon left "clerk" in the record and
    // the dialog starts from it.
    frontEnd_.expectDialog(kLogonDialog, typePasswordAndAccept(kClerkPassword));
    ASSERT_EQ(logOn("", optionsOf(12, kPromptWhenNeeded)), kLegacyOk) << utf8(error_);
    EXPECT_EQ(std::string(password_), kClerkPassword);
    EXPECT_TRUE(frontEnd_.messageBoxes().empty());
}

TEST_F(LogonEntryTest, WithoutADatabaseTheLoginsDefaultIsLookedUpWithTheNameQuoted) {
    ASSERT_EQ(hal_ctl_add_login(kServer, "o'brien", kPassword, kDatabase), 1);
    setRecord(kServer, "", "o'brien");
    ASSERT_EQ(logOn(kPassword, optionsOf(12, kPromptNever)), kLegacyOk) << utf8(error_);
    // The quote inside the name is doubled, so o'brien is sent as 'o''brien'. The default found,
    // sales, is then used like a database that was named.
    EXPECT_EQ(commandsReceived(*connection_),
              (std::vector<std::string>{lookupOf("'o''brien'"), "use sales", kTextSize}));
}

TEST_F(LogonEntryTest, NoDefaultDatabaseIsNotFoundAndNothingIsSentAfterTheLookup) {
    struct Case {
        const char* name;
        const char* user;
    };
    // The null default makes the lookup find the login but no database for it.
    ASSERT_EQ(hal_ctl_add_login(kServer, "nodefault", kPassword, nullptr), 1);
    // The lookup answers no row at all for this one.
    const int32_t script = hal_ctl_script(lookupOf("'report'").c_str(), HAL_CTL_MATCH_EXACT, 0);
    ASSERT_GT(script, 0);
    // The scripted answer has a column and no rows before it is done, so the lookup itself
    // succeeds and still yields nothing.
    hal_ctl_script_result(script, HAL_RESULT_ROWS);
    hal_ctl_script_column(script, "dbname", HAL_DT_VARCHAR, 30, 0, 0);
    hal_ctl_script_result(script, HAL_RESULT_DONE);
    for (const Case& c : {Case{"a login without a default database", "nodefault"},
                          Case{"a lookup without a row", kUser}}) {
        SCOPED_TRACE(c.name);
        setRecord(kServer, "", c.user);
        EXPECT_EQ(logOn(kPassword, optionsOf(12, kPromptNever)), kLegacyLogonRefused);
        EXPECT_EQ(takeError(), u"Database Not Found");
        // The lookup must be the only command: without a database name no "use" may follow it.
        EXPECT_EQ(commandsOfLatestConnection(),
                  std::vector<std::string>{lookupOf("'" + std::string(c.user) + "'")});
        EXPECT_EQ(connection_, nullptr);
    }
    // A refused logon has to close the connection it made, since the caller gets no pointer to
    // close it with.
    EXPECT_EQ(hal_ctl_open_connection_count(), 0);
}

TEST_F(LogonEntryTest, OnlyADatabaseNameThatIsOneIdentifierIsSent) {
    struct Case {
        std::string database;
        bool sent;
    };
    // Names with a blank, quote, semicolon or hyphen, or starting with a digit, are held back.
    // Letters, '_', '@' and '#' may come first, digits and '$' may follow, and bytes outside ASCII
    // are accepted.
    const Case cases[] = {
        {"sales; select 1", false},
        {"1sales", false},
        {"sa les", false},
        {"sales'", false},
        {"sales--", false},
        {"@sales", true},
        {"#t_1$", true},
        {"_x9", true},
        {"\xc3\xa9tude", true},
        {std::string(254, 'd'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        setRecord(kServer, c.database.c_str(), kUser);
        EXPECT_EQ(logOn(kPassword, optionsOf(12, kPromptNever)), kLegacyLogonRefused);
        // The answer is the same for a name held back and for one the server doesn't know, so only
        // the commands received tell the two apart.
        EXPECT_EQ(takeError(), u"Database Not Found");
        const auto expected =
            c.sent ? std::vector<std::string>{"use " + c.database} : std::vector<std::string>{};
        EXPECT_EQ(commandsOfLatestConnection(), expected);
    }
    EXPECT_EQ(hal_ctl_open_connection_count(), 0);
}

TEST_F(LogonEntryTest, AFailedLookupLeavesNoCommandBehindAndTheNextAttemptSucceeds) {
    // The first lookup fails on the server; the dialog's retry finds the database.
    const int32_t script = hal_ctl_script(lookupOf("'report'").c_str(), HAL_CTL_MATCH_EXACT, 1);
    ASSERT_GT(script, 0);
    hal_ctl_script_message(script, 229, 14, 1, "Permission denied on syslogins.");
    // The answer ends as failed, unlike a lookup that succeeds without a row, so the error path is
    // the one taken.
    hal_ctl_script_result(script, HAL_RESULT_FAILED);
    setRecord(kServer, "", kUser);
    frontEnd_.expectDialog(kLogonDialog, typePasswordAndAccept(kPassword));

    ASSERT_EQ(logOn(kPassword, optionsOf(12, kPromptWhenNeeded)), kLegacyOk) << utf8(error_);
    // The retry makes a new connection instead of reusing the failed one, so the failed one has
    // the number just before it.
    const int32_t first = hal_ctl_connection_id(connection_->handle()) - 1;
    // The record still names no database, so the second attempt repeats the lookup before it
    // switches.
    EXPECT_EQ(commandsReceived(*connection_),
              (std::vector<std::string>{lookupOf("'report'"), "use sales", kTextSize}));
    EXPECT_EQ(hal_ctl_command_count(first), 1) << "only the failed lookup on the first connection";
    EXPECT_TRUE(frontEnd_.messageBoxes().empty()) << "the silent attempt's failure shows no box";
    EXPECT_EQ(hal_ctl_open_connection_count(), 1);
}

TEST_F(LogonEntryTest, TheDatabaseListIsKeptUntilTheServerUserOrPasswordReallyChange) {
    std::vector<std::vector<std::u16string>> lists;
    std::vector<int32_t> connections;
    // Opens the list and notes its items together with the number of connections made so far. A
    // count equal to the previous one shows that the list came from memory.
    auto open = [&](RunningDialog& dialog) {
        dialog.dropDown(kDatabaseList);
        lists.push_back(dialog.items(kDatabaseList));
        connections.push_back(hal_ctl_connection_count());
        dialog.closeDropDown(kDatabaseList);
    };
    // Each step changes one thing by case only and puts the earlier one back, so server, user and
    // password are tested separately. The last step is a different user.
    frontEnd_.expectDialog(kLogonDialog, [&](RunningDialog& dialog) {
        dialog.type(kPasswordField, u"s3cret pass");
        open(dialog);
        dialog.type(kServerField, u"LEGACYSERVER");
        open(dialog);
        dialog.type(kServerField, u"legacyserver");
        dialog.type(kUserField, u"REPORT");
        open(dialog);
        dialog.type(kUserField, u"report");
        dialog.type(kPasswordField, u"S3CRET PASS");
        open(dialog);
        dialog.type(kUserField, legacytest::utf16(kClerk));
        dialog.type(kPasswordField, legacytest::utf16(kClerkPassword));
        open(dialog);
        dialog.cancel();
    });
    EXPECT_EQ(logOn(nullptr, optionsOf(12, kPromptWhenNeeded)), kLegacyCancelled);

    ASSERT_EQ(lists.size(), 5u);
    // With n connections before the first opening, the counts must be n+1 four times and then n+2:
    // one connection for the first list and one for the clerk's.
    const int32_t before = connections[0] - 1;
    EXPECT_EQ(connections,
              (std::vector<int32_t>{before + 1, before + 1, before + 1, before + 1, before + 2}))
        << "a case-only change asks the server nothing";
    for (const auto& list : lists) {
        // Counting exactly one "sales" shows that opening the list again doesn't add the names a
        // second time.
        EXPECT_EQ(std::count(list.begin(), list.end(), u"sales"), 1);
        EXPECT_EQ(list, lists[0]);
    }
    EXPECT_EQ(commandsOfLatestConnection(),
              std::vector<std::string>{"SELECT name FROM master.dbo.sysdatabases "});
    EXPECT_EQ(hal_ctl_open_connection_count(), 0) << "each list's connection is gone";
    EXPECT_TRUE(frontEnd_.messageBoxes().empty());
}

TEST_F(LogonEntryTest, AFailedDatabaseListIsReportedLiterallyAndTheListClosed) {
    // Starts as true, so the check below fails if the script never ran.
    bool droppedAfter = true;
    frontEnd_.expectDialog(kLogonDialog, [&](RunningDialog& dialog) {
        // The name contains a format sequence, which must appear unchanged in the message. If the
        // text were used as a format, %s would be replaced.
        dialog.type(kServerField, u"no%sserver");
        dialog.type(kPasswordField, u"s3cret pass");
        dialog.dropDown(kDatabaseList);
        droppedAfter = dialog.isDroppedDown(kDatabaseList);
        EXPECT_TRUE(dialog.items(kDatabaseList).empty());
        dialog.cancel();
    });
    // The failed list doesn't end the dialog: it stays open after the box, and the cancel in the
    // script is what ends the logon.
    EXPECT_EQ(logOn(nullptr, optionsOf(12, kPromptWhenNeeded)), kLegacyCancelled);
    EXPECT_FALSE(droppedAfter);
    const auto boxes = frontEnd_.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Logon Error");
    EXPECT_EQ(boxes[0].style, platform::MB_ICONEXCLAMATION | platform::MB_OK);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text and leaves the details after it open.
    EXPECT_EQ(boxes[0].text.rfind(u"Unable To Connect to Halden Server no%sserver.\nDetails: ", 0),
              0u)
        << utf8(boxes[0].text);
    EXPECT_NE(boxes[0].owner, nullptr) << "owned by the dialog";
}

TEST_F(LogonEntryTest, LogoffClosesTheConnectionAndTheOlderLogonEntryIsNotSupported) {
    ASSERT_EQ(logOn(kPassword, optionsOf(12, kPromptNever)), kLegacyOk) << utf8(error_);
    EXPECT_EQ(hal_ctl_open_connection_count(), 1);
    logOff();
    EXPECT_EQ(hal_ctl_open_connection_count(), 0);
    // Logging off without a connection counts as success, which the fixture's own TearDown relies
    // on.
    EXPECT_EQ(SQLLogOffSQLServer(nullptr, error_), kLegacyOk);
    // The older entry refuses the call with a status alone and leaves no text in the error buffer.
    EXPECT_EQ(SQLLogOnSQLServer(1, 2, 3, 4), kLegacyNotSupported);
    EXPECT_EQ(takeError(), u"");
}

}  // namespace
