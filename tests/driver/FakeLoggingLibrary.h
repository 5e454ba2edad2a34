// FakeLoggingLibrary.h - a logging library as the driver sees one once loaded: its entry points
// record what reaches them, for one test's scope.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drivertest {

struct LoggedRecord {
    std::string sourceFile;
    int32_t line;
    std::u16string text;  // assertions: the narrow text widened byte by byte
    int32_t level;        // assertions: -1
};

class FakeLoggingLibrary {
  public:
    // Loaded with the assertion switch as given and the library's level.
    FakeLoggingLibrary(bool assertionsOn, int32_t level);
    // Unloaded again, its records dropped.
    ~FakeLoggingLibrary();
    FakeLoggingLibrary(const FakeLoggingLibrary&) = delete;
    FakeLoggingLibrary& operator=(const FakeLoggingLibrary&) = delete;

    const std::vector<LoggedRecord>& assertions() const;
    const std::vector<LoggedRecord>& traces() const;
};

}  // namespace drivertest
