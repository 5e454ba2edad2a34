// SampleSession.h - a loaded driver beside a sample server built in the test's own folder the way
// scripts/make-sample builds it (the sales database, the login "report"), with the control
// interface's view of the statements the server received.
#pragma once

#include <string>
#include <vector>

#include "DriverSession.h"
#include "ScratchFolder.h"
#include "platform/Process.h"

namespace e2e {

// The sample login's password in these tests.
inline constexpr const char* kSamplePassword = "sample secret";

class SampleSession : public DriverSession {
  protected:
    void SetUp() override;
    void TearDown() override;

    // n3vhost with the test's interfaces file, its output as text lines.
    platform::ProgramRun n3vhost(const std::vector<std::string>& arguments,
                                 const std::string& input = "") const;
    // The texts the server received on the latest connection, in order.
    static std::vector<std::string> commandsOfLatestConnection();

    n3vtest::ScratchFolder scratch_;
    std::string interfaces_;
};

}  // namespace e2e
