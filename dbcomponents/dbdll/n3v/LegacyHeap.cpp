// LegacyHeap.cpp - malloc and free, global blocks, and the allocations a test has asked to fail.
#include "LegacyHeap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Allocations still to succeed before the failures start, and failures still to come; both are
// taken under the lock, and only while failures are armed, so that threads allocating at once
// never fail more than were asked for.
std::atomic<bool> g_armed{false};
std::mutex g_failureLock;
uint32_t g_successesFirst = 0;
uint32_t g_failuresLeft = 0;

bool takeFailure() {
    if (!g_armed.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> hold(g_failureLock);
    if (g_successesFirst > 0) {
        --g_successesFirst;
        return false;
    }
    if (g_failuresLeft == 0) return false;
    if (--g_failuresLeft == 0) g_armed = false;
    return true;
}

}  // namespace

void* HeapAllocate(size_t bytes) {
    if (takeFailure()) return nullptr;
    return std::malloc(bytes);
}

platform::GlobalHandle GlobalAllocate(uint32_t flags, size_t bytes) {
    if (takeFailure()) return nullptr;
    return platform::allocateGlobal(flags, bytes);
}

void HeapRelease(void* block) {
    std::free(block);
}

char* HeapCopyText(const char* text, size_t length) {
    char* copy = static_cast<char*>(HeapAllocate(length + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* HeapCopyText(const char* text) {
    return text != nullptr ? HeapCopyText(text, std::strlen(text)) : nullptr;
}

void FailNextHeapAllocations(uint32_t count, uint32_t after) {
    std::lock_guard<std::mutex> hold(g_failureLock);
    g_successesFirst = count > 0 ? after : 0;
    g_failuresLeft = count;
    g_armed = count > 0;
}
