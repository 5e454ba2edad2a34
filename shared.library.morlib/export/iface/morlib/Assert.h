// Assert.h - the support library's checks: when assertions are enabled and a condition fails, the
// failure is reported; the caller then goes on along its own path whether or not it was reported.
#pragma once

namespace MorlibKQ500 {

// Whether failed checks of `sourceFile` are reported at all (the gate in front of every report).
bool IsAssertEnabled(const char* sourceFile);

// Reports a failed check with the message "no message".
void ReportAssert(const char* sourceFile, int line, const char* expression);

void ReportAssertWithMessage(const char* sourceFile, int line, const char* expression,
                             const char* message);

// Formats "assert failure: (file:line). (expression : message)." and sends it to the trace sinks.
void ReportAssertFailure(const char* sourceFile, int line, const char* expression,
                         const char* message);

}  // namespace MorlibKQ500

// A check as the library writes it: the condition is evaluated only behind the gate, and nothing
// changes for the caller when it fails.
#define MORLIB_ASSERT(condition)                                              \
    do {                                                                      \
        if (::MorlibKQ500::IsAssertEnabled(__FILE_NAME__) && !(condition))    \
            ::MorlibKQ500::ReportAssert(__FILE_NAME__, __LINE__, #condition); \
    } while (0)

#define MORLIB_ASSERT_MSG(condition, message)                                                     \
    do {                                                                                          \
        if (::MorlibKQ500::IsAssertEnabled(__FILE_NAME__) && !(condition))                        \
            ::MorlibKQ500::ReportAssertWithMessage(__FILE_NAME__, __LINE__, #condition, message); \
    } while (0)

// Checks reported with `text` in place of the condition's own spelling: the expression the
// report is known by, or a name for a result computed beforehand (a call that runs in any case).
#define MORLIB_ASSERT_TEXT(condition, text)                                \
    do {                                                                   \
        if (::MorlibKQ500::IsAssertEnabled(__FILE_NAME__) && !(condition)) \
            ::MorlibKQ500::ReportAssert(__FILE_NAME__, __LINE__, text);    \
    } while (0)

#define MORLIB_ASSERT_TEXT_MSG(condition, text, message)                                    \
    do {                                                                                    \
        if (::MorlibKQ500::IsAssertEnabled(__FILE_NAME__) && !(condition))                  \
            ::MorlibKQ500::ReportAssertWithMessage(__FILE_NAME__, __LINE__, text, message); \
    } while (0)
