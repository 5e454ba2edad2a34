// SWCharStringConversion.cpp - UTF-16 strings from narrow text in the current code page, and
// their text into caller byte buffers; characters that do not convert become '?'.
#include "TextConversion.h"
#include "morlib/SWCharString.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500 {

bool SWCharString::fromMBCS(const char* text) {
    if (text == nullptr || text[0] == 0) {
        makeEmpty();
        return true;
    }
    internal::ErrnoGuard keepErrno;
    size_t count = platform::crt::mbstowcs(nullptr, text, 0);
    bool convertsWhole = count != platform::crt::kConversionError;
    if (!convertsWhole) count = internal::wideUnitsNeeded(text);
    // The new block is made before the old one goes, so a failed allocation keeps the old text.
    Buffer* fresh = newBlock(uint64_t{count} + 1);
    char16_t* out = fresh->chars();
    if (convertsWhole)
        platform::crt::mbstowcs(out, text, count + 1);
    else
        internal::widenCharsInto(out, static_cast<uint32_t>(count), text);
    replaceBuffer(fresh);
    setLength(static_cast<uint32_t>(count));
    return true;
}

uint32_t SWCharString::getNBytesForMBCS() const {
    return internal::narrowBytesNeeded(c_str());
}

uint32_t SWCharString::toMBCS(char* buffer, uint32_t size) const {
    if (buffer == nullptr || size == 0) return 0;
    internal::ErrnoGuard keepErrno;
    size_t needed = platform::crt::wcstombs(nullptr, c_str(), 0);
    if (needed != platform::crt::kConversionError && needed < size) {
        platform::crt::wcstombs(buffer, c_str(), size);
        buffer[needed] = 0;
        return static_cast<uint32_t>(needed + 1);
    }
    // Character by character: '?' for what does not convert; a character that does not fit
    // whole before the terminator's place fills the rest with '?'.
    uint32_t written = internal::narrowCharsInto(buffer, size - 1, c_str());
    buffer[written] = 0;
    return written + 1;
}

}  // namespace MorlibKQ500
