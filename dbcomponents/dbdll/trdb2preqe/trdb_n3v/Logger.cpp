// Logger.cpp - finding, loading and releasing the logging library, under g_loggerLock. The state
// is written only here, inside DbInitialize and DbTerminate; the gates read it without the lock.
#include "Logger.h"

#include <string>

#include "LogLock.h"
#include "LoggerLibraryPath.h"
#include "LoggerState.h"

std::atomic<platform::ModuleHandle> g_loggerModule{nullptr};
std::atomic<bool> g_loggerLoaded{false};
std::atomic<bool> g_loggerFailed{false};
std::atomic<bool> g_assertionsEnabled{false};
std::atomic<InitializeLoggerEntry> g_initializeLogger{nullptr};
std::atomic<AssertToLogfileEntry> g_assertToLogfile{nullptr};
std::atomic<RuntimeInfoToLogfileEntry> g_runtimeInfoToLogfile{nullptr};
std::atomic<RuntimeInfoToLogfileAEntry> g_runtimeInfoToLogfileA{nullptr};
std::atomic<RuntimeInfoToLogfileBinaryEntry> g_runtimeInfoToLogfileBinary{nullptr};
std::atomic<RuntimeInfoToLogfileArglistEntry> g_runtimeInfoToLogfileArglist{nullptr};
std::atomic<GetLoggingLevelEntry> g_getLoggingLevel{nullptr};
std::atomic<SetLoggingLevelEntry> g_setLoggingLevel{nullptr};

namespace {

bool attemptSettled(int32_t level) {
    return (g_loggerLoaded || g_loggerFailed) && level < 0;
}

template <typename Entry>
void bindEntry(platform::ModuleHandle module, const char* name, std::atomic<Entry>& entry) {
    entry = reinterpret_cast<Entry>(platform::bindSymbol(module, name));
}

// Looks up the eight entry points in the order of the library's table.
void bindEntries(platform::ModuleHandle module) {
    bindEntry(module, "InitializeLogger", g_initializeLogger);
    bindEntry(module, "AssertToLogfile", g_assertToLogfile);
    bindEntry(module, "RuntimeInfoToLogfile", g_runtimeInfoToLogfile);
    bindEntry(module, "RuntimeInfoToLogfileA", g_runtimeInfoToLogfileA);
    bindEntry(module, "RuntimeInfoToLogfileBinary", g_runtimeInfoToLogfileBinary);
    bindEntry(module, "RuntimeInfoToLogfileArglist", g_runtimeInfoToLogfileArglist);
    bindEntry(module, "GetLoggingLevel", g_getLoggingLevel);
    bindEntry(module, "SetLoggingLevel", g_setLoggingLevel);
}

// Closes every gate first, then frees the module, so that no gate reaches an unloaded library.
void releaseModule() {
    g_loggerLoaded = false;
    g_assertionsEnabled = false;
    bindEntries(nullptr);
    if (platform::ModuleHandle module = g_loggerModule.exchange(nullptr))
        platform::freeLibrary(module);
}

// With g_loggerLock held: one attempt to find, load and initialise the library.
void loadLogger(int32_t level, int32_t flags) {
    // Found before the state changes, so that memory running out on the way changes nothing.
    const std::string path = FindLoggerLibraryPath();
    // A repeated attempt (a level of 0 or more) keeps no earlier load: the process holds the
    // library at most once.
    releaseModule();
    g_loggerFailed = true;
    if (path.empty()) return;
    platform::ModuleHandle module = platform::loadLibrary(path.c_str());
    if (module == nullptr) return;
    g_loggerModule = module;
    bindEntries(module);
    // Without its initialiser the library stays mapped, and every gate stays closed.
    InitializeLoggerEntry initialize = g_initializeLogger;
    if (initialize == nullptr) return;
    uint8_t assertionsEnabled = 0;
    initialize(&assertionsEnabled, level, flags);
    g_assertionsEnabled = assertionsEnabled != 0;
    g_loggerFailed = false;
    g_loggerLoaded = true;
}

}  // namespace

void InitLogger(int32_t level, int32_t flags) {
    if (attemptSettled(level)) return;
    LogLockGuard hold(g_loggerLock);
    if (attemptSettled(level)) return;
    loadLogger(level, flags);
}

void TermLogger() {
    if (!IsLoggerAvailable()) return;
    LogLockGuard hold(g_loggerLock);
    if (!IsLoggerAvailable()) return;
    releaseModule();
}

bool IsLoggerAvailable() {
    return g_loggerLoaded && !g_loggerFailed;
}
