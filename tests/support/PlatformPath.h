// PlatformPath.h - a path as the platform spells it: absolute, with the system's own separators,
// so that it compares equal to the paths the platform answers (a module's file name, a folder it
// found) on every system.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace n3vtest {

inline std::filesystem::path platformPath(const std::filesystem::path& path) {
    return std::filesystem::absolute(path).make_preferred();
}

// True when the platform's answer `answered` names the file `file`: spelled alike here; on
// Windows without regard to ASCII case, as its file names are compared there (its loader names a
// module as it was asked for, not as the file on disk is spelled).
inline bool sameFile(const std::filesystem::path& answered, const std::filesystem::path& file) {
#if defined(_WIN32)
    const std::string a = answered.string(), b = file.string();
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
#else
    return answered == file;
#endif
}

}  // namespace n3vtest
