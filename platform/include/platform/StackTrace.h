// StackTrace.h - the calling thread's call stack as text, for the reports of failed checks.
#pragma once

#include <string>

#include "platform/Abi.h"

namespace platform {

// At most this many frames are described.
inline constexpr int kMaxStackFrames = 50;

// The stack of the calling thread from the caller's frame outward, at most kMaxStackFrames frames:
// two heading lines, then one line per frame (its number, module, function and address), each line
// ending "\r\n". False, and `out` empty, when no frame could be captured.
PLATFORM_API bool describeCallStack(std::string& out);

}  // namespace platform

namespace platform::test {

// While set, describeCallStack captures no frame and fails.
PLATFORM_API void setStackCaptureFails(bool fails);

}  // namespace platform::test
