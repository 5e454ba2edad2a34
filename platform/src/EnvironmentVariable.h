// EnvironmentVariable.h - one variable of the process's environment as the system keeps it, in
// UTF-16: a variable set to the empty text is set, which the C runtime's copy of the environment
// cannot tell on every system.
#pragma once

#include <optional>
#include <string>

namespace platform::detail {

// The value of the variable `name`, or nothing when the environment has none of that name.
std::optional<std::u16string> environmentVariable(const std::u16string& name);

}  // namespace platform::detail
