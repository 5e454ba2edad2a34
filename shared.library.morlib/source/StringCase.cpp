// StringCase.cpp - upper- and lower-casing in place: UTF-16 through the wide C runtime, narrow
// characters through UTF-16 and back into the current code page.
#include "morlib/StringCase.h"

#include <cstring>
#include <string>

#include "NarrowWalk.h"
#include "TextConversion.h"
#include "morlib/Assert.h"
#include "morlib/SMBChar.h"
#include "platform/CRuntime.h"
#include "platform/WideCRuntime.h"

namespace MorlibKQ500 {
namespace {

// Changes case in place, with wide text handed whole to the C runtime and narrow text taken one
// character at a time. Each narrow character is widened, mapped and narrowed again by mapCharCase,
// which the upper and lower entry points call with their own mapping and messages. Since a
// character's byte count can change, the string loop reads from a copy and keeps separate read and
// write positions.
struct CaseMessages {
    const char* toWideFailed;
    const char* backFailed;
};

constexpr CaseMessages kUpperMessages{"MakeUpperCaseChar: Fail to convert to wchar_t",
                                      "MakeUpperCaseChar: Fail to convert back to MBCS"};
constexpr CaseMessages kLowerMessages{"MakeLowerCaseChar: Fail to convert to wchar_t",
                                      "MakeLowerCaseChar: Fail to convert back to MBCS"};

// On failure neither the bytes at `at` nor byteCount change. size matters only when the mapped
// form is longer than the old one.
bool mapCharCase(char* at, size_t size, uint32_t& byteCount, char16_t (*map)(char16_t),
                 const CaseMessages& messages) {
    if (at == nullptr) return false;
    char16_t wide = 0;
    int oldBytes = platform::crt::mbtowc(&wide, at, strnlen(at, SMBChar::kMaxBytes));
    bool toWide = oldBytes >= 0;
    MORLIB_ASSERT_MSG(toWide, messages.toWideFailed);
    if (!toWide) return false;
    // Zero bytes means the terminator was read: success, with nothing to map.
    if (oldBytes == 0) {
        byteCount = 0;
        return true;
    }
    char mapped[internal::kMaxNarrowCharBytes];
    int newBytes = platform::crt::wctomb(mapped, map(wide));
    bool back = newBytes > 0;
    MORLIB_ASSERT_MSG(back, messages.backFailed);
    if (!back) return false;
    if (newBytes > oldBytes && static_cast<size_t>(newBytes) > size) return false;
    // A shorter form leaves the old trailing bytes behind it, so the caller must close the gap
    // using byteCount.
    std::memcpy(at, mapped, newBytes);
    byteCount = static_cast<uint32_t>(newBytes);
    return true;
}

}  // namespace

// The size is ignored, so the text must be terminated.
void MakeUpperCase(char16_t* text, size_t /*size*/) {
    platform::crt::wcsupr(text);
}

void MakeUpperCase(char* text, size_t size) {
    if (text == nullptr || text[0] == 0) return;
    // Output overwrites text while later characters are still to be read, hence the copy.
    const std::string source(text);
    const size_t limit = size == kTextLengthSize ? source.size() : size;
    size_t in = 0;
    size_t out = 0;
    while (in < source.size()) {
        uint32_t oldBytes = internal::charBytesAt(source.c_str() + in);
        // A character that crosses the limit is not split; the text is cut off before it.
        if (in + oldBytes > limit) break;
        char piece[internal::kMaxNarrowCharBytes] = {};
        std::memcpy(piece, source.c_str() + in, oldBytes);
        uint32_t newBytes = oldBytes;
        // The output may use the room the text had up to the end of this character: a longer
        // form fits only where earlier characters became shorter.
        size_t room = in + oldBytes - out;
        // If a 3-byte character shrank to 2, in is 3 and out is 2, so a following 2-byte character
        // has room for 3 bytes.
        if (!MakeUpperCaseChar(piece, room, newBytes)) {
            // A character that cannot be mapped, or whose new form is too long, is kept as it was.
            std::memcpy(piece, source.c_str() + in, oldBytes);
            newBytes = oldBytes;
        }
        std::memcpy(text + out, piece, newBytes);
        out += newBytes;
        in += oldBytes;
    }
    // out never passes in, so the terminator lands at or before the original one.
    text[out] = 0;
}

bool MakeUpperCaseChar(char* at, size_t size, uint32_t& byteCount) {
    return mapCharCase(at, size, byteCount, platform::crt::towupper, kUpperMessages);
}

bool MakeLowerCaseChar(char* at, size_t size, uint32_t& byteCount) {
    return mapCharCase(at, size, byteCount, platform::crt::towlower, kLowerMessages);
}

}  // namespace MorlibKQ500
