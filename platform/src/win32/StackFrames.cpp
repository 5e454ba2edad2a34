// StackFrames.cpp - the call stack walked by the compiler runtime's unwinder (the modules carry
// its unwind tables, and the code keeps no frame pointers for the system's own walk): return
// addresses, each named by the module that holds it and its offset there.
#include "../StackFrames.h"

#include <unwind.h>
#include <windows.h>

#include <cstdio>

#include "../LoadedModules.h"

namespace platform::detail {
namespace {

struct Walk {
    void** addresses;
    int count;
    int skip;  // this function's own frame and its caller's are not the caller's caller
    int captured;
};

_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void* data) {
    auto* walk = static_cast<Walk*>(data);
    if (walk->skip > 0) {
        --walk->skip;
        return _URC_NO_REASON;
    }
    if (walk->captured >= walk->count) return _URC_END_OF_STACK;
    walk->addresses[walk->captured++] = reinterpret_cast<void*>(_Unwind_GetIP(context));
    return _URC_NO_REASON;
}

}  // namespace

int captureCallerFrames(void** addresses, int count) {
    Walk walk{addresses, count, 2, 0};
    _Unwind_Backtrace(collectFrame, &walk);
    return walk.captured;
}

std::vector<std::string> describeFrames(void* const* addresses, int count) {
    std::vector<std::string> texts;
    for (int frame = 0; frame < count; ++frame) {
        char place[48];
        HMODULE module = nullptr;
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                   GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCWSTR>(addresses[frame]), &module)) {
            auto offset =
                reinterpret_cast<uintptr_t>(addresses[frame]) - reinterpret_cast<uintptr_t>(module);
            std::snprintf(place, sizeof place, "(+0x%lx) [%p]", static_cast<unsigned long>(offset),
                          addresses[frame]);
            texts.push_back(loadedModuleFileName(module) + place);
        } else {
            std::snprintf(place, sizeof place, "[%p]", addresses[frame]);
            texts.push_back(place);
        }
    }
    return texts;
}

}  // namespace platform::detail
