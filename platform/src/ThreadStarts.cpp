// ThreadStarts.cpp - here a thread exists only once the system has made it whole, so no thread is
// ever seen half started.
#include "platform/ThreadStartTestHooks.h"

namespace platform::test {

void waitForStartingThreads(uint32_t) {}

}  // namespace platform::test
