// DriverLoadTest.cpp - the driver loads only beside both client libraries: a copy of the built
// driver is put in a folder of its own with the chosen Halden libraries and loaded by a probe in
// a process of its own (this program links the client libraries, so here they are always found).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// Runs the probe on the driver in `folder` (with no library path that could lead the dynamic
// loader to the built client libraries) and answers what it wrote; the reason of a failed load is
// cut to its last part, without the path.
std::string loadInChild(const fs::path& folder) {
    using legacytest::quoted;
    const fs::path output = folder / "probe.out";
    const std::string command = std::string("env -u LD_LIBRARY_PATH ") +
                                legacytest::kProbeTimeLimit + " " +
                                quoted(LEGACY_DRIVER_LOAD_PROBE) + " " +
                                quoted((folder / "libtrdb_n3v.so").string()) + " > " +
                                quoted(output.string()) + " 2>&1";
    std::string result = legacytest::runProbe(command, output);
    const std::string prefix = "not loaded: " + (folder / "libtrdb_n3v.so").string() + ": ";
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
    ASSERT_EQ(scratch.path().string().find('\''), std::string::npos);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const fs::path folder = scratch.path() / std::to_string(i);
        fs::create_directories(folder);
        fs::copy_file(N3V_DRIVER, folder / "libtrdb_n3v.so");
        for (const char* library : cases[i].libraries)
            fs::copy_file(library, folder / fs::path(library).filename());
        EXPECT_EQ(loadInChild(folder), cases[i].expected) << cases[i].name;
    }
}

}  // namespace
