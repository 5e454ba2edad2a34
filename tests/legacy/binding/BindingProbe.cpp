// BindingProbe.cpp - runs the client-library binding in a process of its own: the loaders are
// built as the program starts, from the libraries that lie beside this copy of it, and a client
// context is opened and closed. Every step is written as a line to standard output, where the
// fake libraries write the calls they take.
#include <cstdio>

#include "n3v/ClientContext.h"
#include "n3v/ClientLoaders.h"
#include "platform/Module.h"

namespace {

void reportLoader(const char* name, DllLoader& loader) {
    std::printf("%s loaded=%u index=%u\n", name, loader.IsLoaded(), loader.GetLibraryIndex());
}

void report(const char* step, LegacyStatus status) {
    std::printf("%s %u\n", step, status);
}

// The Halden stand-in keeps the version its last ct_init was given; the fakes write theirs.
void reportStandInVersion() {
    using LastInitVersion = int32_t (*)();
    platform::ModuleHandle client =
        platform::moduleOfAddress(reinterpret_cast<const void*>(g_halCTDll.ct_init));
    auto lastInitVersion = reinterpret_cast<LastInitVersion>(
        platform::bindSymbol(client, "hal_ctl_last_init_version"));
    if (lastInitVersion != nullptr) std::printf("stand-in init version %d\n", lastInitVersion());
}

}  // namespace

int main() {
    reportLoader("cs", g_halCSDll);
    reportLoader("ct", g_halCTDll);

    // What the legacy attach routine creates once the loaders are built.
    platform::CriticalSection initLock;
    g_clientInitLock = &initLock;
    {
        ClientContext context;
        report("open", context.Open());
        reportStandInVersion();
        report("open again", context.Open());
        report("close", context.Close());
        report("close again", context.Close());
    }
    {
        ClientContext neverOpened;
        report("close unopened", neverOpened.Close());
    }
    g_clientInitLock = nullptr;

    // The loaders free their libraries as the program's statics are destroyed, after this.
    std::printf("main ends\n");
    return 0;
}
