// ModuleFiles.h - how a library name becomes a file here: ".dll" read as ".so", and a file part
// matched without regard to case when the exact file is absent, as Windows finds its files.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// The name with a trailing ".dll" (in any case) replaced by ".so"; other names unchanged.
std::string mapLibraryName(std::string_view name);

// An existing file for `path`: the path itself, or else the entry of its folder whose name
// equals its file part without regard to (ASCII) case, the first in byte order when several do.
// Empty when there is none.
std::string findFileIgnoringCase(const std::string& path);

// The folder part of a path ("." for a bare name, "/" for a file in the root).
std::string folderOf(const std::string& path);

// The path made absolute against the working folder; an absolute path unchanged.
std::string absolutePath(const std::string& path);

// The program's own file; empty when the system does not say.
std::string programPath();

}  // namespace platform::detail
