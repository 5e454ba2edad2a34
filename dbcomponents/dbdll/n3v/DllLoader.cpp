// DllLoader.cpp - loading one of two library files, and freeing it, under the loader's own lock.
#include "DllLoader.h"

#include "QuietErrorMode.h"

// Loads the first of two library files that will load and frees it under the lock; the
// destructor's call runs this class's own Unload, which does nothing more once the handle is null.
DllLoader::~DllLoader() {
    Unload();
}

uint32_t DllLoader::IsLoaded() {
    return loaded_;
}

uint32_t DllLoader::GetLibraryIndex() {
    return libraryIndex_;
}

uint32_t DllLoader::Unload() {
    platform::CriticalSectionGuard hold(lock_);
    if (module_ != nullptr) {
        platform::freeLibrary(module_);
        module_ = nullptr;
    }
    return 1;
}

bool DllLoader::LoadFirstOf(const char* const files[2]) {
    if (module_ != nullptr) return true;
    QuietErrorMode quiet;
    for (uint32_t index = 0; index < 2 && module_ == nullptr; ++index) {
        module_ = platform::loadLibrary(files[index]);
        // When neither file loads, the index keeps its earlier value.
        if (module_ != nullptr) libraryIndex_ = index;
    }
    return module_ != nullptr;
}
