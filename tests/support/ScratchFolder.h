// ScratchFolder.h - what the tests of every area stand on: a folder of the test's own under the
// work folder (emptied when the test starts), and environment variables set for one test only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "EnvironmentVariables.h"
#include "PlatformPath.h"

namespace n3vtest {

// The folder of the running test program's work ($N3V_TEST_WORK, which ctest sets), as the
// platform spells it; empty when it is not set.
inline std::filesystem::path workFolder() {
    const char* work = std::getenv("N3V_TEST_WORK");
    return work != nullptr && *work != '\0' ? platformPath(work) : std::filesystem::path();
}

// Removes `folder` and all in it, files a test made read-only too (Windows deletes no read-only
// file); what cannot be removed is reported in `error`.
inline void removeFolder(const std::filesystem::path& folder, std::error_code& error) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (fs::recursive_directory_iterator entry(folder, ignored), end; !ignored && entry != end;
         entry.increment(ignored)) {
        if (!entry->is_symlink(ignored))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, error);
}

// $N3V_TEST_WORK/<suite>.<test>, made empty and kept for a look after the test. Run without
// ctest (no N3V_TEST_WORK), it lies in the system's temporary folder and is removed at the end.
// Its path is spelled as the platform spells paths.
class ScratchFolder {
  public:
    ScratchFolder() {
        const std::filesystem::path work = workFolder();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        keep_ = !work.empty();
        folder_ = keep_ ? work / name
                        : platformPath(std::filesystem::temp_directory_path()) /
                              ("n3v-" + std::to_string(std::random_device()())) / name;
        std::error_code error;
        removeFolder(folder_, error);
        if (error) throw std::filesystem::filesystem_error("cannot empty", folder_, error);
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!keep_) removeFolder(folder_.parent_path(), ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }

    // Writes `text` as the whole of the file `name` in the folder (folders on the way are made)
    // and answers its full path.
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path file = folder_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file.string();
    }

  private:
    bool keep_ = false;
    std::filesystem::path folder_;
};

// Sets (or, with a null value, removes) an environment variable until the end of the scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setVariable(name, value);
        else
            removeVariable(name);
    }
    ~ScopedVariable() {
        if (old_)
            setVariable(name_.c_str(), old_->c_str());
        else
            removeVariable(name_.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace n3vtest
