// TextConversion.cpp - single characters between the current code page and UTF-16, and the byte
// count of a UTF-16 text in the code page.
#include "TextConversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "morlib/SMBChar.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500::internal {

namespace {

// Converts characters between UTF-16 and the current code page one at a time, and measures the
// room a text needs. The loops advance by what narrowCharAt and widenCharAt answer and add up the
// output these report, so measuring and writing agree. Both use the runtime's one-unit call and
// turn to its whole-text call for a surrogate pair. Input must be null-terminated, since the loops
// look for nothing else to end the text.
bool isLeadUnit(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isTrailUnit(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The C runtime converts one unit at a time; a character beyond one unit (a surrogate pair, a
// four-byte UTF-8 sequence) goes through its whole-text conversion instead.
int narrowPair(const char16_t* pair, char (&out)[kMaxNarrowCharBytes]) {
    const char16_t units[] = {pair[0], pair[1], 0};
    const size_t bytes = platform::crt::wcstombs(out, units, sizeof out);
    // A result that fills all 8 bytes has no terminator and may be cut short, so it counts as a
    // failure, like an error or an empty result.
    return bytes == platform::crt::kConversionError || bytes == 0 || bytes >= sizeof out
               ? -1
               : static_cast<int>(bytes);
}

int widenLongChar(const char* at, int length, char16_t (&out)[kMaxWideCharUnits]) {
    char bytes[SMBChar::kMaxBytes + 1] = {};
    std::memcpy(bytes, at, static_cast<size_t>(length));
    // The third unit lets a result longer than one character show up as a count above 2, which is
    // then refused instead of being cut.
    char16_t units[kMaxWideCharUnits + 1] = {};
    const size_t count = platform::crt::mbstowcs(units, bytes, std::size(units));
    if (count == platform::crt::kConversionError || count == 0 || count > kMaxWideCharUnits)
        return 0;
    std::copy_n(units, count, out);
    return static_cast<int>(count);
}

}  // namespace

uint32_t narrowBytesNeeded(const char16_t* text) {
    ErrnoGuard keepErrno;
    size_t bytes = platform::crt::wcstombs(nullptr, text, 0);
    if (bytes != platform::crt::kConversionError) return static_cast<uint32_t>(bytes + 1);
    uint32_t total = 1;
    char narrow[kMaxNarrowCharBytes];
    for (const char16_t* at = text; *at != 0;) {
        uint32_t charBytes = 0;
        at += narrowCharAt(at, narrow, charBytes);
        total += charBytes;
    }
    return total;
}

uint32_t narrowCharAt(const char16_t* at, char (&out)[kMaxNarrowCharBytes], uint32_t& bytes) {
    // At the end of the text at[1] is the terminator, which fails the trail test, so a lone lead
    // unit goes to wctomb.
    if (isLeadUnit(at[0]) && isTrailUnit(at[1])) {
        const int length = narrowPair(at, out);
        bytes = length > 0 ? static_cast<uint32_t>(length) : 1;
        if (length <= 0) out[0] = kNarrowReplacement;
        // Both units are consumed even on failure, so a pair gives one '?' and not two.
        return 2;
    }
    const int length = platform::crt::wctomb(out, at[0]);
    bytes = length > 0 ? static_cast<uint32_t>(length) : 1;
    if (length <= 0) out[0] = kNarrowReplacement;
    return 1;
}

uint32_t widenCharAt(const char* at, char16_t (&out)[kMaxWideCharUnits], uint32_t& units) {
    // The window ends at the terminator, so a character cut off at the end of the text does not
    // convert and nothing beyond is read.
    const size_t window = strnlen(at, SMBChar::kMaxBytes);
    units = 1;
    int bytes = platform::crt::mbtowc(&out[0], at, window);
    if (bytes > 0) return static_cast<uint32_t>(bytes);
    // Valid bytes of a character beyond one unit, or bytes that do not convert.
    bytes = platform::crt::mblen(at, window);
    if (bytes > 1) {
        const int count = widenLongChar(at, bytes, out);
        if (count > 0) {
            units = static_cast<uint32_t>(count);
            return static_cast<uint32_t>(bytes);
        }
    }
    out[0] = kWideReplacement;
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
    for (const char16_t* at = text; *at != 0;) {
        uint32_t bytes = 0;
        at += narrowCharAt(at, narrow, bytes);
        // With room for 5 and 4 bytes written, a 2-byte character leaves one '?' and the answer is
        // 5.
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
    for (const char* at = text; *at != 0;) {
        char16_t wide[kMaxWideCharUnits];
        uint32_t units = 0;
        const uint32_t bytes = widenCharAt(at, wide, units);
        // Stops without filling: with room for 3 and 2 units written, a surrogate pair is left out
        // and the answer is 2.
        if (written + units > room) break;
        std::copy_n(wide, units, out + written);
        written += units;
        at += bytes;
    }
    return written;
}

uint32_t wideUnitsNeeded(const char* text) {
    uint32_t count = 0;
    for (const char* at = text; *at != 0;) {
        char16_t wide[kMaxWideCharUnits];
        uint32_t units = 0;
        at += widenCharAt(at, wide, units);
        count += units;
    }
    return count;
}

}  // namespace MorlibKQ500::internal
