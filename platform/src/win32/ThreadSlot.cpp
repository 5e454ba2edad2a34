// ThreadSlot.cpp - per-thread slots over the system's own (TlsAlloc), so that a slot value and the
// DllMain thread detach that Windows gives a DLL go together as the module expects. Windows tells
// no program of its threads' exits: for the slots the program's own module owns, the platform's
// DllMain hears of each exiting thread and gives the program's DllMain thread detach itself.
#include "platform/ThreadSlot.h"

#include <windows.h>

#include <atomic>

#include "../LoadedModules.h"
#include "../ThreadSlotRelease.h"
#include "ThreadStarts.h"

namespace platform {
namespace {

using namespace detail;

struct Slot {
    std::atomic<bool> allocated{false};  // by this platform: other TLS indexes are not ours
    ModuleHandle owner = nullptr;        // guarded by g_slotLock
};

// Constant-initialised, so that slots work before any dynamic initialisation has run, and from
// the platform's DllMain at any time.
constinit Slot g_slots[kThreadSlotCount];
constinit SRWLOCK g_slotLock = SRWLOCK_INIT;
constinit std::atomic<uint32_t> g_programSlots{0};

class SlotLock {
  public:
    SlotLock() { AcquireSRWLockExclusive(&g_slotLock); }
    ~SlotLock() { ReleaseSRWLockExclusive(&g_slotLock); }
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;
};

bool isOurs(uint32_t slot) {
    return slot < kThreadSlotCount && g_slots[slot].allocated.load();
}

// Forgets a slot of ours and gives its index back to the system; call with g_slotLock held.
void release(uint32_t slot) {
    Slot& record = g_slots[slot];
    if (record.owner != nullptr && record.owner == programHandle()) g_programSlots.fetch_sub(1);
    record.owner = nullptr;
    record.allocated.store(false);
    TlsFree(slot);
}

// True when the calling thread holds a value in a slot that the program owns.
bool holdsProgramValue() {
    if (g_programSlots.load() == 0) return false;
    ModuleHandle program = programHandle();
    SlotLock hold;
    for (uint32_t slot = 0; slot < kThreadSlotCount; ++slot) {
        if (g_slots[slot].allocated.load() && g_slots[slot].owner == program &&
            TlsGetValue(slot) != nullptr)
            return true;
    }
    return false;
}

// The exiting thread's values are still in place: the program's detach code sees its entries.
void tellProgramOfThreadExit() {
    if (!holdsProgramValue()) return;
    ModuleHandle program = programHandle();
    if (ModuleEntry entry = entryOf(program)) entry(program, kThreadDetach, nullptr);
}

}  // namespace

uint32_t allocThreadSlot(ModuleHandle owner) {
    if (owner != nullptr && !isLoadedModule(owner)) return kNoThreadSlot;
    DWORD slot = TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES) return kNoThreadSlot;
    if (slot >= kThreadSlotCount) {
        TlsFree(slot);
        return kNoThreadSlot;
    }
    SlotLock hold;
    g_slots[slot].owner = owner;
    if (owner != nullptr && owner == programHandle()) g_programSlots.fetch_add(1);
    g_slots[slot].allocated.store(true);
    return slot;
}

bool freeThreadSlot(uint32_t slot) {
    SlotLock hold;
    if (!isOurs(slot)) return false;
    release(slot);
    return true;
}

void* getThreadSlot(uint32_t slot) {
    if (!isOurs(slot)) return nullptr;
    return TlsGetValue(slot);
}

bool setThreadSlot(uint32_t slot, void* value) {
    if (!isOurs(slot)) return false;
    return TlsSetValue(slot, value) != 0;
}

namespace detail {

void releaseThreadSlotsOwnedBy(ModuleHandle module) {
    SlotLock hold;
    for (uint32_t slot = 0; slot < kThreadSlotCount; ++slot) {
        if (g_slots[slot].allocated.load() && g_slots[slot].owner == module) release(slot);
    }
}

}  // namespace detail
}  // namespace platform

// The platform library's own entry routine: Windows calls it for every thread that starts and
// every thread that exits.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_THREAD_ATTACH) platform::detail::noteThreadStarted();
    if (reason == DLL_THREAD_DETACH) {
        platform::tellProgramOfThreadExit();
        platform::detail::noteThreadEnding();
    }
    return TRUE;
}
