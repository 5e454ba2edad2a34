// Module.cpp - loading, binding and naming modules over dlopen, dlsym and dladdr, with the
// Windows load semantics: counted loads, DllMain on the first load and the last free, and the
// module's own folder searched first for a bare name.
#include "platform/Module.h"
#include "platform/ModuleTestHooks.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>

#include "LoadedModules.h"
#include "ModuleFiles.h"
#include "ThreadSlotRelease.h"

namespace platform {
namespace {

using namespace detail;

// Plain bytes, so that the text survives any thread-exit code that still fails a load.
constexpr size_t kLoadErrorSize = 1024;
thread_local char t_loadError[kLoadErrorSize];

constinit std::atomic<uint32_t> g_errorMode{0};
constinit std::atomic<uint32_t> g_loadLibraryCalls{0};

// Copies `text` into `out` (room for `size` bytes), cut to fit and terminated; answers the bytes
// written without the terminator.
size_t copyTerminated(std::string_view text, char* out, size_t size) {
    size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return length;
}

void setLoadError(std::string_view reason) {
    copyTerminated(reason, t_loadError, kLoadErrorSize);
}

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

// Not inlined: the return address must be the caller's, which tells whose folder to search.
__attribute__((noinline)) ModuleHandle loadLibrary(const char* name) {
    const void* callerAddress = __builtin_return_address(0);
    g_loadLibraryCalls.fetch_add(1);
    if (name == nullptr || name[0] == '\0') {
        setLoadError("no module name given");
        return nullptr;
    }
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
    setLoadError(target + ": the module refused process attach");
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

ModuleHandle moduleOfAddress(const void* address) {
    if (address == nullptr) return nullptr;
    Dl_info info;
    void* linkMap = nullptr;
    if (dladdr1(address, &info, &linkMap, RTLD_DL_LINKMAP) == 0 || linkMap == nullptr)
        return nullptr;
    return handleOfLinkMap(linkMap);
}

std::string moduleFileName(ModuleHandle module) {
    if (module == nullptr) return programPath();
    std::lock_guard<std::recursive_mutex> hold(loaderLock());
    if (!isLoadedModule(module)) return {};
    return loadedModuleFileName(module);
}

size_t moduleFileName(ModuleHandle module, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    return copyTerminated(moduleFileName(module), buffer, size);
}

std::string lastLoadError() {
    return t_loadError;
}

uint32_t setErrorMode(uint32_t mode) {
    return g_errorMode.exchange(mode);
}

uint32_t test::loadLibraryCalls() {
    return g_loadLibraryCalls.load();
}

}  // namespace platform
