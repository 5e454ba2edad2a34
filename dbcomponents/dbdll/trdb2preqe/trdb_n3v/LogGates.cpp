// LogGates.cpp - the calls in front of the logging library: each reads the flags and its entry
// point once and hands the record over only while the library is loaded and the gate is open.
#include <algorithm>

#include "Logger.h"
#include "LoggerState.h"

namespace {

// The calls of one record go to the entry point read here, never to a later value.
template <typename Entry>
Entry traceEntry(const std::atomic<Entry>& entry, int32_t level) {
    Entry current = entry;
    return current != nullptr && IsLogLevelEnabled(level) ? current : nullptr;
}

}  // namespace

int32_t GetLogLevel() {
    GetLoggingLevelEntry getLevel = g_getLoggingLevel;
    if (!g_loggerLoaded || getLevel == nullptr) return 0;
    return std::min(getLevel(), kMaxLogLevel);
}

bool IsLogLevelEnabled(int32_t level) {
    return IsLoggerAvailable() && level <= GetLogLevel();
}

void LogAssert(const char* sourceFile, int32_t line, const char* text) {
    AssertToLogfileEntry report = g_assertToLogfile;
    if (g_loggerLoaded && report != nullptr) report(sourceFile, line, text);
}

void LogAssertIfEnabled(const char* sourceFile, int32_t line, const char* text) {
    if (g_assertionsEnabled) LogAssert(sourceFile, line, text);
}

void LogRuntimeInfo(const char* sourceFile, int32_t line, const char16_t* text, int32_t level) {
    if (auto write = traceEntry(g_runtimeInfoToLogfile, level))
        write(sourceFile, line, text, level);
}

void LogRuntimeInfoA(const char* sourceFile, int32_t line, const char* text, int32_t level) {
    if (auto write = traceEntry(g_runtimeInfoToLogfileA, level))
        write(sourceFile, line, text, level);
}

void LogRuntimeInfoBinary(const char* sourceFile, int32_t line, uint32_t first, uint32_t second,
                          int32_t level) {
    if (auto write = traceEntry(g_runtimeInfoToLogfileBinary, level))
        write(sourceFile, line, first, second, level);
}

void LogRuntimeInfoArglist(const char* sourceFile, int32_t line, const char16_t* format,
                           int32_t level, va_list args) {
    if (auto write = traceEntry(g_runtimeInfoToLogfileArglist, level))
        write(sourceFile, line, format, level, args);
}

void LogRuntimeInfoFormat(const char* sourceFile, int32_t line, const char16_t* format,
                          int32_t level, ...) {
    va_list args;
    va_start(args, level);
    LogRuntimeInfoArglist(sourceFile, line, format, level, args);
    va_end(args);
}
