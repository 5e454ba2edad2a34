// LegacyHeap.cpp - malloc and free, and a count of allocations still to be failed, taken one at a
// time so that threads allocating at once never fail more than were asked for.
#include "LegacyHeap.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<uint32_t> g_failuresLeft{0};

// Takes one failure when some are left.
bool takeFailure() {
    uint32_t left = g_failuresLeft.load();
    while (left > 0) {
        if (g_failuresLeft.compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
}

}  // namespace

void* HeapAllocate(size_t bytes) {
    if (takeFailure()) return nullptr;
    return std::malloc(bytes);
}

void HeapRelease(void* block) {
    std::free(block);
}

void FailNextHeapAllocations(uint32_t count) {
    g_failuresLeft = count;
}
