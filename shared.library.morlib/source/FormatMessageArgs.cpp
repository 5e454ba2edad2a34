// FormatMessageArgs.cpp - the message front: printf-style formats made positional, then the
// arguments substituted by an SMessageFormatter.
#include "morlib/FormatMessageArgs.h"

#include <cstring>

#include "NarrowWalk.h"
#include "TextConversion.h"
#include "morlib/CharClass.h"
#include "morlib/SMessageFormatter.h"

namespace MorlibKQ500 {
namespace {

constexpr char kPercent = '%';
constexpr char kPrecisionMark = '.';
constexpr const char* kSizeLetters = "hlL";
constexpr const char* kConversionLetters = "sdipfFeExXougGcn";
constexpr SMBChar kMessageMarker{'%'};
constexpr int kMaxFormatArgs = 12;

bool isOneOf(char c, const char* letters) {
    return c != 0 && std::strchr(letters, c) != nullptr;
}

const char* skipDigits(const char* at) {
    while (*at != 0 && IsDigitChar(internal::wideCharAt(at))) at += internal::charBytesAt(at);
    return at;
}

// After the width of a printf directive: skips the precision ('.' and digits) and the size
// letter. Answers where the conversion letter stands.
const char* skipPrecisionAndSize(const char* at) {
    if (*at == kPrecisionMark) at = skipDigits(at + 1);
    if (isOneOf(*at, kSizeLetters)) ++at;
    return at;
}

// The first '%' at or after `at`, walking by character; null when there is none.
const char* findPercent(const char* at) {
    for (; *at != 0; at += internal::charBytesAt(at)) {
        if (*at == kPercent) return at;
    }
    return nullptr;
}

}  // namespace

SAnsiString toPositionalFormat(const SAnsiString& format) {
    const char* rest = format.c_str();
    if (findPercent(rest) == nullptr) return format;
    SAnsiString converted;
    int ordinal = 1;
    for (const char* percent; (percent = findPercent(rest)) != nullptr;) {
        converted.append(rest, static_cast<uint32_t>(percent - rest));
        const char* width = percent + 1;
        const char* widthEnd = skipDigits(width);
        // A marker at the end, or a marker followed by white space, is a positional format's.
        if (*widthEnd == 0 || IsSpaceChar(internal::wideCharAt(widthEnd))) return format;
        const char* letter = skipPrecisionAndSize(widthEnd);
        const bool hasConversion = isOneOf(*letter, kConversionLetters);
        // Digits that no whole directive follows are a positional marker ("%1.", "%2:"):
        // they stay as they stand and take no ordinal.
        if (widthEnd != width && !hasConversion) {
            converted.append(percent, static_cast<uint32_t>(widthEnd - percent));
            rest = widthEnd;
            continue;
        }
        converted += SMBChar(kPercent);
        converted << ordinal++;
        rest = hasConversion ? letter + 1 : letter;
    }
    converted += rest;
    return converted;
}

void FormatMessageArgs(SAnsiString& out, const char* format, const SFormatArg& arg1,
                       const SFormatArg& arg2, const SFormatArg& arg3, const SFormatArg& arg4,
                       const SFormatArg& arg5, const SFormatArg& arg6, const SFormatArg& arg7,
                       const SFormatArg& arg8, const SFormatArg& arg9, const SFormatArg& arg10,
                       const SFormatArg& arg11, const SFormatArg& arg12) {
    if (format == nullptr) {
        out.makeEmpty();
        return;
    }
    const SFormatArg* args[kMaxFormatArgs] = {&arg1, &arg2, &arg3, &arg4,  &arg5,  &arg6,
                                              &arg7, &arg8, &arg9, &arg10, &arg11, &arg12};
    SMessageFormatter formatter(toPositionalFormat(SAnsiString(format)), kMessageMarker);
    for (const SFormatArg* arg : args) {
        if (arg->absent) break;
        formatter.addArg(arg->text);
    }
    formatter.format(out);
}

}  // namespace MorlibKQ500
