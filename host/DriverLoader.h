// DriverLoader.h - loads the driver library the way the report engine does (through the
// platform's loader, so its entry routine runs) and binds each of its exports by name.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/DriverExports.h"
#include "platform/Module.h"

namespace host {

class DriverLoader {
public:
    // Lenient binds what exists and reports the rest; Strict refuses a driver with a missing
    // export.
    enum class Mode { Lenient, Strict };

    DriverLoader() = default;
    DriverLoader(const DriverLoader&) = delete;
    DriverLoader& operator=(const DriverLoader&) = delete;
    ~DriverLoader();

    // Loads the driver at `path` and binds its exports. Answers false when the library does not
    // load, or in strict mode when an export is missing (the library is then freed again).
    // `message` tells why, naming every missing export in one text; it is empty when all bound.
    bool load(const std::string& path, Mode mode, std::string& message);

    // Frees the driver (its entry routine sees process detach on the last free).
    void unload();

    bool loaded() const { return module_ != nullptr; }
    platform::ModuleHandle module() const { return module_; }

    // The bound address of an export, or null when it is missing or unknown.
    void* entry(std::string_view name) const;

    // The export as a function pointer of the caller's type.
    template <typename Fn>
    Fn entryAs(std::string_view name) const {
        return reinterpret_cast<Fn>(entry(name));
    }

    const std::vector<std::string>& missing() const { return missing_; }

private:
    platform::ModuleHandle module_ = nullptr;
    std::array<void*, kDriverExports.size()> entries_{};
    std::vector<std::string> missing_;
};

}  // namespace host
