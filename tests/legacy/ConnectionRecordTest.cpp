// ConnectionRecordTest.cpp - connecting to the Halden stand-in: the logon texts, the connect
// failure messages in their exact forms and languages (bounded, their narrow pieces read in the
// language's code page), the asynchronous properties, and the numeric-text setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LegacyServerFixture.h"
#include "n3v/LanguageStore.h"

namespace legacytest {
namespace {

// The tests work on one record in a fixed order: AllocConnection, then SetLogonStrings, then
// ConnectServer, after which statements can run. Some go through the fixture's connect(), which
// answers null on failure; others take the steps by hand to look at the record between them.
// Either way the failure text lands in the fixture's error_, and takeError() hands it over for
// comparison. The language store and the hal_ctl faults are shared state that has to be set before
// the call they are meant to affect.
class ConnectionRecordTest : public LegacyServerTest {};

struct FailedConnectCase {
    const char* name;
    const char* language;
    const char* password;
    int32_t faultKind;  // a message that ct_connect fails with, or 0 for the server's own
    const char* faultText;
    std::u16string expected;
};

// The expected texts hold only the server's name and one message, so neither a code nor a severity
// may show up in them. The German case translates the frame but leaves the library's own words as
// they came.
TEST_F(ConnectionRecordTest, AFailedConnectReportsTheServerAndTheLastMessage) {
    const FailedConnectCase cases[] = {
        {"wrong password", "EN", "wrong", 0, nullptr,
         u"Unable To Connect to Halden Server legacyserver.\nDetails: Login failed."},
        {"client message", "EN", kPassword, HAL_MESSAGE_CLIENT, "ct_connect(): no network.",
         u"Unable To Connect to Halden Server legacyserver.\nDetails: ct_connect(): no network."},
        {"German", "DE", "wrong", 0, nullptr,
         u"Keine Verbindung zum Halden-Server legacyserver möglich.\nEinzelheiten: Login failed."},
    };
    for (const auto& c : cases) {
        g_languageStore.SetLanguage(c.language);
        // With the right password only this scripted fault can make the connect fail. It has to be
        // used up by that one connect: nothing resets it, and the German case after it expects the
        // server's own message again.
        if (c.faultKind != 0) {
            ASSERT_EQ(hal_ctl_fail_connect(c.faultKind, 99, 10, c.faultText), 1);
        }
        EXPECT_EQ(connect(0, c.password), nullptr) << c.name;
        EXPECT_EQ(takeError(), c.expected) << c.name;
    }
}

TEST_F(ConnectionRecordTest, AConnectWithoutAnyMessageReportsTheServerAlone) {
    // Never allocated: the library refuses every call and has nothing to say.
    ConnectionRecord connection(nullptr);
    ASSERT_EQ(connection.SetLogonStrings(kServer, kDatabase, kUser, kPassword), kLegacyOk);
    EXPECT_EQ(connection.ConnectServer(connection.LogonStrings(), error_), kLegacyFailed);
    // The frame ends with the name here: the full stop, the line break and the details label
    // belong to the message and go with it.
    EXPECT_EQ(takeError(), u"Unable To Connect to Halden Server legacyserver");
}

// A failed ConnectServer leaves a null handle, so a caller that wants to retry must call
// AllocConnection again first.
TEST_F(ConnectionRecordTest, AFailedConnectDropsTheConnection) {
    ConnectionRecord connection(nullptr);
    ASSERT_EQ(connection.AllocConnection(), 1);
    ASSERT_NE(connection.handle(), nullptr);
    ASSERT_EQ(connection.SetLogonStrings(kServer, kDatabase, kUser, "wrong"), kLegacyOk);
    EXPECT_EQ(connection.ConnectServer(connection.LogonStrings(), error_), kLegacyFailed);
    EXPECT_EQ(connection.handle(), nullptr);
    // Allocated again, the same record logs on.
    ASSERT_EQ(connection.AllocConnection(), 1);
    // The record still holds the wrong password from the first attempt, so the logon texts are set
    // anew.
    ASSERT_EQ(connection.SetLogonStrings(kServer, kDatabase, kUser, kPassword), kLegacyOk);
    EXPECT_EQ(connection.ConnectServer(connection.LogonStrings(), error_), kLegacyOk)
        << utf8(takeError());
}

// Both narrow pieces, the server name from the logon strings and the scripted details, go in as
// 936 bytes. Read in 1252 they would come out as accented Latin letters instead of the Chinese
// text expected.
TEST_F(ConnectionRecordTest, TheNarrowPiecesAreReadInTheCodePageOfTheLanguage) {
    // The ANSI code page stays 1252; the message language's is 936.
    g_languageStore.SetLanguage("ZH_CN");
    const std::string server = inCodePage(936, u"总部");
    const std::string details = inCodePage(936, u"登录失败");
    ASSERT_EQ(hal_ctl_fail_connect(HAL_MESSAGE_SERVER, 4002, 14, details.c_str()), 1);
    ConnectionRecord connection(nullptr);
    ASSERT_EQ(connection.AllocConnection(), 1);
    ASSERT_EQ(connection.SetLogonStrings(server.c_str(), kDatabase, kUser, kPassword), kLegacyOk);
    EXPECT_EQ(connection.ConnectServer(connection.LogonStrings(), error_), kLegacyFailed);
    EXPECT_EQ(takeError(), u"无法连接到 Halden 服务器 总部。\n详细信息：登录失败");
}

// The uncut message would have 35 characters up to the name, 254 of name, 11 of label and 253 of
// details, 553 in all. At 511 the cut therefore falls inside the details, of which 211 remain.
TEST_F(ConnectionRecordTest, TheLongestConnectFailureStaysInsideTheErrorBuffer) {
    const std::string server(254, 'S');
    const std::string details(600, 'd');
    ASSERT_EQ(hal_ctl_fail_connect(HAL_MESSAGE_CLIENT, 99, 10, details.c_str()), 1);
    ConnectionRecord connection(nullptr);
    ASSERT_EQ(connection.AllocConnection(), 1);
    ASSERT_EQ(connection.SetLogonStrings(server.c_str(), kDatabase, kUser, kPassword), kLegacyOk);
    // The array is longer than kErrorTextChars, and the marks in its tail show afterwards whether
    // anything was written past the limit.
    std::fill(std::begin(error_), std::end(error_), u'#');
    EXPECT_EQ(connection.ConnectServer(connection.LogonStrings(), error_), kLegacyFailed);

    // The details are cut to 253 bytes, the whole message to the 511 characters of the buffer.
    const std::u16string whole = u"Unable To Connect to Halden Server " + utf16(server) +
                                 u".\nDetails: " + utf16(std::string(253, 'd'));
    // Guards the test itself: were the whole message to fit, the comparison of the first 511
    // characters would no longer prove a cut.
    ASSERT_GT(whole.size(), kErrorTextChars - 1);
    EXPECT_EQ(std::u16string(error_, kErrorTextChars - 1), whole.substr(0, kErrorTextChars - 1));
    EXPECT_EQ(error_[kErrorTextChars - 1], u'\0');
    EXPECT_TRUE(std::all_of(error_ + kErrorTextChars, std::end(error_),
                            [](char16_t c) { return c == u'#'; }));
}

// A refused property does not fail the connect. Whichever of the two is refused, the record falls
// back to a synchronous connection that still runs statements.
TEST_F(ConnectionRecordTest, AnAsynchronousConnectionSetsBothPropertiesOrNeither) {
    struct AsyncCase {
        const char* name;
        int32_t refused;  // 0: none
        uint16_t asynchronous;
    };
    const AsyncCase cases[] = {
        {"accepted", 0, 1},
        {"network I/O refused", HAL_PROP_NETWORK_IO, 0},
        {"polling refused", HAL_PROP_POLL_SUPPRESSED, 0},
    };
    for (const auto& c : cases) {
        // Drops the refusal scripted by the previous case, which would otherwise be in force for
        // this connect as well.
        hal_ctl_reset();
        if (c.refused != 0) {
            ASSERT_EQ(hal_ctl_refuse_property(c.refused), 1);
        }
        auto connection = connect(1);
        ASSERT_NE(connection, nullptr) << c.name << ": " << utf8(takeError());
        EXPECT_EQ(connection->GetAsynchronous(), c.asynchronous) << c.name;
        // Sent as a synchronous statement, it is done when ExecuteSql answers, on a synchronous
        // connection as on an asynchronous one.
        EXPECT_EQ(connection->ExecuteSql("select 5", error_, 0), kLegacyOk) << c.name;
        EXPECT_EQ(takeError(), u"") << c.name;
        uint16_t rows = 0;
        EXPECT_EQ(connection->FetchRowOrError(&rows, error_), kLegacyOk) << c.name;
        EXPECT_EQ(rows, 1) << c.name;
        int32_t value = 0;
        EXPECT_EQ(connection->Command().ReadFourByteColumn(1, &value), 1) << c.name;
        EXPECT_EQ(value, 5) << c.name;
        // An asynchronous send answers 15 only where the connection is asynchronous: on a
        // synchronous one the statement has been run by then.
        EXPECT_EQ(connection->ExecuteSql("select 6", error_, c.asynchronous),
                  c.asynchronous != 0 ? kLegacyStillExecuting : kLegacyOk)
            << c.name;
        // The statement is still running here, so it is brought to its end before the connection
        // goes out of scope.
        if (c.asynchronous != 0) waitUntilDone(*connection);
    }
}

// Each case breaks a different allocation on the way to a connection, and AllocConnection has to
// answer 0 with a null handle for all three.
TEST_F(ConnectionRecordTest, AllocationFailuresLeaveNoConnection) {
    struct AllocationCase {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*fail)();
    };
    const AllocationCase cases[] = {
        {"common-services context", [] { hal_ctl_fail_next_context(); }},
        {"client context", [] { hal_ctl_fail_next_allocation(HAL_CTL_ALLOC_INIT); }},
        {"connection", [] { hal_ctl_fail_next_allocation(HAL_CTL_ALLOC_CONNECTION); }},
    };
    for (const auto& c : cases) {
        c.fail();
        ConnectionRecord connection(nullptr);
        EXPECT_EQ(connection.AllocConnection(), 0) << c.name;
        EXPECT_EQ(connection.handle(), nullptr) << c.name;
        // Clears whatever is left of the fault so that it cannot reach the next case.
        hal_ctl_reset();
    }
}

// The limits are in bytes: 255 for the server and user, 511 for the password. The user has 2 + 200
// * 2 = 402 bytes, and "ab" with 126 whole characters makes 254. A null database is stored as an
// empty text.
TEST_F(ConnectionRecordTest, LogonStringsAreCutBetweenWholeCharacters) {
    // Comes before SetLogonStrings, since the code page of the language decides which bytes belong
    // together.
    g_languageStore.SetLanguage("ZH_CN");
    const std::string han = inCodePage(936, u"汉");
    std::string user = "ab";
    for (int i = 0; i < 200; ++i) user += han;
    const std::string password(600, 'p');
    ConnectionRecord connection(nullptr);
    ASSERT_EQ(connection.SetLogonStrings(std::string(300, 's').c_str(), nullptr, user.c_str(),
                                         password.c_str()),
              kLegacyOk);
    const LogonStringsRecord& strings = *connection.LogonStrings();
    EXPECT_EQ(std::string(strings.server()), std::string(255, 's'));
    EXPECT_EQ(std::string(strings.database()), "");
    // 254 bytes: the 255th would be half of a character.
    EXPECT_EQ(std::string(strings.user()), user.substr(0, 254));
    EXPECT_EQ(std::string(strings.password()), std::string(511, 'p'));
}

TEST_F(ConnectionRecordTest, AnOwnerTokenIsMadeAndKeptByTheConnection) {
    // Starts at a value other than kLegacyOk, so the check below proves that the call wrote it.
    uint32_t status = 99;
    ConnectionOwner* owner = CreateConnectionOwner("ignored", &status);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(status, kLegacyOk);
    ConnectionRecord connection(owner);
    EXPECT_EQ(connection.Command().owner(), owner);
    EXPECT_EQ(ConnectionRecord(nullptr).Command().owner(), nullptr);
}

// The current user's value wins over the machine's, even when it says NO. Case does not matter,
// but the text must match whole: "YES " with a trailing blank counts as no.
TEST_F(ConnectionRecordTest, TheNumericTextSettingIsReadAsTheConnectionIsMade) {
    struct SettingCase {
        const char* user;     // the current user's value, null: none
        const char* machine;  // the local machine's
        uint16_t expected;
    };
    const SettingCase cases[] = {
        {"YES", nullptr, 1}, {"yes", nullptr, 1},   {"Yes", "NO", 1},     {"NO", "YES", 0},
        {nullptr, "yEs", 1}, {nullptr, nullptr, 0}, {"YES ", nullptr, 0},
    };
    auto hive = [](const char* value) {
        std::string text = "[Software\\Tarsel Decisions\\10.0\\Tarsel Zuzeriz\\Database\\HALDEN]\n";
        // For null the key is written without the value, which is how a case lets the lookup go on
        // to the machine's hive.
        if (value != nullptr)
            text += std::string("\"OverrideNumericConversion\"=\"") + value + "\"\n";
        return text;
    };
    for (const auto& c : cases) {
        const std::string user = scratch_.write("user.reg", hive(c.user));
        const std::string machine = scratch_.write("machine.reg", hive(c.machine));
        // Both variables must be in place before the record is constructed, because the setting is
        // read then; no connect is needed to see it.
        n3vtest::ScopedVariable userHive("N3V_REGISTRY_USER", user.c_str());
        n3vtest::ScopedVariable machineHive("N3V_REGISTRY_MACHINE", machine.c_str());
        ConnectionRecord connection(nullptr);
        EXPECT_EQ(connection.Command().numericText(), c.expected)
            << (c.user ? c.user : "-") << " / " << (c.machine ? c.machine : "-");
    }
}

}  // namespace
}  // namespace legacytest
