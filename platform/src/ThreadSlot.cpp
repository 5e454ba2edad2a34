// ThreadSlot.cpp - per-thread slots over one pthread key whose value is the thread's table of
// slot values. Each slot carries a generation, odd while allocated, and a value counts only under
// the generation it was stored in: freeing a slot forgets every thread's value at once.
#include "platform/ThreadSlot.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "LoadedModules.h"
#include "ThreadSlotRelease.h"

namespace platform {
namespace {

using namespace detail;

struct Slot {
    std::atomic<uint32_t> generation{0};  // odd while allocated
    ModuleHandle owner = nullptr;         // guarded by g_slotMutex
};

// Constant-initialised, so that slots work before any dynamic initialisation has run.
constinit Slot g_slots[kThreadSlotCount];
constinit std::mutex g_slotMutex;

bool isAllocated(uint32_t generation) {
    return (generation & 1) != 0;
}

struct StoredValue {
    uint32_t generation = 0;
    void* value = nullptr;
};

// One thread's values, indexed by slot.
using ThreadValues = std::vector<StoredValue>;

void releaseAtThreadExit(void* values);

struct ValuesKey {
    pthread_key_t key{};
    bool valid = false;
    ValuesKey() { valid = pthread_key_create(&key, releaseAtThreadExit) == 0; }
};

const ValuesKey& valuesKey() {
    static const ValuesKey key;
    return key;
}

ThreadValues* currentValues() {
    const ValuesKey& key = valuesKey();
    return key.valid ? static_cast<ThreadValues*>(pthread_getspecific(key.key)) : nullptr;
}

// The owners of the slots that hold a live value in `values`, each once, in slot order.
std::vector<ModuleHandle> ownersToTell(const ThreadValues& values) {
    std::vector<ModuleHandle> owners;
    std::lock_guard<std::mutex> hold(g_slotMutex);
    for (size_t slot = 0; slot < values.size(); ++slot) {
        const StoredValue& stored = values[slot];
        if (stored.value == nullptr || stored.generation != g_slots[slot].generation.load())
            continue;
        ModuleHandle owner = g_slots[slot].owner;
        if (owner == nullptr) continue;
        bool known = false;
        for (ModuleHandle told : owners) known = known || told == owner;
        if (!known) owners.push_back(owner);
    }
    return owners;
}

// The key's destructor: the thread is exiting and held at least one value.
void releaseAtThreadExit(void* data) {
    auto* values = static_cast<ThreadValues*>(data);
    const ValuesKey& key = valuesKey();
    // The key's value is cleared before its destructor runs; put it back for the owners to see.
    pthread_setspecific(key.key, values);
    {
        std::lock_guard<std::recursive_mutex> hold(loaderLock());
        for (ModuleHandle owner : ownersToTell(*values)) {
            if (!isLoadedModule(owner)) continue;
            if (ModuleEntry entry = entryOf(owner)) entry(owner, kThreadDetach, nullptr);
        }
    }
    pthread_setspecific(key.key, nullptr);
    delete values;
}

}  // namespace

uint32_t allocThreadSlot(ModuleHandle owner) {
    if (owner != nullptr) {
        std::lock_guard<std::recursive_mutex> hold(loaderLock());
        if (!isLoadedModule(owner)) return kNoThreadSlot;
    }
    if (!valuesKey().valid) return kNoThreadSlot;
    std::lock_guard<std::mutex> hold(g_slotMutex);
    for (uint32_t slot = 0; slot < kThreadSlotCount; ++slot) {
        uint32_t generation = g_slots[slot].generation.load();
        if (isAllocated(generation)) continue;
        g_slots[slot].owner = owner;
        g_slots[slot].generation.store(generation + 1);
        return slot;
    }
    return kNoThreadSlot;
}

bool freeThreadSlot(uint32_t slot) {
    if (slot >= kThreadSlotCount) return false;
    std::lock_guard<std::mutex> hold(g_slotMutex);
    uint32_t generation = g_slots[slot].generation.load();
    if (!isAllocated(generation)) return false;
    g_slots[slot].owner = nullptr;
    g_slots[slot].generation.store(generation + 1);
    return true;
}

void* getThreadSlot(uint32_t slot) {
    if (slot >= kThreadSlotCount) return nullptr;
    uint32_t generation = g_slots[slot].generation.load();
    if (!isAllocated(generation)) return nullptr;
    const ThreadValues* values = currentValues();
    if (values == nullptr || slot >= values->size()) return nullptr;
    const StoredValue& stored = (*values)[slot];
    return stored.generation == generation ? stored.value : nullptr;
}

bool setThreadSlot(uint32_t slot, void* value) {
    if (slot >= kThreadSlotCount) return false;
    uint32_t generation = g_slots[slot].generation.load();
    if (!isAllocated(generation)) return false;
    ThreadValues* values = currentValues();
    if (values == nullptr) {
        if (value == nullptr) return true;  // nothing to keep yet
        values = new ThreadValues;
        if (pthread_setspecific(valuesKey().key, values) != 0) {
            delete values;
            return false;
        }
    }
    if (slot >= values->size()) values->resize(slot + 1);
    (*values)[slot] = {generation, value};
    return true;
}

namespace detail {

void releaseThreadSlotsOwnedBy(ModuleHandle module) {
    std::lock_guard<std::mutex> hold(g_slotMutex);
    for (Slot& slot : g_slots) {
        uint32_t generation = slot.generation.load();
        if (!isAllocated(generation) || slot.owner != module) continue;
        slot.owner = nullptr;
        slot.generation.store(generation + 1);
    }
}

}  // namespace detail
}  // namespace platform
