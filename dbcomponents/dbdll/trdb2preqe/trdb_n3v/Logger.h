// Logger.h - the driver's connection to the optional logging library: looked for by the first
// DbInitialize, released by the last DbTerminate, and the gated assertion and trace calls.
#pragma once

#include <cstdarg>
#include <cstdint>

// Trace levels of the driver interface.
inline constexpr int32_t kTraceErrors = 1;        // error records, failed logons
inline constexpr int32_t kTraceLogons = 10;       // successful logons
inline constexpr int32_t kTraceLegacyCalls = 20;  // entering and leaving long legacy calls
inline constexpr int32_t kTraceFieldValues = 30;  // each field value read

// Loads the library when it is not loaded yet; a negative level does not retry after a failed
// attempt, a level of 0 or more does. The first DbInitialize calls it with level -1 and flags 0.
// Every failure is silent: the driver then runs without assertions and traces.
void InitLogger(int32_t level, int32_t flags);
// Releases the library (the last DbTerminate). A library that loaded without its initialiser
// stays mapped.
void TermLogger();

// Hands an assertion report to the library while it is loaded.
void LogAssert(const char* sourceFile, int32_t line, const char* text);
// Whether records of `level` reach the library: it is loaded and the level is at most the
// effective level. Callers build costly texts only then.
bool IsLogLevelEnabled(int32_t level);
// The library is loaded and the last attempt did not fail.
bool IsLoggerAvailable();
// The library's level capped at 31; 0 without the library or its level entry.
int32_t GetLogLevel();

// Trace records handed to the library when their level is enabled and its entry exists: a UTF-16
// text, a narrow text, two data words, or a UTF-16 format with an argument list or with the
// caller's own arguments.
void LogRuntimeInfo(const char* sourceFile, int32_t line, const char16_t* text, int32_t level);
void LogRuntimeInfoA(const char* sourceFile, int32_t line, const char* text, int32_t level);
void LogRuntimeInfoBinary(const char* sourceFile, int32_t line, uint32_t first, uint32_t second,
                          int32_t level);
void LogRuntimeInfoArglist(const char* sourceFile, int32_t line, const char16_t* format,
                           int32_t level, va_list args);
void LogRuntimeInfoFormat(const char* sourceFile, int32_t line, const char16_t* format,
                          int32_t level, ...);

// An assertion site whose condition failed: reported when the library switched assertions on.
// The caller goes on along its safe path either way.
void LogAssertIfEnabled(const char* sourceFile, int32_t line, const char* text);
