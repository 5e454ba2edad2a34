// DriverLoadTest.cpp - the driver loads only beside both client libraries: a copy of the built
// driver is put in a folder of its own with the chosen Halden libraries and loaded there by a copy
// of a probe in a process of its own (this program links the client libraries, so here they are
// always found, and the probe's own build folder holds them too).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModuleFiles.h"
#include "ProbeRun.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

struct LoadCase {
    const char* name;
    std::vector<const char*> libraries;  // built files put beside the driver under their names
    std::string expected;                // the probe's output
};

const std::string kRefused = "not loaded: the module refused process attach\n";

// Runs a copy of the probe beside the driver in `folder` (with no library path that could lead
// the dynamic loader to the built client libraries) and answers what it wrote; the reason of a
// failed load is cut to its last part, without the path.
std::string loadInChild(const fs::path& folder, const fs::path& driver) {
    n3vtest::ChildSettings settings;
    settings.removed = {"LD_LIBRARY_PATH"};
    std::string result = legacytest::runProbe(LEGACY_DRIVER_LOAD_PROBE, folder, {driver.string()},
                                              settings);
    const std::string prefix = "not loaded: " + driver.string() + ": ";
    if (result.rfind(prefix, 0) == 0) result = "not loaded: " + result.substr(prefix.size());
    return result;
}

TEST(DriverLoad, TheDriverLoadsOnlyBesideBothClientLibraries) {
    const LoadCase cases[] = {
        {"both client libraries", {HALDEN_CS, HALDEN_CT}, "loaded\nfreed\n"},
        {"no client library", {HALDEN_CS}, kRefused},
        {"no common-services library", {HALDEN_CT}, kRefused},
        {"neither", {}, kRefused},
    };
    n3vtest::ScratchFolder scratch;
    const fs::path builtDriver = n3vtest::builtFile(N3V_DRIVER);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const fs::path folder = scratch.path() / std::to_string(i);
        fs::create_directories(folder);
        const fs::path driver = folder / builtDriver.filename();
        fs::copy_file(builtDriver, driver);
        for (const char* library : cases[i].libraries)
            fs::copy_file(library, folder / fs::path(library).filename());
        EXPECT_EQ(loadInChild(folder, driver), cases[i].expected) << cases[i].name;
    }
}

}  // namespace
