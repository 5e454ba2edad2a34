// DriverLoadProbe.cpp - loads the driver file named on its command line as a host does, in a
// process that holds nothing but the platform library, so that the client libraries the driver
// finds are only those beside it. Writes whether the load succeeded and, if not, why.
#include <cstdio>

#include "platform/Module.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: legacy_driver_load_probe <driver file>\n");
        return 2;
    }
    platform::ModuleHandle driver = platform::loadLibrary(argv[1]);
    if (driver == nullptr) {
        std::printf("not loaded: %s\n", platform::lastLoadError().c_str());
        return 0;
    }
    std::printf("loaded\n");
    std::fputs(platform::freeLibrary(driver) ? "freed\n" : "not freed\n", stdout);
    return 0;
}
