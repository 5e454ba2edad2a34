// LoggerState.h - what the driver keeps of the logging library: its entry points (C calling
// convention, each null while the library lacks it) and the flags the gates read without a lock.
#pragma once

#include <atomic>
#include <cstdint>

using AssertToLogfileEntry = void (*)(const char* sourceFile, int32_t line, const char* text);
using RuntimeInfoToLogfileEntry = void (*)(const char* sourceFile, int32_t line,
                                           const char16_t* text, int32_t level);
using GetLoggingLevelEntry = int32_t (*)();

// Written only under g_loggerLock, by InitLogger and TermLogger.
extern std::atomic<bool> g_loggerLoaded;      // loaded, and its initialiser ran
extern std::atomic<bool> g_loggerFailed;      // the last attempt to load it failed
extern std::atomic<bool> g_assertionsEnabled;  // the library's answer: report assertions
extern std::atomic<AssertToLogfileEntry> g_assertToLogfile;
extern std::atomic<RuntimeInfoToLogfileEntry> g_runtimeInfoToLogfile;
extern std::atomic<GetLoggingLevelEntry> g_getLoggingLevel;

// The highest level a record may have to be written.
inline constexpr int32_t kMaxLogLevel = 31;
