// LegacyTestEntry.cpp - the test program's entry routine, standing for the driver's: it runs the
// legacy attach routine, which on thread detach releases the exiting thread's language entry, and
// records what that detach saw. The program exports it (see CMakeLists.txt), so the platform finds
// it as a module's DllMain.
#include "LegacyTestEntry.h"

#include <mutex>

#include "n3v/LanguageStore.h"
#include "olddb/LegacyEntryPoints.h"
#include "platform/Abi.h"

namespace legacytest {
namespace {

std::mutex g_recordLock;
ThreadDetachRecord g_lastDetach;

}  // namespace

ThreadDetachRecord lastThreadDetach() {
    std::lock_guard<std::mutex> hold(g_recordLock);
    return g_lastDetach;
}

}  // namespace legacytest

extern "C" DB_EXPORT int DB_API DllMain(void* module, uint32_t reason, void* reserved) {
    if (reason != platform::kThreadDetach) return LibMain(module, reason, reserved);
    legacytest::ThreadDetachRecord record;
    record.before = g_languageStore.GetLanguage();
    const int result = LibMain(module, reason, reserved);
    record.after = g_languageStore.GetLanguage();
    std::lock_guard<std::mutex> hold(legacytest::g_recordLock);
    record.count = legacytest::g_lastDetach.count + 1;
    legacytest::g_lastDetach = record;
    return result;
}
