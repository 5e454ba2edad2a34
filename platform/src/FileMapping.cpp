// FileMapping.cpp - file mappings over POSIX: a file handle is a descriptor, a mapping a record
// with a descriptor of its own and the file's size, a view an mmap of the whole file. The
// platform keeps every view's size, since unmapping is asked with the address alone.
#include "platform/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <new>
#include <set>

#include "OpenFiles.h"

namespace platform {
namespace {

struct Mapping {
    int descriptor;
    size_t size;
};

// What this file has given out and not yet taken back; the files are kept with every other.
struct OpenHandles {
    std::mutex lock;
    std::set<Mapping*> mappings;
    std::map<const void*, size_t> views;  // address -> size
};

OpenHandles& openHandles() {
    static OpenHandles* handles = new OpenHandles;  // never destroyed: used until the very end
    return *handles;
}

Mapping* asMapping(MappingHandle mapping) {
    return reinterpret_cast<Mapping*>(mapping);
}

}  // namespace

FileHandle openFileForReading(const char* path) {
    if (path == nullptr) return kNoFile;
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return kNoFile;
    return detail::rememberFile(descriptor);
}

MappingHandle createFileMapping(FileHandle file) {
    OpenHandles& handles = openHandles();
    std::lock_guard<std::mutex> hold(handles.lock);
    if (!detail::isOpenFile(file)) return kNoMapping;
    struct stat status;
    if (fstat(static_cast<int>(file), &status) != 0 || status.st_size <= 0 ||
        static_cast<uint64_t>(status.st_size) > SIZE_MAX)
        return kNoMapping;
    int descriptor = fcntl(static_cast<int>(file), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) return kNoMapping;
    auto* mapping = new (std::nothrow) Mapping{descriptor, static_cast<size_t>(status.st_size)};
    if (mapping == nullptr) {
        close(descriptor);
        return kNoMapping;
    }
    handles.mappings.insert(mapping);
    return reinterpret_cast<MappingHandle>(mapping);
}

void* mapView(MappingHandle mapping, size_t* size) {
    OpenHandles& handles = openHandles();
    std::lock_guard<std::mutex> hold(handles.lock);
    Mapping* record = asMapping(mapping);
    if (handles.mappings.count(record) == 0) return nullptr;
    void* view = mmap(nullptr, record->size, PROT_READ, MAP_PRIVATE, record->descriptor, 0);
    if (view == MAP_FAILED) return nullptr;
    handles.views[view] = record->size;
    if (size != nullptr) *size = record->size;
    return view;
}

bool unmapView(const void* view) {
    OpenHandles& handles = openHandles();
    std::lock_guard<std::mutex> hold(handles.lock);
    auto found = handles.views.find(view);
    if (found == handles.views.end()) return false;
    munmap(const_cast<void*>(found->first), found->second);
    handles.views.erase(found);
    return true;
}

bool closeFileMapping(MappingHandle mapping) {
    OpenHandles& handles = openHandles();
    std::lock_guard<std::mutex> hold(handles.lock);
    Mapping* record = asMapping(mapping);
    if (handles.mappings.erase(record) == 0) return false;
    close(record->descriptor);
    delete record;
    return true;
}

namespace test {

OpenFileMappingCounts openFileMappingCounts() {
    OpenHandles& handles = openHandles();
    std::lock_guard<std::mutex> hold(handles.lock);
    return {detail::openFileCount(), static_cast<uint32_t>(handles.mappings.size()),
            static_cast<uint32_t>(handles.views.size())};
}

}  // namespace test
}  // namespace platform
