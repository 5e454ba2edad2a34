// TempFile.cpp - temporary files over mkstemp in the temporary folder.
#include "platform/TempFile.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

constexpr const char* kDefaultTemporaryFolder = "/tmp";
constexpr const char* kUniqueSuffix = "XXXXXX";  // mkstemp's placeholder for the unique part

}  // namespace

std::string temporaryFolder() {
    const char* named = getenv("TMPDIR");
    // An empty TMPDIR counts as unset. Trailing slashes are then dropped, but a lone "/" stays.
    std::string folder = named != nullptr && *named != '\0' ? named : kDefaultTemporaryFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string createTemporaryFile(const char* prefix) {
    if (prefix == nullptr) prefix = "";
    // A slash would place the file outside the temporary folder. An empty path tells the caller of
    // failure.
    if (std::strchr(prefix, '/') != nullptr) return {};
    std::string folder = temporaryFolder();
    std::string path = folder + (folder == "/" ? "" : "/") + prefix + kUniqueSuffix;
    // mkstemp writes the unique part over the placeholder inside path, so path then names the real
    // file, which stays on disk after the close.
    int file = mkstemp(path.data());
    if (file < 0) return {};
    close(file);
    return path;
}

bool removeTemporaryFile(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    return unlink(path) == 0;
}

}  // namespace platform
