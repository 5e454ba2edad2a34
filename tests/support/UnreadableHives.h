// UnreadableHives.h - paths that a hive variable may name and that hold no readable hive: a
// folder, a FIFO (where the platform has them), a file its reader may not open, and a sparse
// file of 3 GiB. The platform reads each as an empty hive, without blocking or aborting.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace n3vtest {

struct UnreadableHive {
    std::string kind;
    std::string path;
};

// Makes each kind below `folder`. The file that may not be opened is left out where this process
// may open it all the same (run by the superuser).
inline std::vector<UnreadableHive> makeUnreadableHives(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<UnreadableHive> hives;
    const fs::path directory = folder / "directory.reg";
    fs::create_directories(directory);
    hives.push_back({"a folder", directory.string()});

#ifndef _WIN32
    const fs::path fifo = folder / "fifo.reg";
    if (mkfifo(fifo.c_str(), 0600) == 0) hives.push_back({"a FIFO", fifo.string()});
#endif

    const fs::path locked = folder / "locked.reg";
    std::ofstream(locked) << "[Settings]\n\"Mode\"=\"locked\"\n";
    fs::permissions(locked, fs::perms::none);
    if (!std::ifstream(locked)) hives.push_back({"a file that may not be read", locked.string()});

    const fs::path large = folder / "large.reg";
    std::ofstream(large) << "[Settings]\n\"Mode\"=\"large\"\n";
    std::error_code error;
    fs::resize_file(large, std::uintmax_t{3} << 30, error);
    if (!error) hives.push_back({"a sparse file of 3 GiB", large.string()});
    return hives;
}

}  // namespace n3vtest
