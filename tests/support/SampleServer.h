// SampleServer.h - the sample server built the way scripts/make-sample builds it, with the same
// tool and the same steps, into a folder of a test's own: the server "sample" with master and the
// database sales (the sample's SQL), and the login "report" with sales as its default database.
#pragma once

#include <string>
#include <vector>

#include "ChildProcess.h"

namespace n3vtest {

// Builds the sample with `haldenctl` in `folder`, entered in the interfaces file `interfaces`;
// answers how the first step that failed ended (the step and what haldenctl wrote), empty when
// every step succeeded.
inline std::string makeSample(const std::string& haldenctl, const std::string& sampleSql,
                              const std::string& folder, const std::string& interfaces,
                              const std::string& password) {
    const struct {
        std::vector<std::string> arguments;
        std::string input;
    } steps[] = {
        {{"create-server", "sample", folder}, ""},
        {{"create-database", "sample", "sales"}, ""},
        {{"add-login", "sample", "report", "sales"}, password + "\n"},
        {{"run", "sample", "sales", sampleSql}, ""},
    };
    for (const auto& step : steps) {
        ChildSettings settings;
        settings.input = step.input;
        settings.environment = {{"HALDEN_INTERFACES", interfaces}};
        const platform::ProgramRun run = runChild(haldenctl, step.arguments, settings);
        if (!run.started || run.stopped || run.exitCode != 0)
            return step.arguments[0] + ": " + childReport(run);
    }
    return "";
}

}  // namespace n3vtest
