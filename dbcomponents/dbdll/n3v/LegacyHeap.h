// LegacyHeap.h - the general heap of the legacy driver for the blocks it hands across the
// entry-point table, and its global memory blocks, with a switch by which tests make the next
// allocations fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/GlobalMemory.h"

// A block of `bytes` bytes on the C heap, or null when memory runs out (or a test made it fail).
void* HeapAllocate(size_t bytes);
// Frees a block of HeapAllocate; null is ignored.
void HeapRelease(void* block);

// A new movable global memory block of `bytes` bytes with the flags given (the platform's), or
// null when memory runs out (or a test made it fail: these count among the allocations above).
platform::GlobalHandle GlobalAllocate(uint32_t flags, size_t bytes);

// A copy of the first `length` bytes of `text` and a terminator on this heap (HeapRelease frees
// it); null when memory runs out.
char* HeapCopyText(const char* text, size_t length);
// A copy of the whole text; null for a null text or when memory runs out.
char* HeapCopyText(const char* text);

// A new record, value-initialised, on this heap; null when memory runs out. Only records without
// a destructor of their own are made so: HeapRelease frees them.
template <typename Record>
Record* HeapNew() {
    static_assert(std::is_trivially_destructible_v<Record>);
    void* block = HeapAllocate(sizeof(Record));
    return block != nullptr ? new (block) Record() : nullptr;
}

// An array of `count` value-initialised records (at least one); null when memory runs out or
// the size does not fit.
template <typename Record>
Record* HeapNewArray(size_t count) {
    static_assert(std::is_trivially_destructible_v<Record>);
    if (count == 0) count = 1;
    if (count > SIZE_MAX / sizeof(Record)) return nullptr;
    void* block = HeapAllocate(count * sizeof(Record));
    if (block == nullptr) return nullptr;
    Record* records = static_cast<Record*>(block);
    for (size_t i = 0; i < count; ++i) new (records + i) Record();
    return records;
}

// A new block holding the `count` pointers of `items` and `item` after them, for the arrays that
// grow by one slot an append (the old block stays the caller's to release); null when memory runs
// out or the size does not fit.
template <typename Record>
Record** HeapAppendPointer(Record* const* items, size_t count, Record* item) {
    if (count >= SIZE_MAX / sizeof(Record*)) return nullptr;
    void* block = HeapAllocate((count + 1) * sizeof(Record*));
    if (block == nullptr) return nullptr;
    Record** grown = static_cast<Record**>(block);
    for (size_t i = 0; i < count; ++i) grown[i] = items[i];
    grown[count] = item;
    return grown;
}

// For tests: after `after` more calls of HeapAllocate succeed, the `count` calls that follow
// answer null (a count of 0 ends it at once).
void FailNextHeapAllocations(uint32_t count, uint32_t after = 0);
