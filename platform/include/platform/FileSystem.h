// FileSystem.h - the file-system calls of the support library: whether a path can be reached,
// the current directory, whether a path is a directory, removing a directory or a file. Each
// answers 0 on success, else the C runtime's error number (errno) of the failure.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Abi.h"

namespace platform {

// Whether something exists at `path` (nothing about what may be done with it).
PLATFORM_API int checkPathExists(const char* path);

// The current directory into `buffer` of `size` bytes, terminated; ERANGE when it does not fit.
PLATFORM_API int currentDirectory(char* buffer, size_t size);

// Whether `path` is a directory, into `directory`.
PLATFORM_API int readIsDirectory(const char* path, bool& directory);

// Removes an empty directory; a file.
PLATFORM_API int removeDirectory(const char* path);
PLATFORM_API int removeFile(const char* path);

// The C runtime's text for an error number.
PLATFORM_API std::string errorNumberText(int errorNumber);

}  // namespace platform

namespace platform::test {

// While not 0, every call above that takes a path fails with this error number, as if a folder
// on the way denied its search (a test running as root is refused nothing by permissions).
PLATFORM_API void setPathFault(int errorNumber);

}  // namespace platform::test
