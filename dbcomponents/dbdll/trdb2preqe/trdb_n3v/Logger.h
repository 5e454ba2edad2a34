// Logger.h - the driver's connection to the optional logging library: looked for by the first
// DbInitialize, released by the last DbTerminate, and the gated assertion and trace calls.
#pragma once

#include <cstdint>

// Trace levels of the driver interface.
inline constexpr int32_t kTraceErrors = 1;       // error records, failed logons
inline constexpr int32_t kTraceLogons = 10;      // successful logons
inline constexpr int32_t kTraceLegacyCalls = 20;  // entering and leaving long legacy calls
inline constexpr int32_t kTraceFieldValues = 30;  // each field value read

// Loads the library when it is not loaded yet; a negative level does not retry after a failed
// attempt. The first DbInitialize calls it with level -1 and flags 0.
void InitLogger(int32_t level, int32_t flags);
// Releases the library (the last DbTerminate).
void TermLogger();

// Hands an assertion report to the library while it is loaded.
void LogAssert(const char* sourceFile, int32_t line, const char* text);
// Whether records of `level` reach the library; callers build costly texts only then.
bool IsLogLevelEnabled(int32_t level);
// Hands a trace record to the library when its level is enabled.
void LogRuntimeInfo(const char* sourceFile, int32_t line, const char16_t* text, int32_t level);

// An assertion site whose condition failed: reported when the library switched assertions on.
// The caller goes on along its safe path either way.
void LogAssertIfEnabled(const char* sourceFile, int32_t line, const char* text);
