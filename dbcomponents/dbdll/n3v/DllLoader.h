// DllLoader.h - the base of the two client-library loaders: one library found under the first
// name of a list that loads, a fixed list of entry points bound from it, freed when unloaded.
#pragma once

#include <cstdint>

#include "platform/Module.h"
#include "platform/Sync.h"

class DllLoader {
  public:
    DllLoader() = default;
    // Unloads; nothing escapes.
    virtual ~DllLoader();
    DllLoader(const DllLoader&) = delete;
    DllLoader& operator=(const DllLoader&) = delete;

    // 1 when the constructor's Load loaded the library and bound every entry point, else 0.
    virtual uint32_t IsLoaded();
    // The list position (0 or 1) of the file that was loaded; 1 while none was.
    virtual uint32_t GetLibraryIndex();
    // Loads and binds (the derived loader's list); 1 when complete, else 0.
    virtual uint32_t Load() = 0;
    // Frees the library when one is loaded; the loaded flag, the index and the entry points stay
    // as they are. Always 1.
    virtual uint32_t Unload();

  protected:
    // With the lock held: when no module is loaded yet, loads the first of the two files that
    // loads (the system's failure boxes suppressed meanwhile) and keeps its list position.
    // Answers whether a module is loaded.
    bool LoadFirstOf(const char* const files[2]);

    // Binds one entry point by its exported name; answers whether it was found.
    template <typename Entry>
    bool Bind(const char* name, Entry& entry) {
        entry = reinterpret_cast<Entry>(platform::bindSymbol(module_, name));
        return entry != nullptr;
    }

    platform::ModuleHandle module_ = nullptr;
    uint32_t loaded_ = 0;
    uint32_t libraryIndex_ = 1;
    platform::CriticalSection lock_;
};
