// SAnsiStringConversion.cpp - narrow strings from UTF-16, ASCII and byte buffers, and their text
// into caller UTF-16 buffers; characters that do not convert become '?'.
#include <cstring>
#include <string>

#include "TextConversion.h"
#include "morlib/Assert.h"
#include "morlib/SAnsiString.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500 {

bool SAnsiString::fromWide(const char16_t* text) {
    if (text == nullptr) {
        makeEmpty();
        return true;
    }
    uint32_t needed = internal::narrowBytesNeeded(text);
    MORLIB_ASSERT_MSG(needed != 0, "SWCharString::getNBytesForMBCS returns invalid length -1");
    if (needed == 0) return false;
    if (needed == 1) {
        makeEmpty();
        return true;
    }
    internal::ErrnoGuard keepErrno;
    // The new block is made before the old one goes, so a failed allocation keeps the old text.
    Buffer* fresh = newBlock(needed);
    char* out = fresh->chars();
    uint32_t last = needed - 1;  // the terminator's place
    size_t written = platform::crt::wcstombs(out, text, needed);
    if (written == platform::crt::kConversionError)
        written = internal::narrowCharsInto(out, last, text);
    replaceBuffer(fresh);
    setLength(static_cast<uint32_t>(written < last ? written : last));
    return true;
}

bool SAnsiString::fromMBCS(const char* inBuffer) {
    MORLIB_ASSERT(inBuffer != 0);
    assign(inBuffer);
    return true;
}

bool SAnsiString::fromASCII(const char* text) {
    if (text == nullptr || text[0] == 0) {
        attachBuffer(GetStaticEmptyBuffer(), false);
        return true;
    }
    for (const char* at = text; *at != 0; ++at) {
        bool ascii = static_cast<unsigned char>(*at) <= 0x7F;
        MORLIB_ASSERT_MSG(ascii, "Not a valid ASCII string in MBCS");
        if (!ascii) return false;
    }
    *this = SAnsiString(text);
    return true;
}

bool SAnsiString::fromUnicodeBuffer(const void* bytes, uint32_t byteCount) {
    if (bytes == nullptr || byteCount < sizeof(char16_t)) {
        makeEmpty();
        return true;
    }
    // Copied out first: the bytes need not be aligned for UTF-16 units, nor terminated.
    std::u16string units(byteCount / sizeof(char16_t), u'\0');
    std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t));
    return fromWide(units.c_str());
}

uint32_t SAnsiString::toWide(char16_t* buffer, uint32_t byteSize) const {
    uint32_t room = byteSize / sizeof(char16_t);
    if (buffer == nullptr || room == 0) return 0;
    internal::ErrnoGuard keepErrno;
    size_t needed = platform::crt::mbstowcs(nullptr, c_str(), 0);
    if (needed != platform::crt::kConversionError && needed < room) {
        platform::crt::mbstowcs(buffer, c_str(), room);
        buffer[needed] = 0;
        return static_cast<uint32_t>(needed + 1);
    }
    // Character by character: '?' for what does not convert, cut where the buffer ends.
    uint32_t written = internal::widenCharsInto(buffer, room - 1, c_str());
    buffer[written] = 0;
    return written + 1;
}

}  // namespace MorlibKQ500
