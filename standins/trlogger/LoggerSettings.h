// LoggerSettings.h - the logging library's settings as the registry holds them under its own key:
// the log file, the configured level and the assertion switch.
#pragma once

#include <cstdint>
#include <string>

namespace trlogger {

struct LoggerSettings {
    std::string logFile;  // UTF-8 path; empty when records go nowhere
    int32_t level = 0;
    bool assertions = false;
};

// Reads the settings afresh; what is missing or of another type keeps its default.
LoggerSettings readLoggerSettings();

}  // namespace trlogger
