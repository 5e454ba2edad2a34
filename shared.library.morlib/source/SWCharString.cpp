// SWCharString.cpp - comparison, search, sub-strings, appends and deletion of UTF-16 text.
#include "morlib/SWCharString.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CompareOrder.h"
#include "morlib/Assert.h"
#include "platform/CRuntime.h"
#include "platform/WideCRuntime.h"

namespace MorlibKQ500 {
namespace {

// Compares, searches, cuts and edits UTF-16 text by 16-bit units, so a surrogate pair counts as
// two and can be split. Searches report a miss as end(), and positions or counts that reach past
// the text are cut to its bounds. Both index and iterator deletions end in deleteRange, which
// closes the gap within the string's own buffer.
int compareUnits(const char16_t* a, const char16_t* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    // The loop also stops at the end of a; if b ends there too the texts are equal, otherwise the
    // terminator, being 0, sorts the shorter text first.
    return *a == *b ? 0 : (*a < *b ? -1 : 1);
}

}  // namespace

bool SWCharString::operator==(const SWCharString& other) const {
    // Lengths are compared first, so memcmp never reads past the shorter text.
    return getLength() == other.getLength() &&
           std::memcmp(c_str(), other.c_str(), getLength() * sizeof(char16_t)) == 0;
}

bool SWCharString::operator==(const char16_t* text) const {
    // A null pointer equals an empty string.
    if (text == nullptr) return isEmpty();
    return compareUnits(c_str(), text) == 0;
}

int SWCharString::collate(const SWCharString& other) const {
    int order = platform::crt::wcscoll(c_str(), other.c_str());
    // When the locale cannot order the texts, plain unit values decide, so the caller still gets a
    // usable order.
    if (order == platform::crt::kCollateError) return compareUnits(c_str(), other.c_str());
    return order;
}

int SWCharString::compareNoCase(const SWCharString& other) const {
    int order = platform::crt::wcsicoll(c_str(), other.c_str());
    if (order == platform::crt::kCollateError)
        order = platform::crt::wcsicmp(c_str(), other.c_str());
    return internal::clampOrder(order);
}

SWCharString::Iterator SWCharString::find(const SWCharString& other) const {
    // An empty search text matches at the start; if this string is empty too, that result equals
    // end() and looks like a miss.
    if (other.isEmpty()) return begin();
    const char16_t* found = platform::crt::wcsstr(c_str(), other.c_str());
    return found != nullptr ? found : end();
}

SWCharString::Iterator SWCharString::findCharFrom(Iterator from, char16_t c) const {
    return std::find(clamp(from), end(), c);
}

SWCharString::Iterator SWCharString::reverseFindChar(char16_t c) const {
    for (Iterator at = end(); at != begin();) {
        if (*--at == c) return at;
    }
    return end();
}

uint32_t SWCharString::indexOf(Iterator iter) const {
    Iterator iter2 = clamp(iter);
    MORLIB_ASSERT(iter2 == iter);
    return static_cast<uint32_t>(iter2 - begin());
}

SWCharString::Iterator SWCharString::advance(Iterator it, uint32_t n) const {
    it = clamp(it);
    // The minimum is taken before the addition, so a huge n stops at end() and no pointer beyond
    // the text is formed.
    return it + std::min<size_t>(n, end() - it);
}

SWCharString SWCharString::left(uint32_t n) const {
    if (n >= getLength()) return *this;
    return SWCharString(begin(), n);
}

SWCharString SWCharString::mid(uint32_t index) const {
    if (index == 0) return *this;
    return mid(index, getLength());
}

SWCharString SWCharString::mid(uint32_t index, uint32_t count) const {
    if (index >= getLength()) return SWCharString();
    // Subtracting from the length avoids the overflow that index + count could have: length 5,
    // index 3 and count 4,294,967,295 give 2.
    count = std::min(count, getLength() - index);
    if (index == 0 && count == getLength()) return *this;
    return SWCharString(begin() + index, count);
}

SWCharString SWCharString::right(uint32_t n) const {
    if (n >= getLength()) return *this;
    return SWCharString(end() - n, n);
}

SWCharString& SWCharString::operator+=(const SWCharString& other) {
    append(other.c_str(), other.getLength());
    return *this;
}

SWCharString& SWCharString::operator+=(const char16_t* text) {
    if (text != nullptr)
        append(text, static_cast<uint32_t>(std::char_traits<char16_t>::length(text)));
    return *this;
}

SWCharString& SWCharString::operator+=(char16_t c) {
    // A zero unit is dropped, since it would end the text early for readers that stop at a
    // terminator.
    if (c != 0) append(&c, 1);
    return *this;
}

void SWCharString::deleteRange(Iterator& it, uint32_t n) {
    it = clamp(it);
    auto span = static_cast<uint32_t>(std::min<size_t>(n, end() - it));
    if (span == 0) return;
    // The position is held as a number so that the iterator can be rebuilt from begin() below,
    // even if the text has moved by then.
    auto offset = static_cast<uint32_t>(it - begin());
    uint32_t length = getLength();
    reserve(0);
    char16_t* text = writableText();
    // The ranges may overlap, hence memmove. With length 6, offset 2 and span 3, one unit moves
    // from 5 to 2; the terminator is not moved, and setLength gets the new length 3.
    std::memmove(text + offset, text + offset + span, (length - offset - span) * sizeof(char16_t));
    setLength(length - span);
    it = begin() + offset;
}

void SWCharString::deleteAt(uint32_t index, uint32_t count) {
    if (index >= getLength()) return;
    Iterator at = begin() + index;
    deleteRange(at, count);
}

}  // namespace MorlibKQ500
