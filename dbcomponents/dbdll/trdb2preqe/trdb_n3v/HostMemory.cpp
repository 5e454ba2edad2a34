// HostMemory.cpp - hostAlloc and hostFree over the C heap, with the test switch that makes
// allocations fail and the count of blocks outstanding.
#include "HostMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int64_t kNoAllocationLimit = -1;

std::atomic<int64_t> g_allocationsLeft{kNoAllocationLimit};
std::atomic<int64_t> g_blocksOutstanding{0};

// Takes one allocation from the test limit; false when the limit is used up.
bool allocationAllowed() {
    int64_t left = g_allocationsLeft.load();
    while (left != kNoAllocationLimit) {
        if (left == 0) return false;
        if (g_allocationsLeft.compare_exchange_weak(left, left - 1)) return true;
    }
    return true;
}

}  // namespace

void* hostAlloc(size_t size) {
    if (!allocationAllowed()) return nullptr;
    // A block of 0 bytes is still a block the host can free.
    void* block = std::malloc(size != 0 ? size : 1);
    if (block != nullptr) ++g_blocksOutstanding;
    return block;
}

void hostFree(void* block) {
    if (block == nullptr) return;
    --g_blocksOutstanding;
    std::free(block);
}

char16_t* DupWideString(const char16_t* text) {
    if (text == nullptr) return nullptr;
    size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(hostAlloc(bytes));
    if (copy != nullptr) std::memcpy(copy, text, bytes);
    return copy;
}

char* DupString(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(hostAlloc(bytes));
    if (copy != nullptr) std::memcpy(copy, text, bytes);
    return copy;
}

namespace hostmemory::test {

void failAllocationsAfter(uint32_t successes) {
    g_allocationsLeft = successes;
}

void allowAllAllocations() {
    g_allocationsLeft = kNoAllocationLimit;
}

int64_t blocksOutstanding() {
    return g_blocksOutstanding.load();
}

}  // namespace hostmemory::test
