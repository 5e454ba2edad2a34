// TextBuffer.cpp - inserting into a growable heap text. Lengths are measured with a bound and
// checked against what the 16-bit capacity and the legacy lengths can hold before anything is
// written, so a long statement is refused instead of overflowing its block.
#include "TextBuffer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "olddb/LegacyTypes.h"

namespace {

// The text's length, or more than kMaxLegacyTextLength for one that is too long.
size_t boundedLength(const char* text) {
    return strnlen(text, kMaxLegacyTextLength + 1);
}

// True when `insert` lies inside the block of `text`, which a growth would free under it.
bool liesWithin(const char* insert, const char* text, size_t length) {
    auto at = reinterpret_cast<uintptr_t>(insert), begin = reinterpret_cast<uintptr_t>(text);
    return at >= begin && at <= begin + length;
}

int insertAt(char** text, const char* insert, size_t position, uint16_t* capacity) {
    const size_t length = boundedLength(*text);
    const size_t insertLength = boundedLength(insert);
    const size_t newLength = length + insertLength;
    if (position > length || newLength > kMaxLegacyTextLength) return 0;

    std::string aliased;
    if (liesWithin(insert, *text, length)) {
        aliased.assign(insert, insertLength);
        insert = aliased.c_str();
    }
    if (newLength > *capacity) {
        // At most 2 x 32767, which the 16-bit capacity still holds.
        const size_t grownCapacity = newLength * 2;
        char* grown = static_cast<char*>(std::malloc(grownCapacity + 1));
        if (grown == nullptr) return 0;
        std::memcpy(grown, *text, length + 1);
        std::free(*text);
        *text = grown;
        *capacity = static_cast<uint16_t>(grownCapacity);
    }
    if (insertLength == 0) return 1;
    char* at = *text + position;
    std::memmove(at + insertLength, at, length - position);
    std::memcpy(at, insert, insertLength);
    (*text)[newLength] = '\0';
    return 1;
}

}  // namespace

int InsertText(char** text, const char* insert, uint16_t position, uint16_t* capacity) {
    if (text == nullptr || *text == nullptr || insert == nullptr || capacity == nullptr) return 0;
    return insertAt(text, insert, position, capacity);
}

int AppendText(char** text, const char* insert, uint16_t* capacity) {
    if (text == nullptr || *text == nullptr || insert == nullptr || capacity == nullptr) return 0;
    return insertAt(text, insert, boundedLength(*text), capacity);
}
