// LegacyHeap.h - the general heap of the legacy driver for the blocks it hands across the
// entry-point table, with a switch by which tests make the next allocations fail.
#pragma once

#include <cstddef>
#include <cstdint>

// A block of `bytes` bytes on the C heap, or null when memory runs out (or a test made it fail).
void* HeapAllocate(size_t bytes);
// Frees a block of HeapAllocate; null is ignored.
void HeapRelease(void* block);

// For tests: the next `count` calls of HeapAllocate answer null (0 ends it at once).
void FailNextHeapAllocations(uint32_t count);
