// FileMapping.cpp - file mappings over the system's own: a file handle is a C runtime descriptor
// (opened binary, not inherited), a mapping the system's section handle with the file's size, a
// view the system's view of the whole file. The platform keeps every view's size, since
// unmapping is asked with the address alone.
#include "platform/FileMapping.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <map>
#include <mutex>

#include "../OpenFiles.h"
#include "SystemText.h"

namespace platform {
namespace {

// What this file has given out and not yet taken back; the files are kept with every other.
struct GivenOut {
    std::mutex lock;
    std::map<MappingHandle, size_t> sections;  // section handle -> file size
    std::map<const void*, size_t> views;       // address -> size
};

GivenOut& givenOut() {
    static GivenOut* handles = new GivenOut;  // never destroyed: used until the very end
    return *handles;
}

}  // namespace

FileHandle openFileForReading(const char* path) {
    if (path == nullptr) return kNoFile;
    int descriptor =
        _wopen(detail::widenSystemText(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0) return kNoFile;
    return detail::rememberFile(descriptor);
}

MappingHandle createFileMapping(FileHandle file) {
    GivenOut& given = givenOut();
    std::lock_guard<std::mutex> hold(given.lock);
    if (!detail::isOpenFile(file)) return kNoMapping;
    int64_t size = _filelengthi64(static_cast<int>(file));
    if (size <= 0 || static_cast<uint64_t>(size) > SIZE_MAX) return kNoMapping;
    // The section keeps the file open for itself: it outlives the descriptor.
    auto osFile = reinterpret_cast<HANDLE>(_get_osfhandle(static_cast<int>(file)));
    HANDLE section = CreateFileMappingW(osFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (section == nullptr) return kNoMapping;
    auto mapping = reinterpret_cast<MappingHandle>(section);
    given.sections[mapping] = static_cast<size_t>(size);
    return mapping;
}

void* mapView(MappingHandle mapping, size_t* size) {
    GivenOut& given = givenOut();
    std::lock_guard<std::mutex> hold(given.lock);
    auto section = given.sections.find(mapping);
    if (section == given.sections.end()) return nullptr;
    void* view = MapViewOfFile(reinterpret_cast<HANDLE>(mapping), FILE_MAP_READ, 0, 0, 0);
    if (view == nullptr) return nullptr;
    given.views[view] = section->second;
    if (size != nullptr) *size = section->second;
    return view;
}

bool unmapView(const void* view) {
    GivenOut& given = givenOut();
    std::lock_guard<std::mutex> hold(given.lock);
    if (given.views.erase(view) == 0) return false;
    UnmapViewOfFile(view);
    return true;
}

bool closeFileMapping(MappingHandle mapping) {
    GivenOut& given = givenOut();
    std::lock_guard<std::mutex> hold(given.lock);
    if (given.sections.erase(mapping) == 0) return false;
    CloseHandle(reinterpret_cast<HANDLE>(mapping));
    return true;
}

test::OpenFileMappingCounts test::openFileMappingCounts() {
    GivenOut& given = givenOut();
    std::lock_guard<std::mutex> hold(given.lock);
    return {detail::openFileCount(), static_cast<uint32_t>(given.sections.size()),
            static_cast<uint32_t>(given.views.size())};
}

}  // namespace platform
