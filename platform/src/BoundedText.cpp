// BoundedText.cpp - bounded copies of UTF-16 text into callers' buffers, as UTF-16 and as narrow
// text of a code page.
#include "BoundedText.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/CodePage.h"

namespace platform::detail {

size_t copyWideBounded(const char16_t* text, size_t length, char16_t* out, size_t size) {
    if (out == nullptr || size == 0) return 0;
    if (text == nullptr) length = 0;
    size_t count = std::min(length, size - 1);
    // Cutting between the halves of a pair would leave a lone surrogate: cut before the pair.
    if (count < length && count > 0 && isHighSurrogate(text[count - 1])) --count;
    std::copy(text, text + count, out);
    out[count] = u'\0';
    return count;
}

// Converted one character at a time, so that the cut falls between whole characters of the code
// page (a double-byte character is never split).
size_t copyNarrowBounded(uint32_t codePage, const char16_t* text, size_t length, char* out, size_t size) {
    if (out == nullptr || size == 0) return 0;
    if (text == nullptr) length = 0;
    size_t written = 0;
    for (size_t i = 0; i < length;) {
        size_t units = isHighSurrogate(text[i]) && i + 1 < length && isLowSurrogate(text[i + 1]) ? 2 : 1;
        std::string piece = wideToNarrow(codePage, std::u16string(text + i, units));
        if (written + piece.size() > size - 1) break;
        std::memcpy(out + written, piece.data(), piece.size());
        written += piece.size();
        i += units;
    }
    out[written] = '\0';
    return written;
}

}  // namespace platform::detail
