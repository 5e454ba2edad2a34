// ModuleFiles.cpp - library names to files: the ".dll" suffix, the case-insensitive match of a
// file part in its folder, and absolute paths, over the standard file-system library.
#include "ModuleFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::detail {
namespace {

namespace fs = std::filesystem;

// Turns a requested library name into a path that can be opened. The suffix is mapped first, then
// the name is made absolute or joined to a folder, and the result is looked up on disk, exactly
// first and then without regard to ASCII case. File-system errors are taken as error codes and end
// in an empty or unchanged path.
constexpr std::string_view kWindowsSuffix = ".dll";
constexpr std::string_view kLibrarySuffix = ".so";

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

std::string_view filePart(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string mapLibraryName(std::string_view name) {
    // "Foo.DLL" becomes "Foo.so": the stem keeps its case, which findFileIgnoringCase can still
    // match.
    if (name.size() < kWindowsSuffix.size() ||
        !equalIgnoringCase(name.substr(name.size() - kWindowsSuffix.size()), kWindowsSuffix))
        return std::string(name);
    std::string mapped(name.substr(0, name.size() - kWindowsSuffix.size()));
    mapped += kLibrarySuffix;
    return mapped;
}

std::string findFileIgnoringCase(const std::string& path) {
    std::error_code error;
    if (path.empty()) return {};
    if (fs::exists(path, error)) return path;
    std::string_view wanted = filePart(path);
    // A path ending in a slash has no file part to match.
    if (wanted.empty()) return {};
    std::string folder = folderOf(path);
    std::string best;
    // Directory order is unspecified, so the whole folder is scanned for the smallest name: of
    // "foo.so" and "Foo.so", "Foo.so" wins. A folder that cannot be opened gives no match.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (equalIgnoringCase(name, wanted) && (best.empty() || name < best))
            best = std::move(name);
    }
    if (best.empty()) return {};
    return folder == "/" ? folder + best : folder + "/" + best;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string absolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    std::error_code error;
    fs::path current = fs::current_path(error);
    if (error) return path;
    // From /a/b, "../c.so" becomes "/a/c.so" by text alone, without following symbolic links.
    return (current / path).lexically_normal().string();
}

std::string programPath() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

}  // namespace platform::detail
