// SSimpleBuffer.h - a handle to a shared, reference-counted block of bytes, copied before a change
// while it is shared; empty handles share one static instance. A block may stand for a mapped
// file and may delete its file when the last handle lets it go.
#pragma once

#include <cstdint>

#include "morlib/SAnsiString.h"
#include "platform/FileMapping.h"

namespace MorlibKQ500 {

// One block: a heap object, counted by the handles that share it.
struct BufferData {
    // Changed only by the platform's interlocked calls; kStaticBufferCount for the static
    // instance, which is never counted or freed.
    volatile int32_t refCount = 1;
    uint32_t bytesUsed = 0;
    uint32_t bytesAllocated = 0;
    uint8_t* data = nullptr;  // allocated with new[], or a view of a file mapping
    bool mapped = false;      // data is a mapped view
    bool deleteFile = false;  // remove fileName when the block is released
    SAnsiString fileName;
    platform::FileHandle fileHandle = platform::kNoFile;
    platform::MappingHandle mappingHandle = platform::kNoMapping;
};

inline constexpr int32_t kStaticBufferCount = -1;

// The static empty instance: {count -1, no bytes used, 1 byte allocated, no data, no file}. It has
// no data area, so nothing is ever copied from it.
BufferData* g_emptyBufferData();

class SSimpleBuffer {
  public:
    // `append` and `reserve` without room beyond what is asked for.
    static constexpr uint32_t kNoGrowth = 0xFFFFFFFF;

    // On the static empty instance.
    SSimpleBuffer() noexcept;
    // Shares the other handle's block.
    SSimpleBuffer(const SSimpleBuffer& other) noexcept;
    SSimpleBuffer& operator=(const SSimpleBuffer& other) noexcept;
    ~SSimpleBuffer();

    // Lets go of the block held and shares `block`, counting it unless it is the static
    // instance. A null block changes nothing (an assertion report); nor does the block held.
    void attach(BufferData* block) noexcept;
    // Lets go of the block held (the last handle releases it) and holds none.
    void detach() noexcept;

    // Appends `n` bytes of `bytes`, with `growBy` bytes of room beyond them when a block is made.
    // True when they were appended, or when there was nothing to append. False, and nothing
    // changes (the handle keeps its block and content), without a block, when a size would not
    // fit 32 bits or when a block cannot be allocated.
    bool append(const void* bytes, uint32_t n, uint32_t growBy = kNoGrowth);

    // Makes the block unshared with room for at least `n` bytes, keeping the content: a new block
    // of the larger of `n` and the content (plus `growBy`) unless the block is unshared and that
    // is below its size. False, and nothing changes, as for append.
    bool reserve(uint32_t n, uint32_t growBy = kNoGrowth);

    // Stores `n` as the bytes used. Refused (an assertion report) without a block of its own, on
    // the static instance and above the size of the data area.
    void setBytesUsed(uint32_t n);

    BufferData* getBufferData() const { return buffer_; }
    // The content; null without a block and for the static instance.
    const uint8_t* getData() const { return buffer_ != nullptr ? buffer_->data : nullptr; }
    uint32_t getBytesUsed() const { return buffer_ != nullptr ? buffer_->bytesUsed : 0; }
    uint32_t getBytesAllocated() const { return buffer_ != nullptr ? buffer_->bytesAllocated : 0; }

  private:
    // A new unshared block with an `n`-byte data area, or null when either cannot be had.
    static BufferData* allocate(uint32_t n);
    // Drops one count of `block`; the last releases its data area or view and its file.
    static void release(BufferData* block) noexcept;

    BufferData* buffer_;
};

}  // namespace MorlibKQ500
