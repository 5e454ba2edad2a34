// StackTrace.cpp - the call stack over the C library's backtrace: return addresses, their symbols
// as the dynamic loader knows them, and C++ names in their readable form.
#include "platform/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kHeading = "Call stack of the current thread:";
constexpr const char* kColumns = " # Module(Function+Offset) [Address]";

std::atomic<bool> g_captureFails{false};

// "module(mangled+0x1a) [0x...]" with the mangled name in its readable form where it has one.
std::string readableFrame(const char* symbol) {
    std::string line(symbol);
    size_t open = line.find('(');
    size_t plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
    std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || name == nullptr) return line;
    return line.substr(0, open + 1) + name.get() + line.substr(plus);
}

}  // namespace

bool describeCallStack(std::string& out) {
    out.clear();
    if (g_captureFails.load(std::memory_order_relaxed)) return false;
    // One more than described: this function's own frame is not the caller's.
    void* addresses[kMaxStackFrames + 1];
    int captured = backtrace(addresses, kMaxStackFrames + 1);
    if (captured <= 1) return false;
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(addresses, captured),
                                                         &std::free);
    out.append(kHeading).append(kLineEnd).append(kColumns).append(kLineEnd);
    for (int frame = 1; frame < captured; ++frame) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d ", frame - 1);
        out.append(number);
        if (symbols != nullptr) {
            out.append(readableFrame(symbols.get()[frame]));
        } else {
            char address[24];
            std::snprintf(address, sizeof address, "[%p]", addresses[frame]);
            out.append(address);
        }
        out.append(kLineEnd);
    }
    return true;
}

namespace test {

void setStackCaptureFails(bool fails) {
    g_captureFails.store(fails, std::memory_order_relaxed);
}

}  // namespace test
}  // namespace platform
