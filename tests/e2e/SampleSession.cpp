// SampleSession.cpp - the sample server of the end-to-end tests, made with the same tool and the
// same steps as scripts/make-sample, and n3vhost run beside it.
#include "SampleSession.h"

#include "ReceivedCommands.h"
#include "SampleServer.h"
#include "halden/control.h"

namespace e2e {

void SampleSession::SetUp() {
    DriverSession::SetUp();
    if (HasFatalFailure()) return;
    hal_ctl_reset();
    interfaces_ = scratch_.write("interfaces", "");
    hal_ctl_set_interfaces_file(interfaces_.c_str());
    ASSERT_EQ(n3vtest::makeSample(N3V_HALDENCTL, N3V_SAMPLE_SQL,
                                  (scratch_.path() / "sample").string(), interfaces_,
                                  kSamplePassword),
              "");
}

void SampleSession::TearDown() {
    hal_ctl_reset();
    hal_ctl_set_interfaces_file(nullptr);
    DriverSession::TearDown();
}

platform::ProgramRun SampleSession::n3vhost(const std::vector<std::string>& arguments,
                                            const std::string& input) const {
    n3vtest::ChildSettings settings;
    settings.input = input;
    settings.environment = {{"HALDEN_INTERFACES", interfaces_}};
    return n3vtest::runChild(N3V_HOST, arguments, settings);
}

std::vector<std::string> SampleSession::commandsOfLatestConnection() {
    return n3vtest::CommandTextsOf(hal_ctl_connection_count());
}

}  // namespace e2e
