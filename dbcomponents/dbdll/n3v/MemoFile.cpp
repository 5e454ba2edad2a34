// MemoFile.cpp - long values in a scratch file of their own: appended at its end, read back with
// one seek and one read. Offsets are u32, as the long-value references that carry them.
#include "MemoFile.h"

#include <cstring>
#include <string>

#include "LegacyText.h"
#include "platform/TempFile.h"

namespace {

constexpr const char* kMemoPrefix = "memo";
// FindBitmapHeader looks at no more than this many bytes.
constexpr uint32_t kBitmapSearchBytes = 500;
constexpr char kBitmapSignature[] = "BM";
constexpr int16_t kNotFound = -1;
// The first offset past what a u32 offset can name: a value must end at or before it.
constexpr uint64_t kOffsetLimit = uint64_t{1} << 32;

// directory + "/" + name on the C heap; null when memory runs out.
char* joinPath(const char* directory, const char* name) {
    const size_t directoryLength = std::strlen(directory);
    const size_t nameLength = std::strlen(name);
    char* path = static_cast<char*>(std::malloc(directoryLength + nameLength + 2));
    if (path == nullptr) return nullptr;
    std::memcpy(path, directory, directoryLength);
    path[directoryLength] = '/';
    std::memcpy(path + directoryLength + 1, name, nameLength + 1);
    return path;
}

}  // namespace

MemoFile::MemoFile(const char* name, const char* directory) {
    if (name == nullptr || directory == nullptr) {
        const std::string made = platform::createTemporaryFile(kMemoPrefix);
        if (!made.empty()) path_.reset(StrDup(made.c_str()));
    } else {
        path_.reset(joinPath(directory, name));
    }
    if (path_ != nullptr) file_ = platform::openScratchFile(path_.get());
}

MemoFile::~MemoFile() {
    if (file_ != platform::kNoFile) platform::closeFile(file_);
    // Normally gone already: the name is removed as the file is opened.
    platform::removeTemporaryFile(path_.get());
}

bool MemoFile::Append(const void* buffer, uint32_t count, uint32_t* written, uint32_t* offset) {
    *offset = initialOffset_;
    *written = 0;
    if (file_ == platform::kNoFile) return false;
    uint64_t end = 0;
    if (count == 0 || !platform::seekFile(file_, 0, platform::SeekFrom::End, &end)) return false;
    // The value's offset must fit the u32 that carries it, and so must each of its bytes: past
    // that, offsets would wrap onto other values.
    if (end + count > kOffsetLimit) return false;
    // A write that stops part of the way is reported by the bytes it wrote.
    uint32_t put = 0;
    platform::writeFile(file_, buffer, count, &put);
    if (put == 0) return false;
    *written = put;
    *offset = static_cast<uint32_t>(end);
    return true;
}

bool MemoFile::ReadAt(void* buffer, uint32_t count, uint32_t offset, uint32_t* read) {
    *read = 0;
    if (file_ == platform::kNoFile) return false;
    if (!platform::seekFile(file_, offset, platform::SeekFrom::Start, nullptr)) return false;
    uint32_t got = 0;
    if (!platform::readFile(file_, buffer, count, &got)) return false;
    *read = got;
    return true;
}

bool MemoFile::FindBitmapHeader(uint32_t count, uint32_t offset, int16_t* position) {
    const uint32_t searched = count < kBitmapSearchBytes ? count : kBitmapSearchBytes;
    *position = kNotFound;
    if (file_ == platform::kNoFile) return false;
    char bytes[kBitmapSearchBytes];
    uint32_t read = 0;
    if (!platform::seekFile(file_, offset, platform::SeekFrom::Start, nullptr) ||
        !platform::readFile(file_, bytes, searched, &read) || read < searched)
        return false;
    for (uint32_t i = 0; i + 1 < searched; ++i) {
        if (bytes[i] == kBitmapSignature[0] && bytes[i + 1] == kBitmapSignature[1])
            *position = static_cast<int16_t>(i);
    }
    return *position >= 0;
}
