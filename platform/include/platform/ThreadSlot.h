// ThreadSlot.h - per-thread slots with a release at thread exit. A slot belongs to a module: when
// a thread that stored a value in it exits, the value is put back and the module's DllMain gets
// thread detach, so the module's own detach code sees (and clears) its entry.
#pragma once

#include <cstdint>

#include "platform/Abi.h"
#include "platform/Module.h"

namespace platform {

inline constexpr uint32_t kNoThreadSlot = 0xFFFFFFFFu;

// Slots the process has, as many as Windows gives.
inline constexpr uint32_t kThreadSlotCount = 1088;

// A new slot owned by `owner` (whose DllMain gets thread detach; null: nobody is told), or
// kNoThreadSlot when none is left or `owner` is not a loaded module. Every thread's value of a
// new slot is null.
//
// At a thread's exit, each slot it holds a non-null value in has that value put back, and each
// owner of such slots gets one DllMain call with thread detach (in the order of its first slot),
// under the loader lock. Values stored during that call are dropped. A module's slots are
// released when freeLibrary unloads it, so no exiting thread calls into a module that is gone.
PLATFORM_API uint32_t allocThreadSlot(ModuleHandle owner);

// Releases a slot; every thread's value of it is forgotten, unreported. Answers false for a slot
// that is not allocated (kNoThreadSlot among them).
PLATFORM_API bool freeThreadSlot(uint32_t slot);

// The calling thread's value of a slot; null for a slot that is not allocated or was never set.
PLATFORM_API void* getThreadSlot(uint32_t slot);

// Sets the calling thread's value of a slot; answers false for a slot that is not allocated.
PLATFORM_API bool setThreadSlot(uint32_t slot, void* value);

}  // namespace platform
