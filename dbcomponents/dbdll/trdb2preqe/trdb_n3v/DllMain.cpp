// DllMain.cpp - the driver's entry routine, which the loader calls on process attach, thread
// detach and process detach.
#include "DriverState.h"
#include "olddb/ExportGuard.h"
#include "olddb/LegacyEntryPoints.h"
#include "platform/Abi.h"

extern "C" DB_EXPORT int DB_API DllMain(void* module, uint32_t reason, void* reserved) {
    return GuardExport(0, [&] {
        if (reason == platform::kProcessAttach) g_moduleHandle = module;
        return LibMain(module, reason, reserved);
    });
}
