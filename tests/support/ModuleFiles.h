// ModuleFiles.h - the file names and folders the build gives its modules and programs, for the
// system it builds for: "libhalct" is libhalct.so in the library folder here, libhalct.dll beside
// the programs on Windows. Tests name every built file through these, so that one test serves
// both builds; the names the system's own code passes to the loader (libhalct.dll) stay as the
// code spells them.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "PlatformPath.h"

namespace n3vtest {

// The file name of a shared library or loadable module named `stem` ("N4VSTde").
inline std::string libraryFile(const std::string& stem) {
    return stem + N3V_LIBRARY_SUFFIX;
}

// The file name of a program named `stem` ("probe").
inline std::string programFile(const std::string& stem) {
    return stem + N3V_PROGRAM_SUFFIX;
}

// The built shared library `stem`, in the folder the build puts its shared libraries.
inline std::filesystem::path builtLibrary(const std::string& stem) {
    return platformPath(N3V_LIBRARY_DIR) / libraryFile(stem);
}

// A built file the build names by its full path (a target's file), as the platform spells it.
inline std::filesystem::path builtFile(const char* path) {
    return platformPath(path);
}

// Copies the built program `built` into `folder` as the program `stem` with what it needs beside
// it to start there (on Windows the DLLs it imports from its own folder, copied: Wine refuses to
// delete a link to a file that another process has loaded, so a linked folder could not be
// emptied while other tests run); answers the copy's path.
inline std::filesystem::path copyProgram(const std::filesystem::path& built,
                                         const std::filesystem::path& folder,
                                         const std::string& stem) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const fs::path copy = platformPath(folder / programFile(stem));
    fs::copy_file(built, copy, fs::copy_options::overwrite_existing);
    const std::string runtime = N3V_PROGRAM_RUNTIME;
    for (size_t start = 0; start < runtime.size();) {
        size_t end = runtime.find(',', start);
        if (end == std::string::npos) end = runtime.size();
        const std::string file = runtime.substr(start, end - start);
        start = end + 1;
        const fs::path beside = copy.parent_path() / file;
        if (!fs::exists(beside)) fs::copy_file(built.parent_path() / file, beside);
    }
    return copy;
}

}  // namespace n3vtest
