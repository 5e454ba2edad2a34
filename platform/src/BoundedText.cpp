// BoundedText.cpp - bounded copies of UTF-16 text into callers' buffers, as UTF-16 and as narrow
// text of a code page.
#include "BoundedText.h"

#include <algorithm>

namespace platform::detail {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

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

}  // namespace platform::detail
