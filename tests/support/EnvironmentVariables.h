// EnvironmentVariables.h - setting and removing an environment variable of the test process, in
// the form each system's C runtime offers.
#pragma once

#include <cstdlib>

namespace n3vtest {

inline void setVariable(const char* name, const char* value) {
#if defined(_WIN32)
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void removeVariable(const char* name) {
#if defined(_WIN32)
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

}  // namespace n3vtest
