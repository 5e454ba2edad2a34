// LanguageLibrary.cpp - language library files beside the driver's own file. The folder is taken
// from the module's path as this platform gives it, byte for byte, so that a folder with
// characters outside the ANSI code page is still the same folder.
#include "LanguageLibrary.h"

#include <string>

#include "LanguageCode.h"
#include "QuietErrorMode.h"

uint16_t g_resDllRefCount = 0;

namespace {

using ResDllVersionEntry = uint32_t DB_API (*)();

constexpr const char* kVersionEntry = "GetResDllVersion";
constexpr const char* kLibraryExtension = ".dll";
// The language of the second try: its first two characters.
constexpr size_t kShortLanguageLength = 2;

}  // namespace

std::string FolderOfModulePath(const std::string& path) {
    size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

platform::ModuleHandle LoadCheckedResDll(const char* path) {
    platform::ModuleHandle module = nullptr;
    {
        QuietErrorMode quiet;
        module = platform::loadLibrary(path);
    }
    if (module == nullptr) return nullptr;
    auto version =
        reinterpret_cast<ResDllVersionEntry>(platform::bindSymbol(module, kVersionEntry));
    if (version != nullptr && version() == kResDllVersion) return module;
    platform::freeLibrary(module);
    return nullptr;
}

platform::ModuleHandle LoadResDllForLanguage(platform::ModuleHandle owner, const char* baseName,
                                             platform::ModuleHandle* slot, bool counted,
                                             const char* language) {
    platform::ModuleHandle unkept = nullptr;
    if (slot == nullptr) slot = &unkept;
    if (*slot != nullptr) {
        if (counted) ++g_resDllRefCount;
        return *slot;
    }
    g_resDllRefCount = 0;
    if (!IsFileNameLanguage(language)) return owner;
    const std::string folder = FolderOfModulePath(platform::moduleFileName(owner));
    if (folder.empty()) return owner;

    const std::string base = baseName != nullptr ? baseName : "";
    auto loadNamed = [&](const std::string& name) {
        *slot = LoadCheckedResDll((folder + base + name + kLibraryExtension).c_str());
        return *slot != nullptr;
    };
    const std::string full(language);
    const std::string shortened = full.substr(0, kShortLanguageLength);
    if (!loadNamed(full) && (shortened == full || !loadNamed(shortened))) return owner;
    if (counted) ++g_resDllRefCount;
    return *slot;
}

bool ReleaseResDll(platform::ModuleHandle* slot, bool counted) {
    if (slot == nullptr || *slot == nullptr) return true;
    if (counted && g_resDllRefCount > 0)
        --g_resDllRefCount;
    else
        g_resDllRefCount = 0;
    if (g_resDllRefCount > 0) return false;
    platform::freeLibrary(*slot);
    *slot = nullptr;
    return true;
}
