// EnvironmentVariable.cpp - a variable of the process's environment, which is UTF-8 here, read
// and (for tests) set.
#include "EnvironmentVariable.h"

#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/EnvironmentTestHooks.h"

namespace platform::detail {

std::optional<std::u16string> environmentVariable(const std::u16string& name) {
    const char* found = std::getenv(wideToNarrow(kUtf8CodePage, name).c_str());
    if (found == nullptr) return std::nullopt;
    return narrowToWide(kUtf8CodePage, std::string(found));
}

}  // namespace platform::detail

namespace platform::test {

void setEnvironmentVariable(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

}  // namespace platform::test
