// LoggerReset.h - no logging library and no failed attempt at one, as in a fresh process: the
// library released as the last DbTerminate releases it, and one that loaded without its
// initialiser (or a failed lookup) forgotten.
#pragma once

#include "LogLock.h"
#include "Logger.h"
#include "LoggerState.h"
#include "platform/Module.h"

inline void ForgetLoggingLibrary() {
    TermLogger();
    LogLockGuard hold(g_loggerLock);
    g_loggerLoaded = false;
    g_assertionsEnabled = false;
    if (platform::ModuleHandle module = g_loggerModule.exchange(nullptr))
        platform::freeLibrary(module);
    g_loggerFailed = false;
}
