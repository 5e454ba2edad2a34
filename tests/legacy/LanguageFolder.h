// LanguageFolder.h - a folder that stands for the driver's own: a copy of a module carrying the
// driver's own strings, loaded as the owner of the language libraries that a case puts beside it.
// Each folder holds fresh copies, so that no library loaded by another case is found again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Module.h"
#include "platform/Resources.h"

namespace legacytest {

// The built language libraries, by file name, and the module with the driver's own resources.
inline std::filesystem::path builtLanguageLibrary(const char* file) {
    return std::filesystem::path(LANGUAGE_LIBRARY_DIR) / file;
}
inline const char* const kBuiltOwner = LEGACY_RESOURCE_OWNER;

// The string id of "Logon Error", translated in every language library.
inline constexpr uint32_t kLogonErrorId = 1418;

class LanguageFolder {
  public:
    // Makes `folder` and loads a copy of the owner module in it.
    explicit LanguageFolder(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(kBuiltOwner, path("libtrdb_n3v.so"));
        owner_ = platform::loadLibrary(path("libtrdb_n3v.so").c_str());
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
    void add(const char* builtLanguageFile) const {
        add(builtLanguageLibrary(builtLanguageFile), builtLanguageFile);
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
