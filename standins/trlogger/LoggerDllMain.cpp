// LoggerDllMain.cpp - the library's entry routine: it records process attach and detach, so that
// the log file shows when the library was loaded and when it was unloaded again.
#include "LogText.h"
#include "LoggerState.h"
#include "trlogger/LoggerEntryPoints.h"

extern "C" int DB_API DllMain(void* module, uint32_t reason, void* reserved) {
    (void)module;
    (void)reserved;
    if (reason == platform::kProcessAttach || reason == platform::kProcessDetach)
        trlogger::LoggerState::instance().write(
            {"DllMain", trlogger::fieldOfNumber(static_cast<int32_t>(reason))});
    return 1;
}
