// TestMain.cpp - the entry of every test program: runs the selected tests, then lets any thread
// still starting finish its start before the program ends. The framework starts a thread of its
// own when a test first keeps per-thread state (a scoped trace, a failure); a run of one short
// test can end before that thread has begun, and Wine ends such a process by a crash.
#include <gtest/gtest.h>

#include "platform/ThreadStartTestHooks.h"

namespace {

// Long enough for a thread's start on a loaded machine; a run never waits for a thread that ends.
constexpr uint32_t kThreadStartWaitMs = 10000;

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    platform::test::waitForStartingThreads(kThreadStartWaitMs);
    return result;
}
