// DriverLoader.cpp - binds the driver's exports from the one list of their names.
#include "host/DriverLoader.h"

#include <algorithm>

namespace host {

namespace {

std::string missingExportsMessage(const std::vector<std::string>& missing) {
    std::string text = "the driver lacks " + std::to_string(missing.size()) + " export" +
                       (missing.size() == 1 ? "" : "s") + ":";
    for (const std::string& name : missing) text += " " + name;
    return text;
}

}  // namespace

DriverLoader::~DriverLoader() { unload(); }

bool DriverLoader::load(const std::string& path, Mode mode, std::string& message) {
    // The previous driver goes first, so a load that fails leaves nothing loaded.
    unload();
    message.clear();
    platform::ModuleHandle module = platform::loadLibrary(path.c_str());
    if (module == nullptr) {
        message = "cannot load " + path + ": " + platform::lastLoadError();
        return false;
    }
    for (size_t i = 0; i < kDriverExports.size(); ++i) {
        std::string name(kDriverExports[i]);
        // Slot i belongs to name i of kDriverExports; entry() depends on this pairing.
        entries_[i] = platform::bindSymbol(module, name.c_str());
        if (entries_[i] == nullptr) missing_.push_back(name);
    }
    if (!missing_.empty()) message = missingExportsMessage(missing_);
    if (mode == Mode::Strict && !missing_.empty()) {
        // module_ is not set yet, so unload() would not free this handle. missing_ is kept so that
        // missing() still names the absent exports after the refusal.
        platform::freeLibrary(module);
        entries_.fill(nullptr);
        return false;
    }
    // In lenient mode this is reached with exports missing too: the answer is true while `message`
    // is not empty.
    module_ = module;
    return true;
}

// Can be called repeatedly, as the handle is cleared after the free. Addresses obtained from
// entry() must not be used afterwards.
void DriverLoader::unload() {
    if (module_ != nullptr) platform::freeLibrary(module_);
    module_ = nullptr;
    entries_.fill(nullptr);
    missing_.clear();
}

void* DriverLoader::entry(std::string_view name) const {
    auto it = std::find(kDriverExports.begin(), kDriverExports.end(), name);
    if (it == kDriverExports.end()) return nullptr;
    return entries_[static_cast<size_t>(it - kDriverExports.begin())];
}

}  // namespace host
