// StackTrace.cpp - the call stack as text: two heading lines, then a line a frame, over the
// return addresses and frame texts that the system's backend gives (StackFrames.h).
#include "platform/StackTrace.h"

#include <atomic>
#include <cstdio>

#include "StackFrames.h"

namespace platform {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kHeading = "Call stack of the current thread:";
constexpr const char* kColumns = " # Module(Function+Offset) [Address]";

std::atomic<bool> g_captureFails{false};

}  // namespace

bool describeCallStack(std::string& out) {
    out.clear();
    if (g_captureFails.load(std::memory_order_relaxed)) return false;
    void* addresses[kMaxStackFrames];
    int captured = detail::captureCallerFrames(addresses, kMaxStackFrames);
    if (captured <= 0) return false;
    std::vector<std::string> frames = detail::describeFrames(addresses, captured);
    out.append(kHeading).append(kLineEnd).append(kColumns).append(kLineEnd);
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        char number[16];
        std::snprintf(number, sizeof number, "%02zu ", frame);
        out.append(number).append(frames[frame]).append(kLineEnd);
    }
    return true;
}

namespace test {

void setStackCaptureFails(bool fails) {
    g_captureFails.store(fails, std::memory_order_relaxed);
}

}  // namespace test
}  // namespace platform
