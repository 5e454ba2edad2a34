// ContextSlots.cpp - the table of context records, taken and freed under one lock; whether a slot
// is live is also kept in a flag of its own, which the checks of every conversion read unlocked.
#include "cs/ContextSlots.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace halden {
namespace {

struct Slots {
    std::mutex mutex;
    std::array<HalContext, kMaxContexts> records{};
    // Set after a record is made and cleared before it is freed, under the lock.
    std::array<std::atomic<bool>, kMaxContexts> live{};
    size_t next = 0;  // where the search for a free slot starts
};

Slots& slots() {
    static Slots table;
    return table;
}

// The slot's index, or kMaxContexts for a pointer that is no slot: compared as addresses, so
// that no pointer is followed.
size_t slotIndex(const HalContext* context) {
    auto& records = slots().records;
    auto first = reinterpret_cast<uintptr_t>(records.data());
    auto address = reinterpret_cast<uintptr_t>(context);
    if (address < first) return kMaxContexts;
    uintptr_t offset = address - first;
    if (offset % sizeof(HalContext) != 0) return kMaxContexts;
    size_t index = offset / sizeof(HalContext);
    return index < kMaxContexts ? index : kMaxContexts;
}

}  // namespace

// The slots are taken in turn, so that a freed one is taken again as late as can be: a pointer to
// a dropped context stays refused for as long as possible.
HalContext* takeContextSlot(int32_t version) {
    Slots& table = slots();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (size_t step = 0; step < kMaxContexts; ++step) {
        HalContext& record = table.records[(table.next + step) % kMaxContexts];
        if (record.magic == kContextMagic) continue;
        record = HalContext{kContextMagic, version, nullptr, nullptr};
        table.live[(table.next + step) % kMaxContexts].store(true, std::memory_order_release);
        table.next = (table.next + step + 1) % kMaxContexts;
        return &record;
    }
    return nullptr;
}

bool isContextSlot(const HalContext* context) {
    size_t index = slotIndex(context);
    if (index == kMaxContexts) return false;
    return slots().live[index].load(std::memory_order_acquire);
}

bool releaseContextSlot(HalContext* context) {
    size_t index = slotIndex(context);
    if (index == kMaxContexts) return false;
    HalContext held;
    {
        std::lock_guard<std::mutex> lock(slots().mutex);
        HalContext& record = slots().records[index];
        if (record.magic != kContextMagic) return false;
        slots().live[index].store(false, std::memory_order_release);
        held = record;
        record = HalContext{};
    }
    if (held.clientState != nullptr && held.releaseClientState != nullptr)
        held.releaseClientState(held.clientState);
    return true;
}

}  // namespace halden
