// DiagnosticsTest.cpp - the error text composed from a connection's diagnostics: the last server
// message before the last client message before the last status, each kind cleared once
// reported, messages cut between whole characters, and "SQL Command Failed" for a failure that
// left nothing to say.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LegacyServerFixture.h"
#include "n3v/LanguageStore.h"

namespace legacytest {
namespace {

class DiagnosticsTest : public LegacyServerTest {
  protected:
    void SetUp() override {
        LegacyServerTest::SetUp();
        connection_ = connect();
        ASSERT_NE(connection_, nullptr);
    }

    // A statement that fails after the given server messages.
    static void scriptFailure(const char* sql, const std::vector<std::string>& messages) {
        const int32_t script = hal_ctl_script(sql, HAL_CTL_MATCH_EXACT, 0);
        ASSERT_GT(script, 0);
        int32_t number = 50000;
        for (const std::string& text : messages)
            ASSERT_EQ(hal_ctl_script_message(script, ++number, 16, 1, text.c_str()), 1);
        ASSERT_EQ(hal_ctl_script_result(script, HAL_RESULT_FAILED), 1);
    }

    std::unique_ptr<ConnectionRecord> connection_;
};

TEST_F(DiagnosticsTest, TheLastServerMessageComesFirstAndTheClientMessagesWait) {
    // A client message: there is no result to count the columns of yet.
    uint32_t columns = 0;
    EXPECT_EQ(connection_->Command().GetColumnCount(&columns), 0);
    scriptFailure("select broken", {"first", "second", "third"});

    EXPECT_EQ(connection_->ExecuteSql("select broken", error_, 0), kLegacyFailed);
    EXPECT_EQ(takeError(), u"third");
    EXPECT_EQ(connection_->GetErrorText(error_), kLegacyFailed);
    EXPECT_EQ(takeError(), u"ct_res_info(): there is no current result.");
    EXPECT_EQ(connection_->GetErrorText(error_), kLegacyOk);
    EXPECT_EQ(takeError(), u"");
    EXPECT_EQ(commandsReceived(*connection_), std::vector<std::string>{"select broken"});
}

TEST_F(DiagnosticsTest, AFailureWithoutMessageIsACommandFailure) {
    struct LanguageCase {
        const char* language;
        std::u16string expected;
    };
    const LanguageCase cases[] = {
        {"EN", u"SQL Command Failed"},
        {"DE", u"SQL-Befehl fehlgeschlagen"},
        {"ZH_CN", u"SQL 命令失败"},
    };
    scriptFailure("select quietly", {});
    for (const auto& c : cases) {
        g_languageStore.SetLanguage(c.language);
        EXPECT_EQ(connection_->ExecuteSql("select quietly", error_, 0), kLegacyFailed)
            << c.language;
        EXPECT_EQ(takeError(), c.expected) << c.language;
        EXPECT_EQ(connection_->GetLastStatus(), 0) << c.language;
    }
}

TEST_F(DiagnosticsTest, LongMessagesAreCutAt253BytesBetweenWholeCharacters) {
    struct CutCase {
        const char* language;
        uint32_t codePage;
        std::u16string message;
        std::u16string reported;
    };
    const std::u16string han150(150, u'汉');
    const CutCase cases[] = {
        {"EN", 1252, std::u16string(300, u'x'), std::u16string(253, u'x')},
        // "ab" and two-byte characters: byte 253 is the first half of the 127th character.
        {"ZH_CN", 936, u"ab" + han150, u"ab" + std::u16string(125, u'汉')},
        {"ZH_CN", 936, u"a" + han150, u"a" + std::u16string(126, u'汉')},
    };
    for (const auto& c : cases) {
        g_languageStore.SetLanguage(c.language);
        scriptFailure("select long", {inCodePage(c.codePage, c.message)});
        EXPECT_EQ(connection_->ExecuteSql("select long", error_, 0), kLegacyFailed);
        EXPECT_EQ(takeError(), c.reported) << c.language << " " << c.message.size();
    }
}

TEST_F(DiagnosticsTest, TheLastStatusBecomesItsStringOrACommandFailure) {
    struct StatusCase {
        int32_t status;
        LegacyStatus expected;
        std::u16string text;
    };
    const StatusCase cases[] = {
        {HAL_RESULT_FAILED, kLegacyFailed, u"SQL Command Failed"},
        {124, kLegacyFailed, u"Server is still busy executing the previous command."},
        // A status without a string of its own is still reported.
        {HAL_BUSY, kLegacyFailed, u"SQL Command Failed"},
        {HAL_FAIL, kLegacyOk, u""},
    };
    for (const auto& c : cases) {
        connection_->SetLastStatus(c.status);
        EXPECT_EQ(connection_->GetErrorText(error_), c.expected) << c.status;
        EXPECT_EQ(takeError(), c.text) << c.status;
        EXPECT_EQ(connection_->GetLastStatus(), 0) << c.status;
    }
}

TEST_F(DiagnosticsTest, AServerMessageClearsTheLastStatus) {
    scriptFailure("select noisy", {"noisy"});
    EXPECT_EQ(connection_->ExecuteSql("select noisy", error_, 0), kLegacyFailed);
    EXPECT_EQ(takeError(), u"noisy");
    EXPECT_EQ(connection_->GetLastStatus(), 0);
    EXPECT_EQ(connection_->GetErrorText(error_), kLegacyOk);
}

TEST_F(DiagnosticsTest, TheTextStaysInsideTheBufferItIsGiven) {
    scriptFailure("select long", {std::string(300, 'm')});
    EXPECT_EQ(connection_->Command().CmdExecute("select long", 0), 0);
    std::fill(std::begin(error_), std::end(error_), u'#');
    EXPECT_EQ(connection_->GetErrorText(error_, 8), kLegacyFailed);
    EXPECT_EQ(std::u16string(error_), u"mmmmmmm");
    EXPECT_EQ(error_[8], u'#');

    // Without a buffer the message is still taken.
    EXPECT_EQ(connection_->ExecuteSql("select long", nullptr, 0), kLegacyFailed);
    EXPECT_EQ(connection_->GetErrorText(error_), kLegacyOk);
}

}  // namespace
}  // namespace legacytest
