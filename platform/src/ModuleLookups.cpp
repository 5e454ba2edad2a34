// ModuleLookups.cpp - binding a module's symbol and naming its file: the same on every system,
// over what the system's loader answers about its modules (LoadedModules.h).
#include <mutex>

#include "LoadedModules.h"
#include "LoaderRecords.h"
#include "platform/Module.h"

namespace platform {

using namespace detail;

void* bindSymbol(ModuleHandle module, const char* name) {
    if (module == nullptr || name == nullptr) {
        setLoadError(module == nullptr ? "no module given" : "no symbol name given");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(loaderLock());
    if (!isLoadedModule(module)) {
        setLoadError("not the handle of a loaded module");
        return nullptr;
    }
    std::string error;
    void* address = ownSymbol(module, name, error);
    if (address == nullptr) setLoadError(error);
    return address;
}

std::string moduleFileName(ModuleHandle module) {
    std::lock_guard<std::recursive_mutex> hold(loaderLock());
    if (module == nullptr) return loadedModuleFileName(programHandle());
    if (!isLoadedModule(module)) return {};
    return loadedModuleFileName(module);
}

size_t moduleFileName(ModuleHandle module, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    return copyTerminated(moduleFileName(module), buffer, size);
}

}  // namespace platform
