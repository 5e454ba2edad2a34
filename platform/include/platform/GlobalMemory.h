// GlobalMemory.h - movable global memory blocks, the form in which long binary values cross
// between modules: allocated here, locked for their bytes, sized and freed by any module.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Abi.h"

namespace platform {

// Allocation flags, with the numbers Windows gives them. Every block here is movable (its handle
// is not its address), so a fixed block is locked like any other; sharing has no effect.
inline constexpr uint32_t kGlobalFixed = 0x0000;
inline constexpr uint32_t kGlobalMovable = 0x0002;
inline constexpr uint32_t kGlobalZeroInit = 0x0040;
inline constexpr uint32_t kGlobalShare = 0x2000;

// A block's handle: the address of a header in front of its bytes, which names itself with a
// magic word. A null handle, or one whose header lacks the word, is refused: the functions answer
// null, 0 or false. Freeing clears the word, so a freed handle is refused while its memory is not
// reused; a pointer to memory that cannot be read is a fault no check can catch.
using GlobalHandle = void*;

// A new unlocked block of `size` bytes, zeroed with kGlobalZeroInit; null when memory runs out.
// A block of 0 bytes is valid but has no bytes to lock.
PLATFORM_API GlobalHandle allocateGlobal(uint32_t flags, size_t size);

// Adds a lock and answers the address of the block's bytes; null for a refused handle or a block
// of 0 bytes (no lock is added then). The address stays the same for the block's life.
PLATFORM_API void* lockGlobal(GlobalHandle block);

// Drops a lock. Answers true while the block is still locked; false when this was its last lock,
// when it was not locked, or for a refused handle.
PLATFORM_API bool unlockGlobal(GlobalHandle block);

// The locks a block holds (0 for a refused handle).
PLATFORM_API uint32_t globalLockCount(GlobalHandle block);

// The block's size in bytes, as allocated; 0 for a refused handle.
PLATFORM_API size_t globalSize(GlobalHandle block);

// Frees a block, locked or not; the handle is refused from then on. False for a refused handle.
PLATFORM_API bool freeGlobal(GlobalHandle block);

}  // namespace platform
