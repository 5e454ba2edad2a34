// ResourceFolder.h - a folder that stands for a component's own: copies of the built message
// libraries named as a case needs, beside a copy of the resource tests' module, which is loaded
// as the component's module. Fresh copies per folder, so no library loaded by another case is
// found again.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Module.h"

namespace n3vtest {

class ResourceFolder {
  public:
    // `messageLibraries`: the folder of the built TRDB_N3V_res_<language> libraries;
    // `testModule`: the resource tests' module.
    ResourceFolder(const std::filesystem::path& folder, const char* messageLibraries,
                   const char* testModule)
        : folder_(folder), messageLibraries_(messageLibraries), testModule_(testModule) {
        std::filesystem::create_directories(folder_);
    }
    ~ResourceFolder() {
        for (platform::ModuleHandle module : modules_) platform::freeLibrary(module);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    // The folder with its trailing separator, as a collection's directory is given.
    std::string directory() const { return folder_.string() + "/"; }

    // The built message library of `language` as "<collection>_res_<as>.so".
    void addLanguage(const std::string& collection, const std::string& language,
                     const std::string& as) const {
        std::filesystem::copy_file(
            std::filesystem::path(messageLibraries_) / ("TRDB_N3V_res_" + language + ".so"),
            folder_ / (collection + "_res_" + as + ".so"));
    }
    void addLanguage(const std::string& collection, const std::string& language) const {
        addLanguage(collection, language, language);
    }

    // A copy of the test module as `file`, loaded (and freed with the folder).
    platform::ModuleHandle loadModule(const std::string& file) {
        std::filesystem::copy_file(testModule_, folder_ / file);
        platform::ModuleHandle module = platform::loadLibrary((folder_ / file).string().c_str());
        EXPECT_NE(module, nullptr) << platform::lastLoadError();
        modules_.push_back(module);
        return module;
    }

  private:
    std::filesystem::path folder_;
    std::string messageLibraries_;
    std::string testModule_;
    std::vector<platform::ModuleHandle> modules_;
};

// The file name of a loaded module; empty once it is unloaded.
inline std::string moduleFile(platform::ModuleHandle module) {
    return std::filesystem::path(platform::moduleFileName(module)).filename().string();
}

}  // namespace n3vtest
