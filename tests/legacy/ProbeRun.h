// ProbeRun.h - running a probe program of the legacy tests in a process of its own: a shell command
// bounded by a time limit, its output gathered from the file it was sent to.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace legacytest {

// A probe that runs longer than this is stopped, so that no case waits for ever.
inline constexpr const char* kProbeTimeLimit = "timeout 60";

// `text` in single quotes for the shell; the callers' paths hold no quote of their own.
inline std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs `command` (a shell command that sends its output to `output`) and answers what it wrote,
// followed by a line with the exit status when that is not 0.
inline std::string runProbe(const std::string& command, const std::filesystem::path& output) {
    const int status = std::system(command.c_str());
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    if (status != 0) text << "probe exit status " << status << "\n";
    return text.str();
}

}  // namespace legacytest
