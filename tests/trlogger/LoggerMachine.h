// LoggerMachine.h - a machine as the logging library and the driver see it, inside a test's own
// folder: a common-files folder that may hold a copy of one build of the library, the local
// machine's hive that names that folder and holds the library's settings, and the log file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "trlogger/LogFileFormat.h"

namespace trloggertest {

// The builds of the library.
inline constexpr const char* kFullLogger = TRLOGGER_FULL;
inline constexpr const char* kLoggerWithoutInit = TRLOGGER_WITHOUT_INIT;
inline constexpr const char* kLoggerWithoutLevel = TRLOGGER_WITHOUT_LEVEL;

// The product's key, whose "CommonFiles" value names the shared-files folder.
inline constexpr const char* kProductKey =
    "Software\\Kelmor Brightledger\\Tarsel Zuzeriz for .NET Framework 4.0\\Tarsel Zuzeriz";

// What the hive says: the folder value (none, or the folder with or without a trailing '/'),
// and the library's settings (a missing number is left out of the hive).
enum class CommonFiles { None, WithSeparator, WithoutSeparator };
struct LoggerSettings {
    CommonFiles commonFiles = CommonFiles::WithSeparator;
    std::optional<uint32_t> level;
    std::optional<uint32_t> assertions;
    bool logFile = true;

    LoggerSettings& withCommonFiles(CommonFiles value) {
        commonFiles = value;
        return *this;
    }
    LoggerSettings& withLevel(std::optional<uint32_t> value) {
        level = value;
        return *this;
    }
    LoggerSettings& withAssertions(std::optional<uint32_t> value) {
        assertions = value;
        return *this;
    }
    LoggerSettings& withoutLogFile() {
        logFile = false;
        return *this;
    }
};

class LoggerMachine {
  public:
    LoggerMachine() { writeHive(LoggerSettings{}); }

    std::string commonFiles() const { return (scratch_.path() / "Common Files").string(); }
    std::string logFile() const { return (scratch_.path() / "trace.log").string(); }
    // The library's file as a case loads it directly, by the name the driver uses.
    std::string libraryName() const { return commonFiles() + "/trlogger.dll"; }

    // Copies a build of the library into the common-files folder as trlogger.so.
    void install(const char* build) const {
        std::filesystem::create_directories(commonFiles());
        std::filesystem::copy_file(build, commonFiles() + "/trlogger.so",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void writeHive(const LoggerSettings& settings) const {
        std::string hive;
        if (settings.commonFiles != CommonFiles::None) {
            hive += std::string("[") + kProductKey + "]\n";
            hive += "\"CommonFiles\"=\"" + commonFiles() +
                    (settings.commonFiles == CommonFiles::WithSeparator ? "/" : "") + "\"\n";
        }
        hive += std::string("[") + trlogger::kSettingsKey + "]\n";
        if (settings.logFile) hive += "\"LogFile\"=\"" + logFile() + "\"\n";
        if (settings.level) hive += "\"LoggingLevel\"=" + dword(*settings.level) + "\n";
        if (settings.assertions) hive += "\"Assertions\"=" + dword(*settings.assertions) + "\n";
        scratch_.write("machine.reg", hive);
    }

    std::vector<trlogger::LogRecord> records() const { return trlogger::readLogFile(logFile()); }
    // The records written by one entry point.
    std::vector<trlogger::LogRecord> records(const std::string& entry) const {
        std::vector<trlogger::LogRecord> found;
        for (auto& record : records())
            if (!record.empty() && record[0] == entry) found.push_back(record);
        return found;
    }

    const n3vtest::ScratchFolder& scratch() const { return scratch_; }

  private:
    static std::string dword(uint32_t value) {
        std::ostringstream text;
        text << "dword:" << std::hex << std::setw(8) << std::setfill('0') << value;
        return text.str();
    }

    n3vtest::ScratchFolder scratch_;
    n3vtest::ScopedVariable machine_{"N3V_REGISTRY_MACHINE",
                                     (scratch_.path() / "machine.reg").string().c_str()};
};

}  // namespace trloggertest
