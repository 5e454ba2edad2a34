// File.h - files opened by handle: a scratch file that exists only while it is open, and the
// seek, read, write and resize calls on an open file, with 64-bit positions.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// An open file. kNoFile is the handle of none; every call refuses it, and any handle the platform
// did not give out or has closed.
using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Where a seek counts from.
enum class SeekFrom { Start, End };

// Opens `path` for reading and writing by this handle alone, created anew (an existing file is
// emptied), for data that is dropped with the handle: the file is deleted when it is closed, and
// on this platform its name is removed at once, so nothing outlives the process. kNoFile when it
// cannot be opened (also for a null or empty path).
PLATFORM_API FileHandle openScratchFile(const char* path);

// Closes the handle; false for kNoFile or a failed close.
PLATFORM_API bool closeFile(FileHandle file);

// Moves the file position `offset` bytes from the start or the end and reports the new position
// (may be null); false, with the position unchanged, when the move fails.
PLATFORM_API bool seekFile(FileHandle file, int64_t offset, SeekFrom from, uint64_t* position);

// Reads up to `count` bytes at the file position; `*read` is the bytes read (0 at the end of the
// file). False on a failure, with `*read` the bytes read before it.
PLATFORM_API bool readFile(FileHandle file, void* buffer, uint32_t count, uint32_t* read);

// Writes `count` bytes at the file position; `*written` is the bytes written. False on a failure,
// with `*written` the bytes written before it.
PLATFORM_API bool writeFile(FileHandle file, const void* buffer, uint32_t count, uint32_t* written);

// Makes the file `size` bytes long: cut, or extended with zero bytes that take no room on disk
// where the file system allows it. The file position is unchanged.
PLATFORM_API bool setFileSize(FileHandle file, uint64_t size);

}  // namespace platform
