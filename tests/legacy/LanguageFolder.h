// LanguageFolder.h - a folder that stands for the driver's own: a copy of a module carrying the
// driver's own strings, loaded as the owner of the language libraries that a case puts beside it.
// Each folder holds fresh copies, so that no library loaded by another case is found again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ModuleFiles.h"
#include "platform/Module.h"
#include "platform/Resources.h"

namespace legacytest {

// The built language libraries, by name ("N4VSTde"), and the module with the driver's own
// resources, which a folder holds under the driver's file name.
inline std::filesystem::path builtLanguageLibrary(const std::string& stem) {
    return n3vtest::builtFile(LANGUAGE_LIBRARY_DIR) / n3vtest::libraryFile(stem);
}
inline const std::filesystem::path kBuiltOwner = n3vtest::builtFile(LEGACY_RESOURCE_OWNER);
inline const std::string kOwnerFile = n3vtest::builtFile(N3V_DRIVER).filename().string();

// The string id of "Logon Error", translated in every language library.
inline constexpr uint32_t kLogonErrorId = 1418;

class LanguageFolder {
  public:
    // Makes `folder` and loads a copy of the owner module in it.
    explicit LanguageFolder(const std::filesystem::path& folder)
        : folder_(n3vtest::platformPath(folder)) {
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(kBuiltOwner, path(kOwnerFile));
        owner_ = platform::loadLibrary(path(kOwnerFile).c_str());
        EXPECT_NE(owner_, nullptr) << platform::lastLoadError();
    }
    // The owner's one load is still there: nothing else may have freed it.
    ~LanguageFolder() {
        EXPECT_TRUE(platform::freeLibrary(owner_)) << "the owner module was freed";
    }
    LanguageFolder(const LanguageFolder&) = delete;
    LanguageFolder& operator=(const LanguageFolder&) = delete;

    platform::ModuleHandle owner() const { return owner_; }
    std::string path(const std::string& file) const { return (folder_ / file).string(); }

    // Copies a built language library (or any file) into the folder as `as`.
    void add(const std::filesystem::path& built, const std::string& as) const {
        std::filesystem::create_directories(std::filesystem::path(path(as)).parent_path());
        std::filesystem::copy_file(built, path(as));
    }
    // Copies the built language library `stem` ("N4VSTde") into the folder under its own name.
    void add(const std::string& stem) const {
        add(builtLanguageLibrary(stem), n3vtest::libraryFile(stem));
    }

  private:
    std::filesystem::path folder_;
    platform::ModuleHandle owner_ = nullptr;
};

// String `id` of a module as UTF-16; empty when it is missing.
inline std::u16string stringOf(platform::ModuleHandle module, uint32_t id) {
    char16_t buffer[512];
    size_t count = platform::loadString(module, id, buffer, 512);
    return std::u16string(buffer, count);
}

}  // namespace legacytest
