// SAnsiString.cpp - comparison, search, sub-strings, appends and changes in place of narrow
// text, walked character by character in the current code page.
#include "morlib/SAnsiString.h"

#include <cstring>

#include "CompareOrder.h"
#include "NarrowWalk.h"
#include "morlib/Assert.h"
#include "morlib/NumberDigits.h"
#include "platform/CRuntime.h"

namespace MorlibKQ500 {
namespace {

// Whether `pattern` (whose characters are all valid) starts at `at`, comparing character by
// character: characters of different byte length differ.
bool matchesAt(const char* at, const char* pattern) {
    while (*pattern != 0) {
        uint32_t patternBytes = internal::charBytesAt(pattern);
        // Lengths are compared first, so a single byte never matches the lead byte of a longer
        // character and memcmp reads the same count on both sides.
        if (internal::charBytesAt(at) != patternBytes) return false;
        if (std::memcmp(at, pattern, patternBytes) != 0) return false;
        at += patternBytes;
        pattern += patternBytes;
    }
    // An empty pattern arrives here at once, so it matches at whatever position it is tried.
    return true;
}

// Checks the precondition of matchesAt before find starts its search. An empty text passes.
bool allCharsValid(const char* text) {
    for (; *text != 0; text += internal::charBytesAt(text)) {
        if (internal::mbLengthAt(text) < 0) return false;
    }
    return true;
}

}  // namespace

SAnsiString::SAnsiString(SMBChar c) {
    if (c.isEmpty()) return;
    uint32_t bytes = c.getByteCount();
    // Room is taken for the longest character plus a terminator, whatever the size of c; setLength
    // below records the bytes really used.
    allocate(SMBChar::kMaxBytes + 1);
    std::memcpy(writableText(), c.getBytes(), bytes);
    setLength(bytes);
}

// Stops at the first zero byte and ignores the code page, so two texts are equal only when their
// bytes are.
bool SAnsiString::operator==(const SAnsiString& other) const {
    return std::strcmp(c_str(), other.c_str()) == 0;
}

int SAnsiString::compare(const SAnsiString& other) const {
    // strcmp orders by unsigned bytes.
    return internal::clampOrder(std::strcmp(c_str(), other.c_str()));
}

// The length decides before any content does: "b" comes before "aa" here, while compare puts "aa"
// first. Equal lengths are compared over the full byte count, past any zero byte.
int SAnsiString::compareBinary(const SAnsiString& other) const {
    if (getLength() != other.getLength()) return getLength() < other.getLength() ? -1 : 1;
    return internal::clampOrder(std::memcmp(c_str(), other.c_str(), getLength()));
}

int SAnsiString::collate(const SAnsiString& other) const {
    int order = platform::crt::mbscoll(c_str(), other.c_str());
    // A failed collation falls back to a comparison without it. Unlike in compare, neither result
    // goes through clampOrder, so callers should test only the sign.
    if (order == platform::crt::kCollateError) return platform::crt::mbscmp(c_str(), other.c_str());
    return order;
}

int SAnsiString::compareNoCase(const SAnsiString& other) const {
    int order = platform::crt::mbsicoll(c_str(), other.c_str());
    // The error value has to be replaced before clampOrder sees it, or it would pass for an
    // ordinary order.
    if (order == platform::crt::kCollateError)
        order = platform::crt::stricmp(c_str(), other.c_str());
    return internal::clampOrder(order);
}

SAnsiString::Iterator SAnsiString::find(const SAnsiString& other) const {
    // An empty text gives end() even when other is empty too; a text with content gives begin()
    // for an empty other.
    if (isEmpty() || !allCharsValid(other.c_str())) return end();
    // Tried at every character, never inside one: a trail byte is no place to find a text.
    for (Iterator at = begin(); *at != 0; at += internal::charBytesAt(at)) {
        if (matchesAt(at, other.c_str())) return at;
    }
    return end();
}

// Steps by whole characters from the clamped start, so a search for a backslash does not stop at a
// trail byte 0x5C. This holds only if the start is itself the first byte of a character.
SAnsiString::Iterator SAnsiString::findCharFrom(Iterator from, SMBChar c) const {
    for (Iterator at = clamp(from); *at != 0;) {
        uint32_t bytes = internal::charBytesAt(at);
        if (std::memcmp(at, c.getBytes(), bytes) == 0) return at;
        at += bytes;
    }
    return end();
}

// Counts the characters before iter. With characters of 2, 1 and 1 bytes, begin() + 2 gives 1. A
// position inside a character, such as begin() + 1, is overshot by the walk; after the assertion
// the second loop counts the rest and the result is the total, 3, the same as for end().
uint32_t SAnsiString::indexOf(Iterator iter) const {
    uint32_t count = 0;
    Iterator iter2 = begin();
    for (; iter2 < iter && *iter2 != 0; iter2 += internal::charBytesAt(iter2)) ++count;
    MORLIB_ASSERT(iter2 == iter);
    if (iter2 == iter) return count;
    for (; *iter2 != 0; iter2 += internal::charBytesAt(iter2)) ++count;
    return count;
}

SAnsiString::Iterator SAnsiString::nextChar(Iterator it) const {
    it = clamp(it);
    return it + internal::charBytesAt(it);
}

SAnsiString::Iterator SAnsiString::advance(Iterator it, uint32_t n) const {
    return internal::advanceChars(clamp(it), n);
}

SMBChar SAnsiString::charAt(Iterator it) const {
    return SMBChar(clamp(it));
}

SMBChar SAnsiString::getAt(uint32_t index) const {
    return SMBChar(advance(begin(), index));
}

SAnsiString SAnsiString::left(uint32_t n) const {
    return leftOf(advance(begin(), n));
}

SAnsiString SAnsiString::leftOf(Iterator it) const {
    it = clamp(it);
    // At the end the whole string is the answer, so it is returned without being rebuilt from its
    // bytes.
    if (it == end()) return *this;
    return SAnsiString(begin(), static_cast<uint32_t>(it - begin()));
}

SAnsiString SAnsiString::mid(uint32_t index) const {
    Iterator from = advance(begin(), index);
    if (from == begin()) return *this;
    return SAnsiString(from, static_cast<uint32_t>(end() - from));
}

SAnsiString SAnsiString::operator+(const SAnsiString& other) const {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    SAnsiString joined;
    // The joint length is requested once, ahead of both appends.
    joined.reserve(getLength() + other.getLength());
    joined.append(c_str(), getLength());
    joined.append(other.c_str(), other.getLength());
    return joined;
}

SAnsiString& SAnsiString::operator+=(const SAnsiString& other) {
    append(other.c_str(), other.getLength());
    return *this;
}

SAnsiString& SAnsiString::operator+=(const char* text) {
    if (text != nullptr) append(text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

SAnsiString& SAnsiString::operator+=(SMBChar c) {
    int bytes = c.getLength();
    // A character whose length is zero or negative adds nothing.
    if (bytes > 0) append(c.getBytes(), static_cast<uint32_t>(bytes));
    return *this;
}

SAnsiString& SAnsiString::operator<<(int value) {
    char digits[kMaxDigitText];
    append(digits, WriteSignedDigits(digits, value, 10));
    return *this;
}

SAnsiString& SAnsiString::operator<<(unsigned int value) {
    char digits[kMaxDigitText];
    append(digits, WriteUnsignedDigits(digits, value, 10));
    return *this;
}

// Removes up to n characters and leaves it at the same offset. In "abcdef" with it at "b" and n =
// 2, offset is 1, span is 2, the 3 bytes of "def" move down and the length becomes 4: "adef".
void SAnsiString::deleteRange(Iterator& it, uint32_t n) {
    it = clamp(it);
    Iterator spanEnd = internal::advanceChars(it, n);
    if (spanEnd == it) return;
    // The place is held as an offset because reserve and writableText may leave the text in
    // another block; the iterator is rebuilt from it at the end.
    auto offset = static_cast<uint32_t>(it - begin());
    auto span = static_cast<uint32_t>(spanEnd - it);
    uint32_t length = getLength();
    reserve(0);
    char* text = writableText();
    std::memmove(text + offset, text + offset + span, length - offset - span);
    setLength(length - span);
    it = begin() + offset;
}

void SAnsiString::deleteAt(uint32_t index) {
    Iterator at = advance(begin(), index);
    deleteRange(at, 1);
}

bool SAnsiString::setAt(Iterator& it, SMBChar c) {
    it = clamp(it);
    // An equal character succeeds before anything is reserved or written.
    if (charAt(it) == c) return true;
    int newBytes = c.getLength();
    int oldBytes = internal::mbLengthAt(it);
    bool valid = newBytes > 0 && oldBytes >= 0;
    MORLIB_ASSERT_MSG(
        valid, "SString::setAt: Cannot set because c is not a valid character in this locale");
    if (!valid) return false;
    auto offset = static_cast<uint32_t>(it - begin());
    uint32_t length = getLength();
    // Putting a 2-byte character over a 1-byte one at offset 1 of a 5-byte text gives a new length
    // of 6, and the 3 tail bytes move from offset 2 to 3.
    uint32_t newLength = length - oldBytes + newBytes;
    reserve(newLength);
    char* text = writableText();
    // The tail moves before the new character is copied in, since a longer character would
    // overwrite its first bytes.
    if (oldBytes != newBytes) {
        std::memmove(text + offset + newBytes, text + offset + oldBytes,
                     length - offset - oldBytes);
    }
    std::memcpy(text + offset, c.getBytes(), newBytes);
    setLength(newLength);
    it = begin() + offset;
    return true;
}

}  // namespace MorlibKQ500
