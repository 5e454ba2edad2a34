// FakeLoggingLibrary.cpp - the recording entry points, put where the driver keeps the logging
// library's, with the flags of a library that loaded.
#include "FakeLoggingLibrary.h"

#include "LoggerState.h"

namespace drivertest {
namespace {

// The recorders are plain functions with no object to write to, so the records and the level live
// at file scope. All instances share them, so only one fake should exist at a time.
std::vector<LoggedRecord> g_assertions;
std::vector<LoggedRecord> g_traces;
int32_t g_level = 0;

constexpr int32_t kNoLevel = -1;

void recordAssertion(const char* sourceFile, int32_t line, const char* text) {
    std::string narrow(text != nullptr ? text : "");
    g_assertions.push_back(
        {sourceFile, line, std::u16string(narrow.begin(), narrow.end()), kNoLevel});
}

void recordTrace(const char* sourceFile, int32_t line, const char16_t* text, int32_t level) {
    g_traces.push_back({sourceFile, line, text != nullptr ? text : u"", level});
}

int32_t answerLevel() {
    return g_level;
}

}  // namespace

FakeLoggingLibrary::FakeLoggingLibrary(bool assertionsOn, int32_t level) {
    g_assertions.clear();
    g_traces.clear();
    g_level = level;
    g_assertToLogfile = recordAssertion;
    g_runtimeInfoToLogfile = recordTrace;
    g_getLoggingLevel = answerLevel;
    g_assertionsEnabled = assertionsOn;
    g_loggerFailed = false;
    // Raised last, once the entry points and the switch are in place, so the loaded flag never
    // stands over a null pointer. The destructor goes the other way and lowers it first.
    g_loggerLoaded = true;
}

FakeLoggingLibrary::~FakeLoggingLibrary() {
    g_loggerLoaded = false;
    g_assertionsEnabled = false;
    g_assertToLogfile = nullptr;
    g_runtimeInfoToLogfile = nullptr;
    g_getLoggingLevel = nullptr;
    g_assertions.clear();
    g_traces.clear();
}

// The reference is to the shared vector, not a snapshot: later records appear in it, and the
// destructor empties it.
const std::vector<LoggedRecord>& FakeLoggingLibrary::assertions() const {
    return g_assertions;
}

const std::vector<LoggedRecord>& FakeLoggingLibrary::traces() const {
    return g_traces;
}

}  // namespace drivertest
