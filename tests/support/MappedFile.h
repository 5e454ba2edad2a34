// MappedFile.h - a file of the test's own mapped whole through the platform, step by step, so
// that a test holds every handle it must see undone.
#pragma once

#include <cstddef>
#include <string>

#include "platform/FileMapping.h"

namespace n3vtest {

struct MappedFile {
    platform::FileHandle file = platform::kNoFile;
    platform::MappingHandle mapping = platform::kNoMapping;
    void* view = nullptr;
    size_t size = 0;
};

// Opens, maps and views the file at `path`; false at the first step that fails.
inline bool mapWholeFile(const std::string& path, MappedFile& out) {
    out.file = platform::openFileForReading(path.c_str());
    if (out.file == platform::kNoFile) return false;
    out.mapping = platform::createFileMapping(out.file);
    if (out.mapping == platform::kNoMapping) return false;
    out.view = platform::mapView(out.mapping, &out.size);
    return out.view != nullptr;
}

}  // namespace n3vtest
