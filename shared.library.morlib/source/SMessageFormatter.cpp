// SMessageFormatter.cpp - substitution of numbered markers by their arguments, walking the format
// character by character in the current code page.
#include "morlib/SMessageFormatter.h"

#include "NarrowWalk.h"
#include "morlib/NumberDigits.h"
#include "morlib/NumberText.h"

namespace MorlibKQ500 {
namespace {

constexpr uint32_t kInitialOutputRoom = 1024;

// moreArgs_ starts with room for this many arguments and doubles whenever it is full.
constexpr int kFirstMoreCapacity = 15;

// Argument numbers stop growing here: any number this large names no argument, and reading
// more digits must not overflow.
constexpr int kArgNumberCeiling = 100000000;

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool charIs(const char* at, SMBChar c) {
    return SMBChar(at) == c;
}

// Reads the digits at `at` into an argument number and moves `at` past them.
int readArgNumber(const char*& at) {
    int n = 0;
    for (; isDecimalDigit(*at); ++at) {
        if (n < kArgNumberCeiling) n = n * 10 + (*at - '0');
    }
    return n;
}

void appendRun(SAnsiString& out, const char* from, const char* to) {
    out.append(from, static_cast<uint32_t>(to - from));
}

}  // namespace

SMessageFormatter::SMessageFormatter(const SAnsiString& format, SMBChar marker)
    : format_(format), marker_(marker) {}

void SMessageFormatter::addArg(const SAnsiString& text) {
    ++argCount_;
    storeArg(text);
}

void SMessageFormatter::addArg(int value) {
    ++argCount_;
    if (argCount_ > kDirectArgs) {
        storeArg(IntToSAnsiString(value, 10));
        return;
    }
    WriteSignedDigits(numberArgs_[argCount_ - 1], value, 10);
}

void SMessageFormatter::storeArg(const SAnsiString& text) {
    const int k = argCount_;
    if (k <= kDirectArgs) {
        stringArgs_[k - 1] = text;
        numberArgs_[k - 1][0] = 0;
        return;
    }
    if (k == kDirectArgs + 1) {
        moreCapacity_ = kFirstMoreCapacity;
        moreArgs_.setSize(moreCapacity_, moreCapacity_);
    } else if (k >= moreCapacity_ + kDirectArgs + 1) {
        moreCapacity_ *= 2;
        moreArgs_.setSize(moreCapacity_, moreCapacity_);
    }
    moreArgs_.setAt(k - kDirectArgs - 1, text);
}

void SMessageFormatter::appendArg(SAnsiString& out, int n) const {
    if (n > kDirectArgs) {
        out += moreArgs_.getAt(n - kDirectArgs - 1);
        return;
    }
    const char* number = numberArgs_[n - 1];
    if (number[0] != 0) {
        out += number;
        return;
    }
    out += stringArgs_[n - 1];
}

void SMessageFormatter::format(SAnsiString& out) const {
    SAnsiString result;
    result.reserveChars(kInitialOutputRoom);
    const char* pending = format_.c_str();  // the format text not yet copied
    const char* at = pending;
    while (*at != 0) {
        const uint32_t bytes = internal::charBytesAt(at);
        if (charIs(at, kFormatEscape)) {
            appendRun(result, pending, at);
            at += bytes;
            if (charIs(at, kFormatEscape)) {
                result += kFormatEscape;
                at += internal::charBytesAt(at);
            }
            pending = at;
            continue;
        }
        if (!charIs(at, marker_)) {
            at += bytes;
            continue;
        }
        const char* markerStart = at;
        at += bytes;
        if (*at < '1' || *at > '9') continue;  // no argument number: the marker is text
        const int n = readArgNumber(at);
        if (n > argCount_) continue;  // names no argument: marker and digits are text
        appendRun(result, pending, markerStart);
        appendArg(result, n);
        pending = at;
    }
    appendRun(result, pending, at);
    out = result;
}

}  // namespace MorlibKQ500
