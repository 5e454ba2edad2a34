// LoadedModules.h - the loader's own state, shared by the module and thread-slot services: the
// loader lock, the count of loads that loadLibrary gave each module (LoadCounts.cpp), and what
// the system's loader knows of every module in the process (one backend per system).
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/Abi.h"
#include "platform/Module.h"

namespace platform::detail {

// Held around every entry-routine call, load and free, as the one loader lock of the process:
// a module is never unloaded while another thread runs its entry routine.
std::recursive_mutex& loaderLock();

// The dynamic loader's handle of the program itself.
ModuleHandle programHandle();

// True when `module` is the handle of a module now in the process. Compares handles only, so any
// value is safe to ask about. Call with the loader lock held.
bool isLoadedModule(ModuleHandle module);

// The handle of the module whose link-map entry this is (the dynamic loader's backend only).
ModuleHandle handleOfLinkMap(const void* linkMap);

// The module's full file name; empty for an unknown module.
std::string loadedModuleFileName(ModuleHandle module);

// The address of `name` when `module` itself defines and exports it (not one of the libraries
// it links), else null with the reason in `error`. `module` must be a loaded module.
void* ownSymbol(ModuleHandle module, const char* name, std::string& error);

// The module's exported DllMain, or null when it has none.
ModuleEntry entryOf(ModuleHandle module);

// The loads that loadLibrary gave each module and freeLibrary has not taken back. Guarded by
// the loader lock.
class LoadCounts {
  public:
    // Counts one load; true when it is the module's first.
    bool add(ModuleHandle module);
    // Takes back one load; answers the loads left, or -1 when the module has none.
    int drop(ModuleHandle module);
    // Forgets the module; answers the loads it had.
    int forget(ModuleHandle module);
    bool contains(ModuleHandle module) const { return loads_.count(module) != 0; }

  private:
    std::unordered_map<ModuleHandle, int> loads_;
};
LoadCounts& loadCounts();

}  // namespace platform::detail
