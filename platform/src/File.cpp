// File.cpp - files by handle over the C runtime's descriptors, the same on every system; how a
// scratch file is deleted on close is each system's own (ScratchOpen.h).
#include "platform/File.h"

#include <errno.h>
#include <sys/types.h>
#include <unistd.h>

#include <limits>
#include <mutex>
#include <set>

#include "OpenFiles.h"
#include "ScratchOpen.h"

namespace platform {
namespace detail {
namespace {

// Keeps the set of descriptors given out as file handles, and seeks, reads, writes and resizes
// through them. rememberFile enters a descriptor, also for openFileForReading in the mapping code,
// and closeFile takes it out. The other file calls look the handle up first and answer false for
// one not in the set. One mutex guards the set and is released before the system call on the file.
struct OpenDescriptors {
    std::mutex lock;
    std::set<int> descriptors;
};

OpenDescriptors& openDescriptors() {
    static OpenDescriptors* open = new OpenDescriptors;  // never destroyed: used until the very end
    return *open;
}

}  // namespace

FileHandle rememberFile(int descriptor) {
    OpenDescriptors& open = openDescriptors();
    std::lock_guard<std::mutex> hold(open.lock);
    open.descriptors.insert(descriptor);
    return descriptor;
}

bool isOpenFile(FileHandle file) {
    // The range is tested before the cast, which could otherwise turn 4294967299 into 3 and match
    // another file's descriptor.
    if (file < 0 || file > std::numeric_limits<int>::max()) return false;
    OpenDescriptors& open = openDescriptors();
    std::lock_guard<std::mutex> hold(open.lock);
    return open.descriptors.count(static_cast<int>(file)) != 0;
}

uint32_t openFileCount() {
    OpenDescriptors& open = openDescriptors();
    std::lock_guard<std::mutex> hold(open.lock);
    return static_cast<uint32_t>(open.descriptors.size());
}

}  // namespace detail

namespace {

// A 32-bit off_t would cut positions beyond 2 GiB in seekFile and setFileSize, so such a build
// stops here.
static_assert(sizeof(off_t) == sizeof(int64_t), "files are opened with 64-bit positions");

int descriptor(FileHandle file) {
    return static_cast<int>(file);
}

bool valid(FileHandle file) {
    return detail::isOpenFile(file);
}

}  // namespace

FileHandle openScratchFile(const char* path) {
    if (path == nullptr || *path == '\0') return kNoFile;
    int file = detail::openScratchDescriptor(path);
    if (file < 0) return kNoFile;
    return detail::rememberFile(file);
}

bool closeFile(FileHandle file) {
    {
        detail::OpenDescriptors& open = detail::openDescriptors();
        std::lock_guard<std::mutex> hold(open.lock);
        // Finding and erasing are one step under the lock, so of two calls closing the same handle
        // only one goes on to close.
        if (file < 0 || open.descriptors.erase(descriptor(file)) == 0) return false;
    }
    // The entry is already gone, because once closed the number can be given to a new file, whose
    // entry a later erase would remove. A failing close answers false, yet the handle stays
    // forgotten.
    return close(descriptor(file)) == 0;
}

bool seekFile(FileHandle file, int64_t offset, SeekFrom from, uint64_t* position) {
    if (!valid(file)) return false;
    const off_t moved =
        lseek(descriptor(file), offset, from == SeekFrom::End ? SEEK_END : SEEK_SET);
    // On failure the caller's position is left unwritten.
    if (moved < 0) return false;
    if (position != nullptr) *position = static_cast<uint64_t>(moved);
    return true;
}

bool readFile(FileHandle file, void* buffer, uint32_t count, uint32_t* read) {
    if (read != nullptr) *read = 0;
    if (!valid(file) || (buffer == nullptr && count != 0)) return false;
    uint32_t total = 0;
    char* bytes = static_cast<char*>(buffer);
    // One read may bring less than asked, so it repeats until count or the end of the file. With
    // 30 bytes left and count 100, the answer is true with 30 in read.
    while (total < count) {
        const ssize_t got = ::read(descriptor(file), bytes + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (read != nullptr) *read = total;
            return false;
        }
        if (got == 0) break;
        total += static_cast<uint32_t>(got);
    }
    if (read != nullptr) *read = total;
    return true;
}

bool writeFile(FileHandle file, const void* buffer, uint32_t count, uint32_t* written) {
    if (written != nullptr) *written = 0;
    if (!valid(file) || (buffer == nullptr && count != 0)) return false;
    uint32_t total = 0;
    const char* bytes = static_cast<const char*>(buffer);
    while (total < count) {
        const ssize_t put = ::write(descriptor(file), bytes + total, count - total);
        if (put < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since total would not advance and the loop might never end;
        // written still tells how much went out.
        if (put <= 0) {
            if (written != nullptr) *written = total;
            return false;
        }
        total += static_cast<uint32_t>(put);
    }
    if (written != nullptr) *written = total;
    return true;
}

bool setFileSize(FileHandle file, uint64_t size) {
    // A size above the largest off_t would turn negative in the cast below.
    if (!valid(file) || size > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    return ftruncate(descriptor(file), static_cast<off_t>(size)) == 0;
}

}  // namespace platform
