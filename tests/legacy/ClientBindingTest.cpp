// ClientBindingTest.cpp - the client-library loaders and the client context, each case in a
// process of its own: a copy of the probe program lies in a folder with only the chosen fake
// libraries, under the names the loaders look for, so that what is found is what the case put
// there (within one process a library once loaded would be found again).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModuleFiles.h"
#include "ProbeRun.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

struct LibraryFile {
    const char* built;  // the fake's build output
    const char* as;     // the library it stands for beside the probe ("libhalcs")
};

struct BindingCase {
    const char* name;
    std::vector<LibraryFile> files;
    const char* failing;  // the calls the fakes fail
    std::string expected;
};

const LibraryFile kHalcs{LEGACY_FAKE_CS, "libhalcs"};
const LibraryFile kQcs{LEGACY_FAKE_CS, "libqcs"};
const LibraryFile kHalct{LEGACY_FAKE_CT, "libhalct"};
const LibraryFile kQct{LEGACY_FAKE_CT, "libqct"};
const LibraryFile kHalctWithoutBind{LEGACY_FAKE_CT_WITHOUT_BIND, "libhalct"};

// The Halden stand-in's own libraries.
const LibraryFile kHaldenHalcs{HALDEN_CS, "libhalcs"};
const LibraryFile kHaldenHalct{HALDEN_CT, "libhalct"};
const LibraryFile kHaldenQct{HALDEN_QCT, "libqct"};
const LibraryFile kHaldenHalctWithoutBind{HALDEN_CT_WITHOUT_BIND, "libhalct"};

// What the probe writes: the libraries attached as the loaders are built (null: none), the
// loaders' state, the context's steps, and the libraries detached as the loaders are destroyed
// when the program ends, the client library first.
std::string probeOutput(const char* commonServices, const char* client, const char* loaders,
                        const std::string& steps) {
    std::string attached, detached;
    for (const char* library : {commonServices, client}) {
        if (library == nullptr) continue;
        const std::string file = n3vtest::libraryFile(library);
        attached += "attach " + file + "\n";
        detached = "detach " + file + "\n" + detached;
    }
    return attached + loaders + steps + "main ends\n" + detached;
}

// The steps of a context that opens and closes without a failure, asking for `version`.
std::string openAndClose(const std::string& version) {
    return "cs_ctx_alloc " + version + " -> 1\n" + "ct_init " + version + " -> 1\n" +
           "open 0\n"
           "open again 0\n"
           "ct_exit -99999 -> 1\n"
           "cs_ctx_drop -> 1\n"
           "close 0\n"
           "close again 0\n"
           "close unopened 0\n";
}

// The steps of a context that cannot open: no library is called.
const char* const kCannotOpen =
    "open 2\n"
    "open again 2\n"
    "close 0\n"
    "close again 0\n"
    "close unopened 0\n";

const char* const kBothCurrent = "cs loaded=1 index=0\nct loaded=1 index=0\n";

const BindingCase kLoadingCases[] = {
    {"both libraries under their first names",
     {kHalcs, kQcs, kHalct, kQct},
     "",
     probeOutput("libhalcs", "libhalct", kBothCurrent, openAndClose("15000"))},
    {"only libhalcs and libqct",
     {kHalcs, kQct},
     "",
     probeOutput("libhalcs", "libqct", "cs loaded=1 index=0\nct loaded=1 index=1\n",
                 openAndClose("112"))},
    {"only the second names",
     {kQcs, kQct},
     "",
     probeOutput("libqcs", "libqct", "cs loaded=1 index=1\nct loaded=1 index=1\n",
                 openAndClose("112"))},
    // Not loaded; the second name is not tried, and the library stays in the process until its
    // loader is destroyed.
    {"client library without ct_bind",
     {kHalcs, kHalctWithoutBind, kQct},
     "",
     probeOutput("libhalcs", "libhalct", "cs loaded=1 index=0\nct loaded=0 index=0\n",
                 kCannotOpen)},
    {"no client library",
     {},
     "",
     probeOutput(nullptr, nullptr, "cs loaded=0 index=1\nct loaded=0 index=1\n", kCannotOpen)},
    {"only the common services",
     {kHalcs},
     "",
     probeOutput("libhalcs", nullptr, "cs loaded=1 index=0\nct loaded=0 index=1\n",
                 kCannotOpen)},
};

const BindingCase kFailingCases[] = {
    // A failed allocation leaves no context behind: the second Open tries again.
    {"cs_ctx_alloc fails",
     {kHalcs, kHalct},
     "cs_ctx_alloc",
     probeOutput("libhalcs", "libhalct", kBothCurrent,
                 "cs_ctx_alloc 15000 -> 0\n"
                 "open 2\n"
                 "cs_ctx_alloc 15000 -> 0\n"
                 "open again 2\n"
                 "close 0\n"
                 "close again 0\n"
                 "close unopened 0\n")},
    // A failed ct_init drops the context it was given.
    {"ct_init fails",
     {kHalcs, kHalct},
     "ct_init",
     probeOutput("libhalcs", "libhalct", kBothCurrent,
                 "cs_ctx_alloc 15000 -> 1\n"
                 "ct_init 15000 -> 0\n"
                 "cs_ctx_drop -> 1\n"
                 "open 2\n"
                 "cs_ctx_alloc 15000 -> 1\n"
                 "ct_init 15000 -> 0\n"
                 "cs_ctx_drop -> 1\n"
                 "open again 2\n"
                 "close 0\n"
                 "close again 0\n"
                 "close unopened 0\n")},
    // A refused exit is forced, and the context is dropped even when that fails too.
    {"ct_exit fails",
     {kHalcs, kHalct},
     "ct_exit",
     probeOutput("libhalcs", "libhalct", kBothCurrent,
                 "cs_ctx_alloc 15000 -> 1\n"
                 "ct_init 15000 -> 1\n"
                 "open 0\n"
                 "open again 0\n"
                 "ct_exit -99999 -> 0\n"
                 "ct_exit 300 -> 0\n"
                 "cs_ctx_drop -> 1\n"
                 "close 0\n"
                 "close again 0\n"
                 "close unopened 0\n")},
};

// Lays out the case's folder, runs the probe there and answers what it wrote, followed by a line
// telling how it ended when that was not exit status 0.
std::string runBindingProbe(const fs::path& folder, const BindingCase& c) {
    for (const LibraryFile& file : c.files)
        fs::copy_file(n3vtest::builtFile(file.built), folder / n3vtest::libraryFile(file.as));
    n3vtest::ChildSettings settings;
    settings.environment = {{"FAKE_CLIENT_FAIL", c.failing}};
    return legacytest::runProbe(LEGACY_BINDING_PROBE, folder, {}, settings);
}

// The stand-in's libraries write nothing of their own; the probe asks the client library for
// the version its last ct_init was given (0 while none was called).
std::string standInSteps(const std::string& openAnswer, const std::string& initVersion) {
    const std::string opened = "open " + openAnswer + "\n";
    const std::string version = "stand-in init version " + initVersion + "\n";
    const std::string openedAgain = "open again " + openAnswer + "\n";
    return opened + version + openedAgain + "close 0\nclose again 0\nclose unopened 0\n";
}

const BindingCase kHaldenCases[] = {
    {"the stand-in under its first names",
     {kHaldenHalcs, kHaldenHalct},
     "",
     probeOutput(nullptr, nullptr, kBothCurrent, standInSteps("0", "15000"))},
    {"the stand-in's libqct",
     {kHaldenHalcs, kHaldenQct},
     "",
     probeOutput(nullptr, nullptr, "cs loaded=1 index=0\nct loaded=1 index=1\n",
                 standInSteps("0", "112"))},
    {"the stand-in's client library without ct_bind",
     {kHaldenHalcs, kHaldenHalctWithoutBind},
     "",
     probeOutput(nullptr, nullptr, "cs loaded=1 index=0\nct loaded=0 index=0\n",
                 standInSteps("2", "0"))},
};

// Runs each case in a folder of its own under the test's scratch folder.
template <size_t kCount>
void expectProbeOutput(const BindingCase (&cases)[kCount]) {
    n3vtest::ScratchFolder scratch;
    for (size_t i = 0; i < kCount; ++i) {
        const fs::path folder = scratch.path() / std::to_string(i);
        fs::create_directories(folder);
        EXPECT_EQ(runBindingProbe(folder, cases[i]), cases[i].expected) << cases[i].name;
    }
}

}  // namespace

TEST(ClientBinding, LoadsTheFirstNameThatLoadsAndAsksForTheVersionItImplies) {
    expectProbeOutput(kLoadingCases);
}

TEST(ClientBinding, AContextThatFailsToOpenOrToEndIsDroppedAndStaysClosed) {
    expectProbeOutput(kFailingCases);
}

TEST(ClientBinding, TheHaldenStandInBindsAndOpensContexts) {
    expectProbeOutput(kHaldenCases);
}
