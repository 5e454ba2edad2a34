// LoadedModules.cpp - the questions asked of the system's loader about modules. A module's handle
// is its base address, which the loader's own list tells from any other value, so an unknown
// handle is never read.
#include "../LoadedModules.h"

#include <windows.h>

#include "SystemText.h"

namespace platform::detail {

ModuleHandle programHandle() {
    return GetModuleHandleW(nullptr);
}

bool isLoadedModule(ModuleHandle module) {
    if (module == nullptr) return false;
    if (module == programHandle() || loadCounts().contains(module)) return true;
    // The module that holds the address, if any: a handle is one when it is that module's base.
    HMODULE holder = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(module), &holder) &&
           holder == module;
}

std::string loadedModuleFileName(ModuleHandle module) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), name.data(),
                                          static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return narrowSystemText(name);
        }
        name.resize(name.size() * 2);
    }
}

void* ownSymbol(ModuleHandle module, const char* name, std::string& error) {
    // A module's export table lists only what it exports itself.
    FARPROC address = GetProcAddress(static_cast<HMODULE>(module), name);
    if (address == nullptr) {
        error = std::string(name) + ": " + systemErrorText(GetLastError());
        return nullptr;
    }
    return reinterpret_cast<void*>(address);
}

ModuleEntry entryOf(ModuleHandle module) {
    std::string ignored;
    return reinterpret_cast<ModuleEntry>(ownSymbol(module, "DllMain", ignored));
}

}  // namespace platform::detail
