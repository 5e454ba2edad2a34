// LoggerState.cpp - the state behind every entry point, guarded by one mutex because the host's
// threads may all report at once; the file is opened for appending at each record.
#include "LoggerState.h"

#include <cerrno>

#include "PosixCalls.h"
#include "trlogger/LogFileFormat.h"

namespace trlogger {
namespace {

// Writes all of `line`, going on after a short write or an interruption.
void writeAll(int descriptor, const std::string& line) {
    size_t done = 0;
    while (done < line.size()) {
        ssize_t written = ::write(descriptor, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<size_t>(written);
    }
}

}  // namespace

LoggerState& LoggerState::instance() {
    static LoggerState state;
    return state;
}

void LoggerState::loadOnce() {
    if (loaded_) return;
    settings_ = readLoggerSettings();
    loaded_ = true;
}

void LoggerState::reload() {
    std::lock_guard<std::mutex> hold(mutex_);
    loaded_ = false;
    loadOnce();
}

bool LoggerState::assertions() {
    std::lock_guard<std::mutex> hold(mutex_);
    loadOnce();
    return settings_.assertions;
}

int32_t LoggerState::level() {
    std::lock_guard<std::mutex> hold(mutex_);
    loadOnce();
    return settings_.level;
}

void LoggerState::setLevel(int32_t level) {
    std::lock_guard<std::mutex> hold(mutex_);
    loadOnce();
    settings_.level = level;
}

void LoggerState::write(std::initializer_list<std::string_view> fields) {
    std::string line;
    for (std::string_view field : fields) {
        if (!line.empty()) line += kFieldSeparator;
        line += escapeField(field);
    }
    line += '\n';
    std::lock_guard<std::mutex> hold(mutex_);
    loadOnce();
    if (settings_.logFile.empty()) return;
    // Binary: the records' line ends are written as they are, with no CR added.
    int descriptor = ::open(settings_.logFile.c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_BINARY, 0644);
    if (descriptor < 0) return;
    writeAll(descriptor, line);
    ::close(descriptor);
}

}  // namespace trlogger
