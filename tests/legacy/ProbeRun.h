// ProbeRun.h - running a probe program of the legacy tests in a process of its own: a copy of the
// probe in the case's folder, beside the libraries the case put there, so that what it finds by
// name is only what lies there; run with no shell and bounded by the runner's time limit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ModuleFiles.h"

namespace legacytest {

// Copies the built probe into `folder` and runs the copy with `arguments`; answers what it wrote,
// followed by a line that tells how it ended when that was not exit status 0.
inline std::string runProbe(const char* builtProbe, const std::filesystem::path& folder,
                            const std::vector<std::string>& arguments,
                            const n3vtest::ChildSettings& settings = {}) {
    const std::filesystem::path probe =
        n3vtest::copyProgram(n3vtest::builtFile(builtProbe), folder, "probe");
    return n3vtest::childReport(n3vtest::runChild(probe.string(), arguments, settings));
}

}  // namespace legacytest
