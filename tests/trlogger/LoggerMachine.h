// LoggerMachine.h - a machine as the logging library and the driver see it, in a folder of a
// test's own: a common-files folder that may hold a copy of one build of the library, the local
// machine's hive that names that folder and holds the library's settings, and the log file. The
// hive is the process's until the machine goes (a later machine's while that one lives).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ModuleFiles.h"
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
    // The machine's folder `name` in the test's scratch folder.
    explicit LoggerMachine(const n3vtest::ScratchFolder& scratch,
                           const std::string& name = "machine")
        : folder_(scratch.path() / name) {
        std::filesystem::create_directories(folder_);
        writeHive(LoggerSettings{});
    }

    const std::filesystem::path& folder() const { return folder_; }
    std::string commonFiles() const { return (folder_ / "Common Files").string(); }
    std::string logFile() const { return (folder_ / "trace.log").string(); }
    std::string hiveFile() const { return (folder_ / "machine.reg").string(); }
    // The library's file as a case loads it directly, by the name the driver uses.
    std::string libraryName() const { return commonFiles() + "/trlogger.dll"; }

    // Copies a build of the library into the common-files folder as the library trlogger: a new
    // file, never one written over, which a process may still have mapped.
    void install(const char* build) const {
        const std::string file = commonFiles() + "/" + n3vtest::libraryFile("trlogger");
        std::filesystem::create_directories(commonFiles());
        std::filesystem::remove(file);
        std::filesystem::copy_file(build, file);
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
        writeHiveText(hive);
    }

    // A hive of the case's own making.
    void writeHiveText(const std::string& text) const {
        std::ofstream(hiveFile(), std::ios::binary | std::ios::trunc) << text;
    }

    std::vector<trlogger::LogRecord> records() const { return trlogger::readLogFile(logFile()); }
    // The records written by one entry point.
    std::vector<trlogger::LogRecord> records(const std::string& entry) const {
        std::vector<trlogger::LogRecord> found;
        for (auto& record : records())
            if (!record.empty() && record[0] == entry) found.push_back(record);
        return found;
    }

  private:
    static std::string dword(uint32_t value) {
        std::ostringstream text;
        text << "dword:" << std::hex << std::setw(8) << std::setfill('0') << value;
        return text.str();
    }

    std::filesystem::path folder_;
    n3vtest::ScopedVariable machine_{"N3V_REGISTRY_MACHINE", hiveFile().c_str()};
};

}  // namespace trloggertest
