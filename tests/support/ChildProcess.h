// ChildProcess.h - running a program of the tests in a process of its own, with no shell: its
// arguments, its input and variables of its own, a time limit past which it is stopped (so that no
// case waits for ever), and what it wrote, its text lines ending in '\n' on every system.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Process.h"

namespace n3vtest {

// Generous, for a loaded machine and for programs run under an emulator: only a program that
// hangs runs this long.
inline constexpr uint32_t kChildTimeLimitMs = 180000;

struct ChildSettings {
    std::string input;
    std::vector<std::pair<std::string, std::string>> environment;  // set on top of this process's
    std::vector<std::string> removed;  // variables of this process the child does not get
};

// The text a program wrote with the system's line ends ("\r\n" on Windows) as '\n' lines.
inline std::string textLines(const std::string& written) {
    std::string text;
    text.reserve(written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') continue;
        text += written[i];
    }
    return text;
}

// Runs `program` to its end (or the time limit); its outputs are answered as text lines.
inline platform::ProgramRun runChild(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const ChildSettings& settings = {}) {
    platform::ProgramSettings run;
    run.input = settings.input;
    run.environment = settings.environment;
    run.removed = settings.removed;
    run.timeLimitMs = kChildTimeLimitMs;
    platform::ProgramRun ran = platform::runProgram(program, arguments, run);
    ran.output = textLines(ran.output);
    ran.errors = textLines(ran.errors);
    return ran;
}

// What a finished child wrote, standard output then standard error, followed by a line that
// tells how it ended when that was not with exit status 0.
inline std::string childReport(const platform::ProgramRun& run) {
    std::string report = run.output + run.errors;
    if (!run.started) return report + "not started\n";
    if (run.stopped) return report + "stopped after the time limit\n";
    if (run.exitCode != 0) report += "exit status " + std::to_string(run.exitCode) + "\n";
    return report;
}

}  // namespace n3vtest
