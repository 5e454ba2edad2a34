// BoundedCopy.cpp - the bounded copies into caller buffers, cut at character boundaries.
#include "morlib/BoundedCopy.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>

#include "NarrowWalk.h"

namespace MorlibKQ500 {

// `limit` keeps one byte back for the terminator. With `size` 4 and a large `count` it is 3: after
// one two-byte character `used` is 2, a second would reach 4, so only the first is copied. The
// answer is 0 in every case, so the caller cannot tell a cut text from a whole one.
int copyBounded(char* dest, size_t size, const char* source, size_t count) {
    if (dest == nullptr || size == 0) return 0;
    size_t limit = std::min(count, size - 1);
    size_t used = 0;
    if (source != nullptr) {
        while (source[used] != 0) {
            size_t bytes = internal::charBytesAt(source + used);
            if (used + bytes > limit) break;
            used += bytes;
        }
        std::memcpy(dest, source, used);
    }
    dest[used] = 0;
    return 0;
}

int CopyWideN(char16_t* dest, size_t size, const char16_t* source, size_t count) {
    if (dest == nullptr || size == 0) return 0;
    size_t limit = std::min(count, size - 1);
    size_t used = 0;
    if (source != nullptr) {
        while (used < limit && source[used] != 0) ++used;
        // A pair cut in two would leave half a character.
        if (used > 0 && U16_IS_LEAD(source[used - 1]) && U16_IS_TRAIL(source[used])) --used;
        std::memcpy(dest, source, used * sizeof(char16_t));
    }
    dest[used] = 0;
    return 0;
}

int copyWideBounded(char16_t* dest, size_t size, const char16_t* source) {
    // With `size` as the count, `size - 1` is the only bound on the units copied.
    return CopyWideN(dest, size, source, size);
}

// Fills exactly `count` bytes, zeros after the text; a source of `count` or more bytes leaves
// `dest` without a terminator.
void copyNarrowN(char* dest, const char* source, size_t count) {
    if (dest == nullptr || source == nullptr) return;
    size_t copied = strnlen(source, count);
    std::memcpy(dest, source, copied);
    std::memset(dest + copied, 0, count - copied);
}

}  // namespace MorlibKQ500
