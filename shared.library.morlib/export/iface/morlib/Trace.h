// Trace.h - the support library's trace front end: a gate per level and source file, the text of
// a trace line, and the dispatch of finished texts to the sinks of the process's trace manager.
#pragma once

#include "morlib/FormatMessageArgs.h"
#include "morlib/SAnsiString.h"

namespace MorlibKQ500 {

// Trace levels. Levels 1 to 3 also go to level 0 with a prefix when level 0 is open.
inline constexpr int kTraceGeneral = 0;
inline constexpr int kTraceRequest = 1;
inline constexpr int kTraceWarning = 2;
inline constexpr int kTraceSdkRequest = 3;

// Whether a trace of `level` from `sourceFilePath` is wanted; callers build the text only then.
bool IsTraceEnabled(int level, const char* sourceFilePath);

// Sends `text` at `level`; level-0 texts are prefixed with "(file:line): " when a file and a
// line are given, then "trace message: ".
void TraceMessage(int level, const char* sourceFile, int line, const SAnsiString& text);

// Formats with FormatMessageArgs and sends the text at level 0 without a file and line.
void TraceFormat(const char* format, const SFormatArg& arg1 = {}, const SFormatArg& arg2 = {},
                 const SFormatArg& arg3 = {}, const SFormatArg& arg4 = {},
                 const SFormatArg& arg5 = {}, const SFormatArg& arg6 = {},
                 const SFormatArg& arg7 = {}, const SFormatArg& arg8 = {},
                 const SFormatArg& arg9 = {}, const SFormatArg& arg10 = {},
                 const SFormatArg& arg11 = {}, const SFormatArg& arg12 = {});

// Hands a finished text to the sinks: 1 when it ran, 0 without a manager or when re-entered.
int dispatchTrace(int level, const SAnsiString& text);

}  // namespace MorlibKQ500
