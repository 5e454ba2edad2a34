// DriverState.h - the driver interface's process state: its own module, the lock and count of
// the hosts' DbInitialize calls, the initialisation mode, the message holder and the locale code.
#pragma once

#include <atomic>
#include <cstdint>

#include "MessageResources.h"
#include "platform/Module.h"
#include "platform/Sync.h"

// The driver's module; written by DllMain on process attach, before any export can run.
extern platform::ModuleHandle g_moduleHandle;

// Serialises DbInitialize, DbTerminate, the locale code's replacement and the code-page lookup.
// One of the driver's ordered statics.
extern platform::CriticalSection g_dbLock;

// Under g_dbLock: DbInitialize calls with an InitializeInfo not yet matched by DbTerminate.
extern int32_t g_initCount;
// The mode of the latest InitializeInfo; written under g_dbLock, read without it.
extern std::atomic<uint32_t> g_initMode;
// Under g_dbLock: the message holder from the first DbInitialize to the last DbTerminate.
extern MessageResources* g_messageResources;
// Under g_dbLock: the process locale code (a copy from DupWideString, stored by StoreLocaleCode),
// or null.
extern char16_t* g_localeName;
