// OpenFiles.h - the descriptors the platform has handed out as file handles and not yet closed,
// shared by every call that takes a FileHandle, so that none acts on a descriptor it never gave.
#pragma once

#include <cstdint>

#include "platform/File.h"

namespace platform::detail {

// Hands out an open descriptor as a file handle.
FileHandle rememberFile(int descriptor);
// True while `file` is a handle handed out and not yet closed.
bool isOpenFile(FileHandle file);
// How many are open now.
uint32_t openFileCount();

}  // namespace platform::detail
