// LoggerEntryPoints.h - the eight entry points of the logging library, with the C calling
// convention, as the driver looks them up by name, and its entry routine; each call but the level
// question writes one record to the log file.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/Abi.h"

extern "C" {

// The entry routine: records process attach (1) and detach (0), the settings read for it.
DB_EXPORT int DB_API DllMain(void* module, uint32_t reason, void* reserved);

// Reads the settings from the registry anew, answers the assertion switch in `*assertions`
// (untouched when null) and takes `level` as the level in effect when it is 0 or more, else the
// configured one. `flags` is recorded and has no other effect.
DB_EXPORT void InitializeLogger(uint8_t* assertions, int32_t level, int32_t flags);

// An assertion report: the reporting source, its line and the text of the failed condition.
DB_EXPORT void AssertToLogfile(const char* file, int32_t line, const char* text);

// Trace records of a level, with a UTF-16 text, a narrow text (ANSI code page), two data words, or
// a UTF-16 format and its arguments. Every record handed over is written, whatever its level: the
// caller decides by GetLoggingLevel what to hand over.
DB_EXPORT void RuntimeInfoToLogfile(const char* file, int32_t line, const char16_t* text,
                                    int32_t level);
DB_EXPORT void RuntimeInfoToLogfileA(const char* file, int32_t line, const char* text,
                                     int32_t level);
DB_EXPORT void RuntimeInfoToLogfileBinary(const char* file, int32_t line, uint32_t first,
                                          uint32_t second, int32_t level);
DB_EXPORT void RuntimeInfoToLogfileArglist(const char* file, int32_t line, const char16_t* format,
                                           int32_t level, va_list args);

// The level in effect (the configured one until InitializeLogger or SetLoggingLevel changes it);
// a question, so it writes nothing.
DB_EXPORT int32_t GetLoggingLevel();
// Replaces the level in effect.
DB_EXPORT void SetLoggingLevel(int32_t level);

}  // extern "C"
