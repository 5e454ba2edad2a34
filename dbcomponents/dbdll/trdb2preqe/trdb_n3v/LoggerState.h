// LoggerState.h - what the driver keeps of the logging library: its module, its eight entry points
// (C calling convention, each null while the library lacks it) and the flags the gates read
// without a lock.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "platform/Module.h"

// The library's entry points, in the order they are looked up.
using InitializeLoggerEntry = void (*)(uint8_t* assertionsEnabled, int32_t level, int32_t flags);
using AssertToLogfileEntry = void (*)(const char* sourceFile, int32_t line, const char* text);
using RuntimeInfoToLogfileEntry = void (*)(const char* sourceFile, int32_t line,
                                           const char16_t* text, int32_t level);
using RuntimeInfoToLogfileAEntry = void (*)(const char* sourceFile, int32_t line, const char* text,
                                            int32_t level);
using RuntimeInfoToLogfileBinaryEntry = void (*)(const char* sourceFile, int32_t line,
                                                 uint32_t first, uint32_t second, int32_t level);
using RuntimeInfoToLogfileArglistEntry = void (*)(const char* sourceFile, int32_t line,
                                                  const char16_t* format, int32_t level,
                                                  va_list args);
using GetLoggingLevelEntry = int32_t (*)();
using SetLoggingLevelEntry = void (*)(int32_t level);

// Written only under g_loggerLock, by InitLogger and TermLogger.
extern std::atomic<platform::ModuleHandle> g_loggerModule;
extern std::atomic<bool> g_loggerLoaded;       // loaded, and its initialiser ran
extern std::atomic<bool> g_loggerFailed;       // the last attempt to load it failed
extern std::atomic<bool> g_assertionsEnabled;  // the library's answer: report assertions
extern std::atomic<InitializeLoggerEntry> g_initializeLogger;
extern std::atomic<AssertToLogfileEntry> g_assertToLogfile;
extern std::atomic<RuntimeInfoToLogfileEntry> g_runtimeInfoToLogfile;
extern std::atomic<RuntimeInfoToLogfileAEntry> g_runtimeInfoToLogfileA;
extern std::atomic<RuntimeInfoToLogfileBinaryEntry> g_runtimeInfoToLogfileBinary;
extern std::atomic<RuntimeInfoToLogfileArglistEntry> g_runtimeInfoToLogfileArglist;
extern std::atomic<GetLoggingLevelEntry> g_getLoggingLevel;
extern std::atomic<SetLoggingLevelEntry> g_setLoggingLevel;

// The highest level a record may have to be written.
inline constexpr int32_t kMaxLogLevel = 31;
