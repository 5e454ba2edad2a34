// EnvironmentTestHooks.h - what tests ask of the environment beyond what the system's code reads:
// setting and removing a variable of this process, as the system keeps it and as the C runtime's
// getenv reads it, so that the code under test and the programs a test starts both see it.
#pragma once

#include "platform/Abi.h"

namespace platform::test {

// Sets `name` to `value` (both UTF-8), or removes it when `value` is null. A variable set to the
// empty text stays set (where the C runtime's own copy cannot hold it, its getenv answers null).
PLATFORM_API void setEnvironmentVariable(const char* name, const char* value);

}  // namespace platform::test
