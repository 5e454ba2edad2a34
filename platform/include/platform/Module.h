// Module.h - dynamic libraries with the load semantics the driver and its neighbours rely on:
// counted loads, the module's entry routine on the first load and the last free, and names that
// end in ".dll" found as this platform's ".so" files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Abi.h"

namespace platform {

// A module is the handle the dynamic loader gives for it; null means none.
using ModuleHandle = void*;

// Loads a library by name or path and answers its handle, or null.
// - A trailing ".dll" (in any case) is read as ".so"; when the exact file is absent, the file
//   part is matched without regard to case in its folder.
// - A bare name (no '/') is looked for beside the calling module first (the module whose code
//   made the call), then in the dynamic loader's default places; a path is used as it stands.
//   This library has no search path of its own, so nothing else is searched.
// - Loads are counted per module. The first load calls the module's exported DllMain with process
//   attach; when that answers false, DllMain gets process detach, the module is unloaded and the
//   load fails. A module without DllMain just loads.
// - Entry routines run under the process's one loader lock, which every load, free and thread
//   detach takes: an entry routine (or a static destructor of a module being freed) must not
//   wait for another thread that loads or frees a module, or that exits holding slot values.
// Null or empty names answer null. The reason of the last failure is kept for lastLoadError().
// `callerMark` is an address inside the calling module; loadLibrary passes one of its caller's.
PLATFORM_API ModuleHandle loadLibraryFrom(const char* name, const void* callerMark);

// loadLibraryFrom with a mark of the calling module's own: each translation unit has its own copy
// of this function and of its mark, so the mark lies in the module that holds the call however
// the compiler makes the call (a return address misleads when the caller jumps here in its tail).
static inline ModuleHandle loadLibrary(const char* name) {
    static const char mark = 0;
    return loadLibraryFrom(name, &mark);
}

// Drops one load of a module. The last one calls DllMain with process detach, releases the
// thread slots the module still owns, then unloads it. Answers false for a null handle or one
// that loadLibrary did not give (or whose loads were all dropped).
PLATFORM_API bool freeLibrary(ModuleHandle module);

// The address of a symbol that the module itself exports (not one of the libraries it links, as
// a Windows module's export table), or null: also for a null or unknown module or a null name.
PLATFORM_API void* bindSymbol(ModuleHandle module, const char* name);

// The module that holds an address (code or data), or null (a null address, or one outside
// every module); an address in the program answers the program's handle. Adds no load.
PLATFORM_API ModuleHandle moduleOfAddress(const void* address);

// The module's full file name into a buffer of `size` bytes, cut and always terminated; answers
// the characters written (0 when the module is unknown, with an empty text; 0 with nothing
// written when the buffer is null or its size 0). A null module means the program itself.
PLATFORM_API size_t moduleFileName(ModuleHandle module, char* buffer, size_t size);
// The same as a string; empty for an unknown module.
PLATFORM_API std::string moduleFileName(ModuleHandle module);

// Why the calling thread's last failed loadLibrary or bindSymbol failed, in the loader's words;
// empty while none has failed in this thread. A success leaves it as it is.
PLATFORM_API std::string lastLoadError();

// The error mode that would suppress the system's own failure boxes: kept for the process and
// the previous mode answered (0 at first); it has no other effect.
PLATFORM_API uint32_t setErrorMode(uint32_t mode);

}  // namespace platform
