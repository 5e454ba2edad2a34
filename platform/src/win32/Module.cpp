// Module.cpp - loading, binding and naming modules over the system's loader. Windows gives the
// load semantics itself: counted loads, DllMain on the first load and the last free, a refused
// attach failing the load. This adds what the callers expect beyond it: a bare name looked for
// beside the calling module first, neighbours of a module loaded by path found beside it, and
// only handles that loadLibrary gave accepted by freeLibrary.
#include "platform/Module.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <string_view>

#include "../LoadedModules.h"
#include "../LoaderRecords.h"
#include "../ThreadSlotRelease.h"
#include "SystemText.h"

namespace platform {
namespace {

using namespace detail;

bool hasFolder(std::wstring_view name) {
    return name.find_first_of(L"/\\") != std::wstring_view::npos;
}

bool isFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring fullPath(const std::wstring& path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

// Where to load `name` from: a path made absolute, the file beside the calling module, or the
// bare name for the system's own search.
std::wstring locate(const std::wstring& name, const void* callerAddress) {
    if (hasFolder(name)) return fullPath(name);
    ModuleHandle caller = moduleOfAddress(callerAddress);
    if (caller == nullptr) return name;
    std::wstring callerFile = widenSystemText(moduleFileName(caller));
    size_t cut = callerFile.find_last_of(L"/\\");
    if (cut == std::wstring::npos) return name;
    std::wstring beside = callerFile.substr(0, cut + 1) + name;
    return isFile(beside) ? beside : name;
}

}  // namespace

ModuleHandle loadLibraryFrom(const char* name, const void* callerAddress) {
    if (!countLoadLibraryCall(name)) return nullptr;
    std::wstring target = locate(widenSystemText(name), callerAddress);
    // A module loaded by path finds the modules it imports in its own folder first.
    DWORD flags = hasFolder(target) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;

    std::lock_guard<std::recursive_mutex> hold(loaderLock());
    HMODULE module = LoadLibraryExW(target.c_str(), nullptr, flags);
    if (module == nullptr) {
        const DWORD error = GetLastError();
        // A refused attach is named as every backend names it; other faults in the system's words.
        setLoadError(narrowSystemText(target) + ": " +
                     (error == ERROR_DLL_INIT_FAILED ? std::string(kRefusedAttach)
                                                     : systemErrorText(error)));
        return nullptr;
    }
    loadCounts().add(module);
    return module;
}

bool freeLibrary(ModuleHandle module) {
    if (module == nullptr) return false;
    std::lock_guard<std::recursive_mutex> hold(loaderLock());
    int left = loadCounts().drop(module);
    if (left < 0) return false;
    FreeLibrary(static_cast<HMODULE>(module));
    if (left == 0) releaseThreadSlotsOwnedBy(module);
    return true;
}

ModuleHandle moduleOfAddress(const void* address) {
    if (address == nullptr) return nullptr;
    HMODULE holder = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCWSTR>(address), &holder))
        return nullptr;
    return holder;
}

}  // namespace platform
