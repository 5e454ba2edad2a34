// Module.cpp - loading, binding and naming modules over dlopen, dlsym and dladdr, with the
// Windows load semantics: counted loads, DllMain on the first load and the last free, and the
// module's own folder searched first for a bare name.
#include "platform/Module.h"

#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <string>
#include <string_view>

#include "LoadedModules.h"
#include "LoaderRecords.h"
#include "ModuleFiles.h"
#include "ThreadSlotRelease.h"

namespace platform {
namespace {

using namespace detail;

std::string loaderError() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "the dynamic loader gave no reason";
}

// Where to open `file` (already mapped to ".so"): the existing file it names, the file beside
// the calling module, or the bare name for the dynamic loader's own search.
std::string locate(const std::string& file, const void* callerAddress) {
    if (file.find('/') != std::string::npos) {
        std::string found = findFileIgnoringCase(absolutePath(file));
        return found.empty() ? file : found;
    }
    ModuleHandle caller = moduleOfAddress(callerAddress);
    if (caller != nullptr) {
        std::string callerFile = moduleFileName(caller);
        if (!callerFile.empty()) {
            std::string found = findFileIgnoringCase(folderOf(callerFile) + "/" + file);
            if (!found.empty()) return found;
        }
    }
    return file;
}

// Undoes every load of a module that is leaving: its thread slots first, so that no exiting
// thread calls into it once it is gone.
void unload(ModuleHandle module, int loads) {
    releaseThreadSlotsOwnedBy(module);
    for (int i = 0; i < loads; ++i) dlclose(module);
}

}  // namespace

ModuleHandle loadLibraryFrom(const char* name, const void* callerAddress) {
    if (!countLoadLibraryCall(name)) return nullptr;
    std::string target = locate(mapLibraryName(name), callerAddress);

    std::lock_guard<std::recursive_mutex> hold(loaderLock());
    dlerror();
    ModuleHandle module = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        setLoadError(loaderError());
        return nullptr;
    }
    if (!loadCounts().add(module)) return module;

    ModuleEntry entry = entryOf(module);
    if (entry == nullptr || entry(module, kProcessAttach, nullptr)) return module;
    entry(module, kProcessDetach, nullptr);
    unload(module, loadCounts().forget(module));
    setLoadError(target + ": " + std::string(kRefusedAttach));
    return nullptr;
}

bool freeLibrary(ModuleHandle module) {
    if (module == nullptr) return false;
    std::lock_guard<std::recursive_mutex> hold(loaderLock());
    int left = loadCounts().drop(module);
    if (left < 0) return false;
    if (left > 0) {
        dlclose(module);
        return true;
    }
    if (ModuleEntry entry = entryOf(module)) entry(module, kProcessDetach, nullptr);
    unload(module, 1);
    return true;
}

ModuleHandle moduleOfAddress(const void* address) {
    if (address == nullptr) return nullptr;
    Dl_info info;
    void* linkMap = nullptr;
    if (dladdr1(address, &info, &linkMap, RTLD_DL_LINKMAP) == 0 || linkMap == nullptr)
        return nullptr;
    return handleOfLinkMap(linkMap);
}

}  // namespace platform
