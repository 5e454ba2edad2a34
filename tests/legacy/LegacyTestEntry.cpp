// LegacyTestEntry.cpp - the test program's entry routine, standing for the driver's: on thread
// detach it releases the exiting thread's language entry, as the driver's detach does. The
// program exports it (see CMakeLists.txt), so the platform finds it as a module's DllMain.
#include "LegacyTestEntry.h"

#include <mutex>

#include "n3v/LanguageStore.h"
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
    (void)module;
    (void)reserved;
    if (reason != platform::kThreadDetach) return 1;
    legacytest::ThreadDetachRecord record;
    record.before = g_languageStore.GetLanguage();
    g_languageStore.FreeThreadValue();
    record.after = g_languageStore.GetLanguage();
    std::lock_guard<std::mutex> hold(legacytest::g_recordLock);
    record.count = legacytest::g_lastDetach.count + 1;
    legacytest::g_lastDetach = record;
    return 1;
}
