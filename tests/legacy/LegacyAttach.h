// LegacyAttach.h - the fixture of the tests that drive the legacy driver linked into this program:
// the legacy attach routine runs before each test, as the driver's entry routine runs it when the
// driver loads, so that the client initialisation lock and the language slot exist; the detach
// runs after it.
#pragma once

#include <gtest/gtest.h>

#include "olddb/LegacyEntryPoints.h"
#include "platform/Abi.h"
#include "platform/Module.h"

namespace legacytest {

// This program, which holds the legacy code it links.
inline platform::ModuleHandle programModule() {
    return platform::moduleOfAddress(reinterpret_cast<const void*>(&programModule));
}

class LegacyAttachTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(LibMain(attachModule(), platform::kProcessAttach, nullptr), 1)
            << "the client libraries this program links were not found by the loaders";
    }
    void TearDown() override { LibMain(attachModule(), platform::kProcessDetach, nullptr); }

    // The module the attach routine keeps as the driver's own.
    virtual platform::ModuleHandle attachModule() { return programModule(); }
};

}  // namespace legacytest
