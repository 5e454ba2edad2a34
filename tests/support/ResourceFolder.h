// ResourceFolder.h - a folder that stands for a component's own: copies of the built message
// libraries named as a case needs, beside a copy of the resource tests' module, which is loaded
// as the component's module. Fresh copies per folder, so no library loaded by another case is
// found again.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModuleFiles.h"
#include "platform/Module.h"

namespace n3vtest {

class ResourceFolder {
  public:
    // `messageLibraries`: the folder of the built TRDB_N3V_res_<language> libraries;
    // `testModule`: the resource tests' module.
    ResourceFolder(const std::filesystem::path& folder, const char* messageLibraries,
                   const char* testModule)
        : folder_(platformPath(folder)),
          messageLibraries_(builtFile(messageLibraries)),
          testModule_(builtFile(testModule)) {
        std::filesystem::create_directories(folder_);
    }
    ~ResourceFolder() {
        for (platform::ModuleHandle module : modules_) platform::freeLibrary(module);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    // The folder with its trailing separator, as a collection's directory is given.
    std::string directory() const {
        return folder_.string() + static_cast<char>(std::filesystem::path::preferred_separator);
    }

    // The built message library of `language` as the library "<collection>_res_<as>".
    void addLanguage(const std::string& collection, const std::string& language,
                     const std::string& as) const {
        std::filesystem::copy_file(messageLibraries_ / libraryFile("TRDB_N3V_res_" + language),
                                   folder_ / libraryFile(collection + "_res_" + as));
    }
    void addLanguage(const std::string& collection, const std::string& language) const {
        addLanguage(collection, language, language);
    }

    // A copy of the test module as the library `stem` ("owner"), loaded (and freed with the
    // folder).
    platform::ModuleHandle loadModule(const std::string& stem) {
        const std::string file = libraryFile(stem);
        std::filesystem::copy_file(testModule_, folder_ / file);
        platform::ModuleHandle module = platform::loadLibrary((folder_ / file).string().c_str());
        EXPECT_NE(module, nullptr) << platform::lastLoadError();
        modules_.push_back(module);
        return module;
    }

  private:
    std::filesystem::path folder_;
    std::filesystem::path messageLibraries_;
    std::filesystem::path testModule_;
    std::vector<platform::ModuleHandle> modules_;
};

// The file name of a loaded module; empty once it is unloaded.
inline std::string moduleFile(platform::ModuleHandle module) {
    return std::filesystem::path(platform::moduleFileName(module)).filename().string();
}

}  // namespace n3vtest
