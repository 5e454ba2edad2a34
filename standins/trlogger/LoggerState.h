// LoggerState.h - the logging library's one state: its settings (read from the registry at the
// first call, and again by InitializeLogger), the level in effect, and the log file's writer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

#include "LoggerSettings.h"

namespace trlogger {

class LoggerState {
  public:
    static LoggerState& instance();

    // Reads the settings again and makes their level the one in effect.
    void reload();

    bool assertions();
    int32_t level();
    void setLevel(int32_t level);

    // Appends one record, its fields escaped and joined, as a single write, so that records of
    // threads writing at once never mix. Without a log file, or when it cannot be opened, the
    // record is dropped.
    void write(std::initializer_list<std::string_view> fields);

  private:
    LoggerState() = default;
    void loadOnce();  // with mutex_ held

    std::mutex mutex_;
    bool loaded_ = false;
    LoggerSettings settings_;
};

}  // namespace trlogger
