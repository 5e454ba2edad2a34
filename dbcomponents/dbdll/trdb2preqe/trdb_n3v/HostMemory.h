// HostMemory.h - the one allocator of everything the host releases through a Db* release
// function, so that any release function can free what any export allocated.
#pragma once

#include <cstddef>
#include <cstdint>

// A block of `size` bytes (uninitialised) on the general heap, or null when none is left.
void* hostAlloc(size_t size);
// Frees a block of hostAlloc (or of the host's own malloc); null is ignored.
void hostFree(void* block);

// A copy of a NUL-terminated UTF-16 text, terminator included, that the host frees; null for a
// null text or when the allocation fails.
char16_t* DupWideString(const char16_t* text);
// The same for a narrow text.
char* DupString(const char* text);

namespace hostmemory::test {

// Lets the next `successes` allocations succeed and fails every one after them, until
// allowAllAllocations; for the out-of-memory paths of the exports.
void failAllocationsAfter(uint32_t successes);
void allowAllAllocations();

// Blocks allocated by hostAlloc less the non-null blocks freed by hostFree, since the process
// started; a host's own blocks freed here count down too.
int64_t blocksOutstanding();

}  // namespace hostmemory::test
