// StackFrames.cpp - the call stack over the C library's backtrace: return addresses, their
// symbols as the dynamic loader knows them, and C++ names in their readable form.
#include "StackFrames.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform::detail {
namespace {

// This function's own frame and its caller's are not the caller's caller.
constexpr int kOwnFrames = 2;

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

int captureCallerFrames(void** addresses, int count) {
    std::vector<void*> frames(static_cast<size_t>(count + kOwnFrames));
    int captured = backtrace(frames.data(), count + kOwnFrames) - kOwnFrames;
    for (int frame = 0; frame < captured; ++frame) addresses[frame] = frames[frame + kOwnFrames];
    return captured > 0 ? captured : 0;
}

std::vector<std::string> describeFrames(void* const* addresses, int count) {
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(addresses, count),
                                                         &std::free);
    std::vector<std::string> texts;
    for (int frame = 0; frame < count; ++frame) {
        if (symbols != nullptr) {
            texts.push_back(readableFrame(symbols.get()[frame]));
        } else {
            char address[24];
            std::snprintf(address, sizeof address, "[%p]", addresses[frame]);
            texts.push_back(address);
        }
    }
    return texts;
}

}  // namespace platform::detail
