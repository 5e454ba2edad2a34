// LoadedModules.cpp - the questions asked of the dynamic loader about modules. On this loader a
// module's handle is its link-map entry: the program's entry heads the list of every module in
// the process, which is how an unknown handle is told from a real one without touching what it
// points at.
#include "LoadedModules.h"

#include <dlfcn.h>
#include <link.h>

#include "ModuleFiles.h"

namespace platform::detail {
namespace {

const link_map* linkMapOf(ModuleHandle module) {
    link_map* entry = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &entry) != 0) return nullptr;
    return entry;
}

}  // namespace

ModuleHandle programHandle() {
    static ModuleHandle program = dlopen(nullptr, RTLD_LAZY);
    return program;
}

bool isLoadedModule(ModuleHandle module) {
    if (module == nullptr) return false;
    if (module == programHandle() || loadCounts().contains(module)) return true;
    for (const link_map* entry = linkMapOf(programHandle()); entry != nullptr;
         entry = entry->l_next) {
        if (handleOfLinkMap(entry) == module) return true;
    }
    return false;
}

ModuleHandle handleOfLinkMap(const void* linkMap) {
    return const_cast<void*>(linkMap);
}

std::string loadedModuleFileName(ModuleHandle module) {
    const link_map* entry = linkMapOf(module);
    if (entry == nullptr) return {};
    // The program's own entry has no name.
    if (entry->l_name == nullptr || entry->l_name[0] == '\0') return programPath();
    return absolutePath(entry->l_name);
}

namespace {

// The handle moduleOfAddress gives for a library the program linked is its link-map entry, which
// the dynamic loader never opened: dlsym cannot search it. Opening the module again without
// loading anything gives a handle it can; the extra reference is dropped after the lookup.
class SearchableHandle {
  public:
    explicit SearchableHandle(ModuleHandle module) : handle_(module) {
        if (module == programHandle()) return;
        std::string file = loadedModuleFileName(module);
        handle_ = file.empty() ? nullptr : dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        reopened_ = handle_ != nullptr;
    }
    ~SearchableHandle() {
        if (reopened_) dlclose(handle_);
    }
    SearchableHandle(const SearchableHandle&) = delete;
    SearchableHandle& operator=(const SearchableHandle&) = delete;
    ModuleHandle get() const { return handle_; }

  private:
    ModuleHandle handle_;
    bool reopened_ = false;
};

}  // namespace

void* ownSymbol(ModuleHandle module, const char* name, std::string& error) {
    SearchableHandle searchable(module);
    if (searchable.get() == nullptr) {
        error = std::string(name) + ": the module cannot be searched for symbols";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(searchable.get(), name);
    if (address == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : std::string(name) + ": symbol has a null address";
        return nullptr;
    }
    // dlsym also searches the libraries the module links; a module's exports are its own.
    Dl_info info;
    void* definer = nullptr;
    if (dladdr1(address, &info, &definer, RTLD_DL_LINKMAP) == 0 || definer != linkMapOf(module)) {
        error = std::string("undefined symbol: ") + name + " (the module does not define it)";
        return nullptr;
    }
    return address;
}

ModuleEntry entryOf(ModuleHandle module) {
    std::string ignored;
    return reinterpret_cast<ModuleEntry>(ownSymbol(module, "DllMain", ignored));
}

}  // namespace platform::detail
