// TestModule.cpp - a module that behaves as the driver does towards the loader: it keeps its
// handle and allocates its thread slots on process attach, reports and clears the departing
// thread's values on thread detach, and frees its slots on process detach.
#include <string>

#include "Journal.h"
#include "platform/Abi.h"
#include "platform/ThreadSlot.h"

namespace {

constexpr uint32_t kSlots = 2;
platform::ModuleHandle g_module = nullptr;
uint32_t g_slots[kSlots] = {platform::kNoThreadSlot, platform::kNoThreadSlot};

// The departing thread's values as the ints they point at, "-" for none: "7,-".
std::string valuesSeen() {
    std::string seen;
    for (uint32_t slot : g_slots) {
        if (!seen.empty()) seen += ',';
        auto* value = static_cast<int*>(platform::getThreadSlot(slot));
        seen += value != nullptr ? std::to_string(*value) : "-";
    }
    return seen;
}

}  // namespace

extern "C" DB_EXPORT int DB_API DllMain(void* module, uint32_t reason, void* /*reserved*/) {
    switch (reason) {
        case platform::kProcessAttach:
            g_module = module;
            for (uint32_t& slot : g_slots) slot = platform::allocThreadSlot(module);
            journal::record("module attach");
            return 1;
        case platform::kThreadDetach:
            journal::record("module thread detach " + valuesSeen());
            for (uint32_t slot : g_slots) platform::setThreadSlot(slot, nullptr);
            return 1;
        case platform::kProcessDetach:
            for (uint32_t& slot : g_slots) {
                platform::freeThreadSlot(slot);
                slot = platform::kNoThreadSlot;
            }
            journal::record("module detach");
            return 1;
        default:
            return 1;
    }
}

// The handle DllMain was given on process attach.
extern "C" DB_EXPORT void* testModuleAttachHandle() {
    return g_module;
}

// Stores the calling thread's value of one of the module's slots (0 or 1).
extern "C" DB_EXPORT bool testModuleRemember(uint32_t which, int* value) {
    return which < kSlots && platform::setThreadSlot(g_slots[which], value);
}

// Exported data, for the module of a data address.
extern "C" {
DB_EXPORT int testModuleData = 42;
}
