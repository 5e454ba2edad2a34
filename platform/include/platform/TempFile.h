// TempFile.h - temporary files: the folder they go in, a new uniquely named empty file whose name
// begins with a given prefix, and its removal.
#pragma once

#include <string>

#include "platform/Abi.h"

namespace platform {

// The temporary folder: $TMPDIR when it is set and not empty, else /tmp; no trailing '/'.
PLATFORM_API std::string temporaryFolder();

// Creates a new empty file in the temporary folder, readable and writable by its owner only,
// whose name is `prefix` followed by characters that make it unique, and answers its full path.
// A null prefix is the empty one. Answers the empty text when no file could be made, and for a
// prefix that holds a '/' (the file stays in the temporary folder).
PLATFORM_API std::string createTemporaryFile(const char* prefix);

// Removes a file; false when there was none to remove (also for a null or empty path).
PLATFORM_API bool removeTemporaryFile(const char* path);

}  // namespace platform
