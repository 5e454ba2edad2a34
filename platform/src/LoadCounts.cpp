// LoadCounts.cpp - the loader lock and the count of loads that loadLibrary gave each module, the
// same on every system.
#include "LoadedModules.h"

namespace platform::detail {

std::recursive_mutex& loaderLock() {
    // Never destroyed: threads that exit while the process ends still take it.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

bool LoadCounts::add(ModuleHandle module) {
    return ++loads_[module] == 1;
}

int LoadCounts::drop(ModuleHandle module) {
    auto it = loads_.find(module);
    if (it == loads_.end()) return -1;
    int left = --it->second;
    if (left == 0) loads_.erase(it);
    return left;
}

int LoadCounts::forget(ModuleHandle module) {
    auto it = loads_.find(module);
    if (it == loads_.end()) return 0;
    int loads = it->second;
    loads_.erase(it);
    return loads;
}

LoadCounts& loadCounts() {
    static LoadCounts* counts = new LoadCounts;
    return *counts;
}

}  // namespace platform::detail
