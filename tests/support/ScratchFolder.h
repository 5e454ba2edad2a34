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

namespace n3vtest {

// $N3V_TEST_WORK/<suite>.<test>, made empty and kept for a look after the test. Run without
// ctest (no N3V_TEST_WORK), it lies in the system's temporary folder and is removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* work = std::getenv("N3V_TEST_WORK");
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        keep_ = work != nullptr && *work != '\0';
        folder_ = keep_ ? std::filesystem::path(work) / name
                        : std::filesystem::temp_directory_path() /
                              ("n3v-" + std::to_string(std::random_device()())) / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!keep_) std::filesystem::remove_all(folder_.parent_path(), ignored);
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
