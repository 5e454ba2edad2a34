// SampleSession.cpp - the sample server of the end-to-end tests, made with the same tool and the
// same steps as scripts/make-sample, and n3vhost run beside it.
#include "SampleSession.h"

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
    std::vector<std::string> texts;
    const int32_t id = hal_ctl_connection_count();
    for (int32_t index = 1; index <= hal_ctl_command_count(id); ++index) {
        char text[1024] = {};
        hal_ctl_command_text(id, index, text, sizeof text);
        texts.emplace_back(text);
    }
    return texts;
}

}  // namespace e2e
