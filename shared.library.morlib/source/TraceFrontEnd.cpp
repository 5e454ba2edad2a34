// TraceFrontEnd.cpp - the assertion and trace gates, the texts of reports and traces, and their
// dispatch to the sinks of the process's trace manager. The driver installs no manager, so every
// gate is closed and nothing is formatted or sent; nothing that a report or a trace does can
// throw into the check or the trace that made it.
#include <memory>

#include "morlib/Assert.h"
#include "morlib/Paths.h"
#include "morlib/SMessageFormatter.h"
#include "morlib/SStackDumper.h"
#include "morlib/STraceManager.h"
#include "morlib/Trace.h"

namespace MorlibKQ500 {

constinit STraceManager* g_pTraceManager = nullptr;

namespace {

constexpr const char* kNoMessage = "no message";
constexpr const char* kAssertFormat = "assert failure: (%1:%2). (%3 : %4).";
constexpr const char* kStackDumpHeading = "Stack Dump:";
constexpr const char* kTracePrefix = "trace message: ";
// The frames of the report itself that the dump leaves out.
constexpr int32_t kReportFrames = 1;
// Levels from this on are never open.
constexpr int kFirstClosedLevel = 4;

// A test of the filter, and a dispatch, already running: a sink or a filter that traces does not
// come back in. Each is guarded by its manager's lock.
bool g_inFilterTest = false;
bool g_inDispatch = false;

// Marks a flag for the life of a scope.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

bool levelBitSet(const STraceManager& manager, int level) {
    return level >= 0 && level < 32 && (manager.levelBits >> level & 1u) != 0;
}

// The prefix of a level's level-0 copy; null for the levels that have none.
const char* copyPrefixOf(int level) {
    switch (level) {
        case kTraceRequest:
            return "REQUEST: ";
        case kTraceWarning:
            return "WARNING: ";
        case kTraceSdkRequest:
            return "SDKREQ: ";
        default:
            return nullptr;
    }
}

// The file name and extension of a path of either separator.
SAnsiString fileNameOf(const char* path) {
    SAnsiString directory;
    SAnsiString name;
    SAnsiString extension;
    splitPath(SAnsiString(path), directory, name, extension, '\\');
    name += extension;
    return name;
}

bool passesFileFilter(STraceManager& manager, const char* path) {
    platform::CriticalSectionGuard hold(manager.filterLock);
    if (g_inFilterTest) return false;
    FlagScope running(g_inFilterTest);
    if (manager.filterSet.empty()) return true;
    bool listed = manager.filterSet.count(fileNameOf(path)) != 0;
    bool exclusion = manager.filterSet.count(SAnsiString(kFilterExclusionEntry)) != 0;
    return exclusion ? !listed : listed;
}

// "Stack Dump:" and the stack of the reporting thread, at level 0; nothing when no dumper can be
// had.
void dispatchStackDump() {
    std::unique_ptr<SStackDumper, decltype(&destroyStackDumper)> dumper(createStackDumper(),
                                                                        &destroyStackDumper);
    if (dumper == nullptr) return;
    SAnsiString dump;
    getStackDump(dumper.get(), dump, kReportFrames);
    SAnsiString text(kStackDumpHeading);
    text += dump;
    dispatchTrace(kTraceGeneral, text);
}

}  // namespace

bool IsAssertEnabled(const char* /*sourceFile*/) {
    STraceManager* manager = g_pTraceManager;
    return manager != nullptr && manager->assertionsEnabled != 0;
}

void ReportAssert(const char* sourceFile, int line, const char* expression) {
    ReportAssertFailure(sourceFile, line, expression, kNoMessage);
}

void ReportAssertWithMessage(const char* sourceFile, int line, const char* expression,
                             const char* message) {
    ReportAssertFailure(sourceFile, line, expression, message);
}

void ReportAssertFailure(const char* sourceFile, int line, const char* expression,
                         const char* message) {
    try {
        SMessageFormatter formatter(SAnsiString(kAssertFormat), SMBChar('%'));
        formatter.addArg(SAnsiString(sourceFile));
        formatter.addArg(line);
        formatter.addArg(SAnsiString(expression));
        formatter.addArg(SAnsiString(message));
        SAnsiString text;
        formatter.format(text);
        dispatchTrace(kTraceGeneral, text);
        STraceManager* manager = g_pTraceManager;
        if (manager != nullptr && manager->stackDumpAfterAssert != 0) dispatchStackDump();
    } catch (...) {
        // Out of memory while reporting: the check's caller goes on all the same.
    }
}

bool IsTraceEnabled(int level, const char* sourceFilePath) {
    STraceManager* manager = g_pTraceManager;
    if (manager == nullptr || level < 0 || level >= kFirstClosedLevel) return false;
    bool open = levelBitSet(*manager, level) ||
                ((level == kTraceRequest || level == kTraceWarning) && levelBitSet(*manager, 0));
    if (!open) return false;
    if (!manager->fileFilterInUse) return true;
    try {
        return passesFileFilter(*manager, sourceFilePath);
    } catch (...) {
        return false;
    }
}

void TraceMessage(int level, const char* sourceFile, int line, const SAnsiString& text) {
    try {
        SAnsiString message;
        if (level == kTraceGeneral) {
            if (sourceFile != nullptr && line != 0) message << "(" << sourceFile << ":" << line << "): ";
            message << kTracePrefix;
        }
        message << text;
        dispatchTrace(level, message);
    } catch (...) {
        // A trace never fails its caller.
    }
}

void TraceFormat(const char* format, const SFormatArg& arg1, const SFormatArg& arg2,
                 const SFormatArg& arg3, const SFormatArg& arg4, const SFormatArg& arg5,
                 const SFormatArg& arg6, const SFormatArg& arg7, const SFormatArg& arg8,
                 const SFormatArg& arg9, const SFormatArg& arg10, const SFormatArg& arg11,
                 const SFormatArg& arg12) {
    try {
        SAnsiString text;
        FormatMessageArgs(text, format, arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8, arg9,
                          arg10, arg11, arg12);
        TraceMessage(kTraceGeneral, nullptr, 0, text);
    } catch (...) {
        // A trace never fails its caller.
    }
}

int dispatchTrace(int level, const SAnsiString& text) {
    STraceManager* manager = g_pTraceManager;
    if (manager == nullptr) return 0;
    platform::CriticalSectionGuard hold(manager->dispatchLock);
    if (g_inDispatch) return 0;
    FlagScope running(g_inDispatch);
    const char* prefix = copyPrefixOf(level);
    const bool copyToGeneral = prefix != nullptr && levelBitSet(*manager, 0);
    try {
        for (auto& entry : manager->sinks) {
            const CSmartRefCountPtr<STraceSink>& sink = entry.second;
            if (!sink || !sink->isEnabled()) continue;
            if (level == kTraceGeneral || levelBitSet(*manager, level)) sink->write(level, text);
            if (copyToGeneral) sink->write(kTraceGeneral, SAnsiString(prefix) + text);
        }
    } catch (...) {
        // A sink that fails loses its text; the caller goes on.
    }
    return 1;
}

}  // namespace MorlibKQ500
