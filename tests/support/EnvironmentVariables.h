// EnvironmentVariables.h - setting and removing an environment variable of the test process,
// names and values in UTF-8, through the platform, so that the code under test and the programs a
// test starts see it on every system. A variable set to the empty text stays set.
#pragma once

#include "platform/EnvironmentTestHooks.h"

namespace n3vtest {

inline void setVariable(const char* name, const char* value) {
    platform::test::setEnvironmentVariable(name, value);
}

inline void removeVariable(const char* name) {
    platform::test::setEnvironmentVariable(name, nullptr);
}

}  // namespace n3vtest
