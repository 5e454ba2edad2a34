// PlatformPath.h - a path as the platform spells it: absolute, with the system's own separators,
// so that it compares equal to the paths the platform answers (a module's file name, a folder it
// found) on every system.
#pragma once

#include <filesystem>

namespace n3vtest {

inline std::filesystem::path platformPath(const std::filesystem::path& path) {
    return std::filesystem::absolute(path).make_preferred();
}

}  // namespace n3vtest
