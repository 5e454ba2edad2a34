// LoaderModule.cpp - a module without an entry routine that loads libraries by name from its own
// code, so that the tests can see a bare name looked for beside the calling module.
#include "platform/Abi.h"
#include "platform/Module.h"

extern "C" DB_EXPORT void* loaderLoad(const char* name) {
    return platform::loadLibrary(name);
}
