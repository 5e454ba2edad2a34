// LogonTest.cpp - logging on as a host does, to a sample server built in the test's own folder the
// way scripts/make-sample builds it: through the loaded driver (the statements the server got,
// the match of what was given and what was used, a second logon on the same handle, the logoff),
// and through n3vhost run as a program of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleSession.h"
#include "halden/control.h"
#include "host/HostLogon.h"
#include "platform/Process.h"

namespace {

constexpr const char16_t* kLocale = u"EN";
using e2e::kSamplePassword;

// Binds the four logon exports on top of what the base session binds. The tests that run n3vhost
// use the same fixture for its server and scratch folder, so they too fail in SetUp if one of
// these exports is missing.
class SampleLogon : public e2e::SampleSession {
  protected:
    void SetUp() override {
        SampleSession::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lookups below would go on with a session that was not set up.
        if (HasFatalFailure()) return;
        dbLogonServer_ = entry<decltype(&DbLogonServer)>("DbLogonServer");
        dbLogoffServer_ = entry<decltype(&DbLogoffServer)>("DbLogoffServer");
        dbMatchLogonInfo_ = entry<decltype(&DbMatchLogonInfo)>("DbMatchLogonInfo");
        dbFreeLogonInfo_ = entry<decltype(&DbFreeLogonInfo)>("DbFreeLogonInfo");
        ASSERT_TRUE(dbLogonServer_ && dbLogoffServer_ && dbMatchLogonInfo_ && dbFreeLogonInfo_);
    }

    decltype(&DbLogonServer) dbLogonServer_ = nullptr;
    decltype(&DbLogoffServer) dbLogoffServer_ = nullptr;
    decltype(&DbMatchLogonInfo) dbMatchLogonInfo_ = nullptr;
    decltype(&DbFreeLogonInfo) dbFreeLogonInfo_ = nullptr;
};

TEST_F(SampleLogon, AHostLogsOnMatchesLogsOnAgainAndLogsOff) {
    InitializeInfo init{sizeof(InitializeInfo), 0, 0};
    ErrorInfoEntry* error = nullptr;
    ASSERT_EQ(dbInitialize_(&init, kLocale, &error), kDbOk);
    host::HostLogon given{{u"Server", u"sample"},
                          {u"Database", u"sales"},
                          {u"User ID", u"report"},
                          {u"Password", u"sample secret"}};
    const LogonOptions options{sizeof(LogonOptions), 0, 0};
    DbServerHandle* server = nullptr;
    LogonInfo* used = nullptr;
    ASSERT_EQ(dbLogonServer_(given.info(), &used, &options, 0, kLocale, &server, &error), kDbOk);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(used, nullptr);
    // The whole list is compared, so an extra statement or another order fails too. The first
    // statement carries the Database value given above.
    EXPECT_EQ(commandsOfLatestConnection(),
              (std::vector<std::string>{"use sales", "set textsize 2147483647"}));

    // What was given and what was used name the same server, database, user and password.
    const MatchLogonOptions everything{sizeof(MatchLogonOptions), 1, 0};
    // Starts at 0 so that the 1 expected below can only come from the call.
    uint16_t match = 0;
    EXPECT_EQ(dbMatchLogonInfo_(given.info(), used, 0, 0, 0, &everything, &match), kDbOk);
    EXPECT_EQ(match, 1);

    // Logging on again on the handle leaves one connection, the new one.
    DbServerHandle* const first = server;
    // A second pointer keeps the first logon's info reachable: each logon hands out its own, and
    // both are freed below.
    LogonInfo* again = nullptr;
    // `server` still holds the first handle here, which is what makes this a logon on an existing
    // handle rather than a new one.
    ASSERT_EQ(dbLogonServer_(given.info(), &again, &options, 0, kLocale, &server, &error), kDbOk);
    EXPECT_EQ(server, first);
    // A count of 2 would mean that the first connection was left open behind the reused handle.
    EXPECT_EQ(hal_ctl_open_connection_count(), 1);

    EXPECT_EQ(dbLogoffServer_(server, &error), kDbOk);
    EXPECT_EQ(hal_ctl_open_connection_count(), 0);
    dbFreeLogonInfo_(used);
    dbFreeLogonInfo_(again);
    EXPECT_EQ(dbTerminate_(kLocale, &error), kDbOk);
    // One `error` serves the calls from start to end, so this single check covers a record left by
    // a call that still returned kDbOk.
    EXPECT_EQ(error, nullptr);
}

TEST_F(SampleLogon, N3vhostLogsOnWithThePasswordsFirstLineAndNeverShowsIt) {
    // The carriage return and the second line must both be dropped: were either sent as part of
    // the password, the logon would be refused.
    const std::string file =
        scratch_.write("password", std::string(kSamplePassword) + "\r\nnext\n");
    // Ends with the option that still lacks its value; each round copies the list and appends its
    // source.
    const std::vector<std::string> logon = {"logon",  "--server", "sample",
                                            "--user", "report",   "--password-file"};
    // With "-" the password arrives on standard input; with the file, standard input is empty, so
    // the password can only come from the file.
    for (const auto& [source, input] :
         {std::pair<std::string, std::string>{"-", std::string(kSamplePassword) + "\n"},
          std::pair<std::string, std::string>{file, ""}}) {
        SCOPED_TRACE(source);
        std::vector<std::string> arguments = logon;
        arguments.push_back(source);
        const platform::ProgramRun run = n3vhost(arguments, input);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        // An exact comparison: a password line, even a masked one, would fail it.
        EXPECT_EQ(run.output, "Logged on.\nServer=sample\nUser ID=report\nLogged off.\n");
        EXPECT_EQ(run.errors, "");
    }
}

TEST_F(SampleLogon, N3vhostReportsARefusedLogonWithTheDriversCodeAndMessage) {
    const platform::ProgramRun run = n3vhost(
        {"logon", "--server", "sample", "--user", "report", "--password-file", "-"}, "wrong\n");
    // A refused logon exits with 1, whereas the refused combination of arguments in the next test
    // exits with 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "Logon failed: 202 Unable To Connect to Halden Server sample.\nDetails: Login "
              "failed.\n");
}

TEST_F(SampleLogon, N3vhostRefusesToPromptWhileThePasswordComesOnStandardInput) {
    const platform::ProgramRun run =
        n3vhost({"logon", "--server", "sample", "--prompt", "--password-file", "-"}, "secret\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "");
    // No connection may be counted, not even one closed again: the arguments are refused before a
    // logon is tried.
    EXPECT_EQ(hal_ctl_connection_count(), 0);
}

TEST_F(SampleLogon, N3vhostFindsTheLogonDialogsProcedureAmongTheExports) {
    const platform::ProgramRun run = n3vhost({"exports"});
    // The name is padded to the column where the state starts, and the newline makes "bound" the
    // end of the line. A change to the column width breaks both searches.
    EXPECT_NE(run.output.find("SQLServerDlgProc             bound\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("DbLogonServer                bound\n"), std::string::npos);
}

}  // namespace
