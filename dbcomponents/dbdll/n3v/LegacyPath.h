// LegacyPath.h - a path taken apart into drive, directory, file name and extension, in the
// buffer sizes the system's path functions use.
#pragma once

#include <cstddef>

struct PathParts {
    static constexpr size_t kDriveSize = 3;  // "C:" and the terminator
    static constexpr size_t kPartSize = 256;
    char drive[kDriveSize];
    char directory[kPartSize];  // ends in a separator when not empty
    char name[kPartSize];
    char extension[kPartSize];  // with its '.', empty when there is none
};

// Splits `path` (either separator; a null path is empty). A drive is a letter and ':' at the
// start; the directory runs to the last separator, inclusive; the extension starts at the last
// '.' of the rest. Each part is cut to its buffer; a directory that does not end in '/' or '\'
// gets a '\'.
void SplitPath(const char* path, PathParts& parts);
