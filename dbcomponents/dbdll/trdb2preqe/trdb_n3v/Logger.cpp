// Logger.cpp - the gates in front of the logging library and its loading. No logging library is
// found on this machine: the lookup fails as it does on one without the library's folder.
#include "Logger.h"

#include <algorithm>

#include "LogLock.h"
#include "LoggerState.h"

std::atomic<bool> g_loggerLoaded{false};
std::atomic<bool> g_loggerFailed{false};
std::atomic<bool> g_assertionsEnabled{false};
std::atomic<AssertToLogfileEntry> g_assertToLogfile{nullptr};
std::atomic<RuntimeInfoToLogfileEntry> g_runtimeInfoToLogfile{nullptr};
std::atomic<GetLoggingLevelEntry> g_getLoggingLevel{nullptr};

namespace {

bool attemptSettled(int32_t level) { return (g_loggerLoaded || g_loggerFailed) && level < 0; }

bool loggerAvailable() { return g_loggerLoaded && !g_loggerFailed; }

// The library's level capped at kMaxLogLevel; 0 without the library or its level entry.
int32_t effectiveLevel() {
    GetLoggingLevelEntry getLevel = g_getLoggingLevel;
    if (!g_loggerLoaded || getLevel == nullptr) return 0;
    return std::min(getLevel(), kMaxLogLevel);
}

}  // namespace

void InitLogger(int32_t level, int32_t flags) {
    (void)flags;
    if (attemptSettled(level)) return;
    LogLockGuard hold(g_loggerLock);
    if (attemptSettled(level)) return;
    g_loggerFailed = true;
}

void TermLogger() {
    if (!loggerAvailable()) return;
    LogLockGuard hold(g_loggerLock);
    if (!loggerAvailable()) return;
    g_assertToLogfile = nullptr;
    g_runtimeInfoToLogfile = nullptr;
    g_getLoggingLevel = nullptr;
    g_assertionsEnabled = false;
    g_loggerLoaded = false;
}

void LogAssert(const char* sourceFile, int32_t line, const char* text) {
    AssertToLogfileEntry report = g_assertToLogfile;
    if (g_loggerLoaded && report != nullptr) report(sourceFile, line, text);
}

bool IsLogLevelEnabled(int32_t level) { return loggerAvailable() && level <= effectiveLevel(); }

void LogRuntimeInfo(const char* sourceFile, int32_t line, const char16_t* text, int32_t level) {
    RuntimeInfoToLogfileEntry write = g_runtimeInfoToLogfile;
    if (write != nullptr && IsLogLevelEnabled(level)) write(sourceFile, line, text, level);
}

void LogAssertIfEnabled(const char* sourceFile, int32_t line, const char* text) {
    if (g_assertionsEnabled) LogAssert(sourceFile, line, text);
}
