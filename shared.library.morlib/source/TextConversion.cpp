// TextConversion.cpp - single characters between the current code page and UTF-16, and the byte
// count of a UTF-16 text in the code page.
#include "TextConversion.h"

#include <cstring>

#include "morlib/SMBChar.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500::internal {

uint32_t narrowBytesNeeded(const char16_t* text) {
    ErrnoGuard keepErrno;
    size_t bytes = platform::crt::wcstombs(nullptr, text, 0);
    if (bytes != platform::crt::kConversionError) return static_cast<uint32_t>(bytes + 1);
    uint32_t total = 1;
    char narrow[kMaxNarrowCharBytes];
    for (const char16_t* at = text; *at != 0; ++at) total += narrowOneUnit(*at, narrow);
    return total;
}

int narrowOneUnit(char16_t unit, char (&out)[kMaxNarrowCharBytes]) {
    int bytes = platform::crt::wctomb(out, unit);
    if (bytes > 0) return bytes;
    out[0] = kNarrowReplacement;
    return 1;
}

uint32_t widenOneChar(const char* at, char16_t& out) {
    int bytes = platform::crt::mbtowc(&out, at, strnlen(at, SMBChar::kMaxBytes));
    if (bytes > 0) return static_cast<uint32_t>(bytes);
    out = kWideReplacement;
    return 1;
}

uint32_t narrowCharsInto(char* out, uint32_t room, const char16_t* text) {
    uint32_t written = 0;
    char narrow[kMaxNarrowCharBytes];
    for (const char16_t* at = text; *at != 0; ++at) {
        auto bytes = static_cast<uint32_t>(narrowOneUnit(*at, narrow));
        if (written + bytes > room) {
            std::memset(out + written, kNarrowReplacement, room - written);
            return room;
        }
        std::memcpy(out + written, narrow, bytes);
        written += bytes;
    }
    return written;
}

uint32_t widenCharsInto(char16_t* out, uint32_t room, const char* text) {
    uint32_t written = 0;
    for (const char* at = text; *at != 0 && written < room; ++written)
        at += widenOneChar(at, out[written]);
    return written;
}

}  // namespace MorlibKQ500::internal
