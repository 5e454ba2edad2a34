// StackFrames.h - what the call stack text asks of the system, one backend per system: the
// return addresses of the calling thread's stack, and a text for each.
#pragma once

#include <string>
#include <vector>

namespace platform::detail {

// Up to `count` return addresses of the calling thread, from the caller of the function that
// calls this one outward; answers how many were captured.
int captureCallerFrames(void** addresses, int count);

// One "module(function+offset) [address]" text an address, as much of it as the system tells.
std::vector<std::string> describeFrames(void* const* addresses, int count);

}  // namespace platform::detail
