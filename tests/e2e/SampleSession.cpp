// SampleSession.cpp - the sample server of the end-to-end tests, made with the same tool and the
// same steps as scripts/make-sample.
#include "SampleSession.h"

#include "ReceivedCommands.h"
#include "halden/control.h"

namespace e2e {

void SampleSession::SetUp() {
    DriverSession::SetUp();
    if (HasFatalFailure()) return;
    hal_ctl_reset();
    interfaces_ = scratch_.write("interfaces", "");
    hal_ctl_set_interfaces_file(interfaces_.c_str());
    const std::string folder = (scratch_.path() / "sample").string();
    haldenctl({"create-server", "sample", folder});
    haldenctl({"create-database", "sample", "sales"});
    haldenctl({"add-login", "sample", "report", "sales"}, std::string(kSamplePassword) + "\n");
    haldenctl({"run", "sample", "sales", N3V_SAMPLE_SQL});
}

void SampleSession::TearDown() {
    hal_ctl_reset();
    hal_ctl_set_interfaces_file(nullptr);
    DriverSession::TearDown();
}

void SampleSession::haldenctl(const std::vector<std::string>& arguments, const std::string& input) {
    const platform::ProgramRun run =
        platform::runProgram(N3V_HALDENCTL, arguments, input, {{"HALDEN_INTERFACES", interfaces_}});
    ASSERT_EQ(run.exitCode, 0) << arguments[0] << ": " << run.errors;
}

platform::ProgramRun SampleSession::n3vhost(const std::vector<std::string>& arguments,
                                            const std::string& input) const {
    return platform::runProgram(N3V_HOST, arguments, input, {{"HALDEN_INTERFACES", interfaces_}});
}

std::vector<std::string> SampleSession::commandsOfLatestConnection() {
    return n3vtest::CommandTextsOf(hal_ctl_connection_count());
}

}  // namespace e2e
