// SSimpleBuffer.cpp - byte-buffer blocks: the static empty instance, allocation with its test
// switch, atomic sharing, copy before a change, and the release of a block's memory or view and
// of the file it was asked to delete.
#include "morlib/SSimpleBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "FaultCountdown.h"
#include "morlib/Assert.h"
#include "morlib/BufferAllocationFault.h"
#include "morlib/SFileSys.h"
#include "morlib/Trace.h"
#include "platform/Sync.h"

namespace MorlibKQ500 {
namespace {

constexpr uint32_t kStaticBytesAllocated = 1;
constexpr uint64_t kMaxBlockBytes = 0xFFFFFFFF;

constinit internal::FaultCountdown g_bufferFaults;

bool isStatic(const BufferData* block) {
    return block->refCount == kStaticBufferCount;
}

// `a` + `b` into `sum`, or false (an assertion report) when it does not fit 32 bits.
bool addSizes(uint32_t a, uint32_t b, uint32_t& sum) {
    uint64_t total = uint64_t{a} + b;
    bool fits = total <= kMaxBlockBytes;
    MORLIB_ASSERT_TEXT(fits, "size overflow");
    if (fits) sum = static_cast<uint32_t>(total);
    return fits;
}

// `n` plus the growth asked for.
bool sizeWithGrowth(uint32_t n, uint32_t growBy, uint32_t& size) {
    return addSizes(n, growBy == SSimpleBuffer::kNoGrowth ? 0 : growBy, size);
}

// The view of a mapped block goes back to the system, then its mapping and its file.
void unmapBlock(BufferData* block) {
    MORLIB_ASSERT_TEXT(block->mapped, "IsMapped()");
    if (!block->mapped) return;
    platform::unmapView(block->data);
    platform::closeFileMapping(block->mappingHandle);
    platform::closeFile(block->fileHandle);
    block->data = nullptr;
    block->mappingHandle = platform::kNoMapping;
    block->fileHandle = platform::kNoFile;
    block->mapped = false;
}

// Removes the file a block was asked to delete; a file that cannot be removed stays, traced.
void deleteBackingFile(const SAnsiString& fileName) noexcept {
    try {
        SFileSys::remove(fileName);
    } catch (const SFileSysException& failure) {
        if (IsTraceEnabled(kTraceGeneral, __FILE_NAME__))
            TraceFormat("SSimpleBuffer could not delete file %1. Reason is: %2.\n", fileName,
                        failure.getFullMessage());
    } catch (...) {
        // Out of memory while removing it: the file stays.
    }
}

}  // namespace

BufferData* g_emptyBufferData() {
    static BufferData instance = [] {
        BufferData empty;
        empty.refCount = kStaticBufferCount;
        empty.bytesAllocated = kStaticBytesAllocated;
        return empty;
    }();
    return &instance;
}

namespace testhooks {
void FailBufferAllocationsAfter(int allowed) {
    g_bufferFaults.failAfter(allowed);
}
}  // namespace testhooks

SSimpleBuffer::SSimpleBuffer() noexcept : buffer_(g_emptyBufferData()) {}

SSimpleBuffer::SSimpleBuffer(const SSimpleBuffer& other) noexcept : buffer_(nullptr) {
    if (other.buffer_ != nullptr) attach(other.buffer_);
}

SSimpleBuffer& SSimpleBuffer::operator=(const SSimpleBuffer& other) noexcept {
    if (other.buffer_ == nullptr)
        detach();
    else
        attach(other.buffer_);
    return *this;
}

SSimpleBuffer::~SSimpleBuffer() {
    detach();
}

void SSimpleBuffer::attach(BufferData* block) noexcept {
    MORLIB_ASSERT_TEXT(block != nullptr, "buffer_ != 0");
    if (block == nullptr || block == buffer_) return;
    detach();
    buffer_ = block;
    if (!isStatic(block)) platform::interlockedIncrement(&block->refCount);
}

void SSimpleBuffer::detach() noexcept {
    release(buffer_);
    buffer_ = nullptr;
}

BufferData* SSimpleBuffer::allocate(uint32_t n) {
    if (g_bufferFaults.refuseNext()) return nullptr;
    auto* block = new (std::nothrow) BufferData;
    if (block == nullptr) return nullptr;
    block->data = new (std::nothrow) uint8_t[n];
    if (block->data == nullptr) {
        delete block;
        return nullptr;
    }
    block->bytesAllocated = n;
    return block;
}

void SSimpleBuffer::release(BufferData* block) noexcept {
    if (block == nullptr || isStatic(block)) return;
    if (platform::interlockedDecrement(&block->refCount) != 0) return;
    if (block->mapped)
        unmapBlock(block);
    else
        delete[] block->data;
    if (block->deleteFile) deleteBackingFile(block->fileName);
    delete block;
}

bool SSimpleBuffer::append(const void* bytes, uint32_t n, uint32_t growBy) {
    if (bytes == nullptr || n == 0) return true;
    MORLIB_ASSERT_TEXT(buffer_ != nullptr, "buffer");
    if (buffer_ == nullptr) return false;
    if (isStatic(buffer_)) {
        uint32_t size = 0;
        if (!sizeWithGrowth(n, growBy, size)) return false;
        BufferData* fresh = allocate(size);
        MORLIB_ASSERT_TEXT(fresh != nullptr, "buffer");
        if (fresh == nullptr) return false;
        std::memcpy(fresh->data, bytes, n);
        fresh->bytesUsed = n;
        buffer_ = fresh;  // the static instance is not counted
        return true;
    }
    const uint32_t used = buffer_->bytesUsed;
    uint32_t total = 0;
    if (!addSizes(used, n, total)) return false;
    if (!reserve(total, growBy)) return false;
    std::memcpy(buffer_->data + used, bytes, n);
    buffer_->bytesUsed = total;
    return true;
}

bool SSimpleBuffer::reserve(uint32_t n, uint32_t growBy) {
    MORLIB_ASSERT_TEXT(buffer_ != nullptr, "buffer");
    if (buffer_ == nullptr) return false;
    BufferData* old = buffer_;
    const uint32_t want = std::max(n, old->bytesUsed);
    if (want < old->bytesAllocated && old->refCount < 2) return true;
    uint32_t size = 0;
    if (!sizeWithGrowth(want, growBy, size)) return false;
    BufferData* fresh = allocate(size);
    MORLIB_ASSERT_TEXT(fresh != nullptr, "p");
    if (fresh == nullptr) return false;
    // The static instance has no data area: there is nothing to copy from it.
    if (old->bytesUsed != 0) std::memcpy(fresh->data, old->data, old->bytesUsed);
    fresh->bytesUsed = old->bytesUsed;
    buffer_ = fresh;
    release(old);
    return true;
}

void SSimpleBuffer::setBytesUsed(uint32_t n) {
    bool ownBlock = buffer_ != nullptr && !isStatic(buffer_);
    MORLIB_ASSERT_TEXT(ownBlock, "buffer");
    if (!ownBlock) return;
    // A count beyond the data area would make the next copy read past it.
    bool fits = n <= buffer_->bytesAllocated;
    MORLIB_ASSERT_TEXT(fits, "bytesUsed <= buffer->bytesAllocated");
    if (fits) buffer_->bytesUsed = n;
}

}  // namespace MorlibKQ500
