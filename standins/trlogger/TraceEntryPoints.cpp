// TraceEntryPoints.cpp - the entry points that every build of the logging library exports: the
// assertion report, the four kinds of trace record and the level setter, each one record.
#include "LogText.h"
#include "LoggerState.h"
#include "platform/CodePage.h"
#include "platform/WideFormat.h"
#include "trlogger/LoggerEntryPoints.h"

namespace {

// A formatted trace text longer than this is cut.
constexpr size_t kFormattedTextUnits = 4096;

// Shared by the entry points whose record carries one text. The caller converts that text first,
// because its encoding differs by entry point, while the file name is narrow for each of them and
// is converted here.
void writeTrace(const char* entry, const char* file, int32_t line, const std::string& text,
                int32_t level) {
    using namespace trlogger;
    // The list holds views of temporary strings that live until this statement ends, so write must
    // be done with them when it returns.
    LoggerState::instance().write(
        {entry, fieldOfNarrow(file), fieldOfNumber(line), text, fieldOfNumber(level)});
}

}  // namespace

extern "C" {

void AssertToLogfile(const char* file, int32_t line, const char* text) {
    using namespace trlogger;
    LoggerState::instance().write(
        {"AssertToLogfile", fieldOfNarrow(file), fieldOfNumber(line), fieldOfNarrow(text)});
}

void RuntimeInfoToLogfile(const char* file, int32_t line, const char16_t* text, int32_t level) {
    writeTrace("RuntimeInfoToLogfile", file, line, trlogger::fieldOfWide(text), level);
}

void RuntimeInfoToLogfileA(const char* file, int32_t line, const char* text, int32_t level) {
    writeTrace("RuntimeInfoToLogfileA", file, line, trlogger::fieldOfNarrow(text), level);
}

// Writes its own record because two data words need two fields, where writeTrace has room for one
// text. A first word of 255 is recorded as 0x000000ff.
void RuntimeInfoToLogfileBinary(const char* file, int32_t line, uint32_t first, uint32_t second,
                                int32_t level) {
    using namespace trlogger;
    LoggerState::instance().write({"RuntimeInfoToLogfileBinary", fieldOfNarrow(file),
                                   fieldOfNumber(line), fieldOfWord(first), fieldOfWord(second),
                                   fieldOfNumber(level)});
}

void RuntimeInfoToLogfileArglist(const char* file, int32_t line, const char16_t* format,
                                 int32_t level, va_list args) {
    // The buffer takes 8 KB of the calling thread's stack, and its size is handed on in UTF-16
    // units, not bytes.
    char16_t text[kFormattedTextUnits];
    platform::formatWideV(text, kFormattedTextUnits, platform::kAnsiCodePage, format, args);
    writeTrace("RuntimeInfoToLogfileArglist", file, line, trlogger::fieldOfWide(text), level);
}

void SetLoggingLevel(int32_t level) {
    using namespace trlogger;
    // The level is stored as given, even when negative, whereas InitializeLogger ignores a
    // negative one. Setting and recording lock the state separately, so another thread's record
    // may come between them.
    LoggerState::instance().setLevel(level);
    LoggerState::instance().write({"SetLoggingLevel", fieldOfNumber(level)});
}

}  // extern "C"
