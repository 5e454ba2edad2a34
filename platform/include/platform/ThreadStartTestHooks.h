// ThreadStartTestHooks.h - what a test program asks before it ends: that no thread of the process
// is still starting. A thread the test framework starts on the last steps of a short run may not
// have begun when the program ends; Wine then ends the process by a crash instead of its exit code.
#pragma once

#include <cstdint>

#include "platform/Abi.h"

namespace platform::test {

// Waits until every other thread of the process has started (its start has reached the modules'
// thread attach) or has ended, or until `timeoutMs` has passed. Threads start at once where the
// system creates them whole (not Windows): there it answers at once.
PLATFORM_API void waitForStartingThreads(uint32_t timeoutMs);

}  // namespace platform::test
