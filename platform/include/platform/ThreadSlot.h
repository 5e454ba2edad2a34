// ThreadSlot.h - per-thread slots with a release at thread exit. A slot belongs to a module: when
// a thread that stored a value in it exits, the value is put back and the module's DllMain gets
// thread detach, so the module's own detach code sees (and clears) its entry.
#pragma once

#include <cstdint>

#include "platform/Abi.h"
#include "platform/Module.h"

namespace platform {

inline constexpr uint32_t kNoThreadSlot = 0xFFFFFFFFu;

// A new slot owned by `owner` (whose DllMain gets thread detach; null: nobody is told), or
// kNoThreadSlot when none is left.
PLATFORM_API uint32_t allocThreadSlot(ModuleHandle owner);
PLATFORM_API bool freeThreadSlot(uint32_t slot);

// The calling thread's value of a slot; null for an unknown slot or one never set.
PLATFORM_API void* getThreadSlot(uint32_t slot);
// Answers false for an unknown slot.
PLATFORM_API bool setThreadSlot(uint32_t slot, void* value);

}  // namespace platform
