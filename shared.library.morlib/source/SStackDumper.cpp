// SStackDumper.cpp - stack dumps from the platform's call-stack text: the counters of a dump, the
// line collection and the two lines that end a failed dump.
#include "morlib/SStackDumper.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/StackTrace.h"

namespace MorlibKQ500 {
namespace {

constexpr const char* kLineBreak = "\r\n";
constexpr size_t kLineBreakBytes = 2;
constexpr const char* kFailurePrefix = "Could not generate the stack dump because of an error: ";
constexpr const char* kCaptureFailed = "Could not get stack trace";
constexpr uint32_t kAllOutput = 0xFFFFFFFF;

}  // namespace

void StringOutputCallbacks::startDump(int32_t linesToSkip) {
    linesToKeep_ = kHeadingLines;
    linesToSkip_ = linesToSkip;
    text_ = "\n";
}

int32_t StringOutputCallbacks::Output(uint32_t /*mask*/, const char* text) {
    if (text == nullptr) return 0;
    const char* piece = text;
    for (;;) {
        const char* end = std::strstr(piece, kLineBreak);
        size_t length = end != nullptr ? static_cast<size_t>(end - piece) : std::strlen(piece);
        bool take = true;
        if (linesToKeep_ > 0) {
            --linesToKeep_;
        } else if (linesToSkip_ > 0) {
            --linesToSkip_;
            take = false;
        }
        if (take) {
            text_.append(piece, static_cast<uint32_t>(length));
            text_ += "\n";
        }
        if (end == nullptr) return 0;
        piece = end + kLineBreakBytes;
    }
}

SStackDumper* createStackDumper() {
    return new (std::nothrow) SStackDumper;
}

void destroyStackDumper(SStackDumper* dumper) {
    delete dumper;
}

void getStackDump(SStackDumper* dumper, SAnsiString& out, int32_t skip) {
    if (dumper == nullptr) return;
    if (dumper->status == 0) {
        // The dumper's own frame is the first one printed after the heading.
        dumper->callbacks.startDump(skip + 1);
        std::string stack;
        if (platform::describeCallStack(stack)) {
            // The last line's break ends the text rather than starting an empty line.
            if (stack.size() >= kLineBreakBytes) stack.resize(stack.size() - kLineBreakBytes);
            dumper->callbacks.Output(kAllOutput, stack.c_str());
        } else {
            dumper->status = kStackDumpFailed;
            dumper->errorText = kCaptureFailed;
        }
    }
    if (dumper->status != 0) {
        dumper->callbacks.Output(kAllOutput, kFailurePrefix);
        dumper->callbacks.Output(kAllOutput, dumper->errorText.c_str());
    }
    out = dumper->callbacks.getText();
}

}  // namespace MorlibKQ500
