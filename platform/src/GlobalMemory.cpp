// GlobalMemory.cpp - movable blocks as one heap allocation each: a header that names itself,
// then the bytes. The platform library is one per process, so every module sees the same blocks.
#include "platform/GlobalMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace platform {
namespace {

constexpr uint32_t kLiveBlockMagic = 0x424D3347;  // "G3MB"
constexpr uint32_t kFreedBlockMagic = 0xDEADB10C;

struct BlockHeader {
    uint32_t magic;
    std::atomic<uint32_t> locks;
    size_t size;
    uint32_t reserved;  // keeps the bytes that follow on a 16-byte boundary
};
static_assert(sizeof(BlockHeader) == 16,
              "the bytes of a block follow its header on a 16-byte boundary");

BlockHeader* headerOf(GlobalHandle block) {
    auto* header = static_cast<BlockHeader*>(block);
    return header != nullptr && header->magic == kLiveBlockMagic ? header : nullptr;
}

unsigned char* bytesOf(BlockHeader* header) {
    return reinterpret_cast<unsigned char*>(header + 1);
}

}  // namespace

GlobalHandle allocateGlobal(uint32_t flags, size_t size) {
    if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    size_t total = sizeof(BlockHeader) + size;
    void* memory = (flags & kGlobalZeroInit) != 0 ? std::calloc(1, total) : std::malloc(total);
    if (memory == nullptr) return nullptr;
    return new (memory) BlockHeader{kLiveBlockMagic, {0}, size, 0};
}

void* lockGlobal(GlobalHandle block) {
    BlockHeader* header = headerOf(block);
    if (header == nullptr || header->size == 0) return nullptr;
    header->locks.fetch_add(1);
    return bytesOf(header);
}

bool unlockGlobal(GlobalHandle block) {
    BlockHeader* header = headerOf(block);
    if (header == nullptr) return false;
    uint32_t locks = header->locks.load();
    while (locks != 0 && !header->locks.compare_exchange_weak(locks, locks - 1)) {
    }
    return locks > 1;
}

uint32_t globalLockCount(GlobalHandle block) {
    BlockHeader* header = headerOf(block);
    return header != nullptr ? header->locks.load() : 0;
}

size_t globalSize(GlobalHandle block) {
    BlockHeader* header = headerOf(block);
    return header != nullptr ? header->size : 0;
}

bool freeGlobal(GlobalHandle block) {
    BlockHeader* header = headerOf(block);
    if (header == nullptr) return false;
    header->magic = kFreedBlockMagic;
    header->~BlockHeader();
    std::free(header);
    return true;
}

}  // namespace platform
