// FileMapping.h - a file's bytes as read-only memory: open the file, make a mapping of it, map a
// view of the whole file, and undo each step with its own call, as the system's file mappings do.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Abi.h"
#include "platform/File.h"

namespace platform {

// A mapping of an open file (platform/File.h) is an opaque handle with its own "none".
using MappingHandle = intptr_t;
inline constexpr MappingHandle kNoMapping = 0;

// Opens an existing file for reading; kNoFile when it cannot be opened (or for a null path).
PLATFORM_API FileHandle openFileForReading(const char* path);

// A read-only mapping of the whole file, which stays usable after the file is closed; kNoMapping
// for an unknown file handle and for an empty file (there is nothing to map).
PLATFORM_API MappingHandle createFileMapping(FileHandle file);

// A view of the whole mapped file, its size in bytes into `size` (may be null); null when the
// mapping is unknown or the view cannot be made. The view stays until it is unmapped, whatever
// becomes of the mapping and the file.
PLATFORM_API void* mapView(MappingHandle mapping, size_t* size);

// Each answers false, and does nothing, for what it did not give out or what is already undone;
// the file is closed with closeFile (platform/File.h).
PLATFORM_API bool unmapView(const void* view);
PLATFORM_API bool closeFileMapping(MappingHandle mapping);

}  // namespace platform

namespace platform::test {

// What of the above is open now in the process, so that a test can see its handles go.
struct OpenFileMappingCounts {
    uint32_t files;  // every file handle open, scratch files (platform/File.h) too
    uint32_t mappings;
    uint32_t views;
};
PLATFORM_API OpenFileMappingCounts openFileMappingCounts();

}  // namespace platform::test
