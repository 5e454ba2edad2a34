// LibMain.cpp - the legacy driver's part of the driver's entry routine: on process attach it
// refuses the load without both client libraries, else creates the client initialisation lock
// and the language slot; thread and process detach release what a thread or the process holds.
#include "LibMain.h"

#include <new>

#include "ClientContext.h"
#include "ClientLoaders.h"
#include "LanguageStore.h"
#include "olddb/LegacyEntryPoints.h"
#include "platform/Abi.h"

platform::ModuleHandle g_legacyInstance = nullptr;

namespace {

bool attachProcess(platform::ModuleHandle module) {
    g_legacyInstance = module;
    // The common-services library is asked first; without either library nothing can connect.
    if (!g_halCSDll.IsLoaded() || !g_halCTDll.IsLoaded()) return false;
    if (g_clientInitLock == nullptr) {
        g_clientInitLock = new (std::nothrow) platform::CriticalSection;
        if (g_clientInitLock == nullptr) return false;
    }
    g_languageStore.AllocSlot();
    return true;
}

void detachProcess() {
    delete g_clientInitLock;
    g_clientInitLock = nullptr;
    g_languageStore.FreeSlot();
}

}  // namespace

int LibMain(void* module, uint32_t reason, void* reserved) {
    (void)reserved;
    switch (reason) {
        case platform::kProcessAttach:
            return attachProcess(module) ? 1 : 0;
        case platform::kProcessDetach:
            detachProcess();
            return 1;
        case platform::kThreadDetach:
            g_languageStore.FreeThreadValue();
            return 1;
        default:
            return 1;
    }
}
