// TraceFrontEnd.cpp - the assertion and trace gates and their dispatch. No trace manager is ever
// installed in this process, so every gate is closed and nothing is formatted or sent.
#include "morlib/Assert.h"
#include "morlib/Trace.h"

namespace MorlibKQ500 {

namespace {
constexpr const char* kNoMessage = "no message";
}

bool IsAssertEnabled(const char* /*sourceFile*/) {
    return false;
}

void ReportAssert(const char* sourceFile, int line, const char* expression) {
    ReportAssertFailure(sourceFile, line, expression, kNoMessage);
}

void ReportAssertWithMessage(const char* sourceFile, int line, const char* expression,
                             const char* message) {
    ReportAssertFailure(sourceFile, line, expression, message);
}

// The report goes to the sinks of a trace manager; without one there is nobody to tell.
void ReportAssertFailure(const char* /*sourceFile*/, int /*line*/, const char* /*expression*/,
                         const char* /*message*/) {}

bool IsTraceEnabled(int /*level*/, const char* /*sourceFilePath*/) {
    return false;
}

void TraceMessage(int /*level*/, const char* /*sourceFile*/, int /*line*/,
                  const SAnsiString& /*text*/) {}

void TraceFormat(const char* format, const SFormatArg& arg1, const SFormatArg& arg2,
                 const SFormatArg& arg3, const SFormatArg& arg4, const SFormatArg& arg5,
                 const SFormatArg& arg6, const SFormatArg& arg7, const SFormatArg& arg8,
                 const SFormatArg& arg9, const SFormatArg& arg10, const SFormatArg& arg11,
                 const SFormatArg& arg12) {
    SAnsiString text;
    FormatMessageArgs(text, format, arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8, arg9, arg10,
                      arg11, arg12);
    TraceMessage(kTraceGeneral, nullptr, 0, text);
}

int dispatchTrace(int /*level*/, const SAnsiString& /*text*/) {
    return 0;
}

}  // namespace MorlibKQ500
