// SWCharString.h - UTF-16 text (char16_t units): a copy-on-write string whose length, capacity
// and character indexes count 16-bit units.
#pragma once

#include <cstdint>

#include "morlib/SStringStorage.h"

namespace MorlibKQ500 {

class SWCharString : public SStringStorage<char16_t> {
  public:
    using SStringStorage<char16_t>::SStringStorage;
    SWCharString() noexcept = default;

    SWCharString& operator=(const char16_t* text) {
        assign(text);
        return *this;
    }

    uint32_t getNChars() const { return getLength(); }

    // Equal lengths and equal units; a null text equals only the empty string.
    bool operator==(const SWCharString& other) const;
    bool operator==(const char16_t* text) const;
    // Collation, falling back to the unit values (then -1, 0 or 1) when it fails.
    int collate(const SWCharString& other) const;
    // Collation without case, falling back to a folding compare; -1, 0 or 1.
    int compareNoCase(const SWCharString& other) const;

    // Search; what is not found answers end(). An empty text is found at the start.
    Iterator find(const SWCharString& other) const;
    Iterator findCharFrom(Iterator from, char16_t c) const;
    Iterator findChar(char16_t c) const { return findCharFrom(begin(), c); }
    Iterator reverseFindChar(char16_t c) const;
    // Units before `iter`; the whole count (with an assertion report) when `iter` does not
    // point into this text.
    uint32_t indexOf(Iterator iter) const;
    Iterator advance(Iterator it, uint32_t n) const;

    // Sub-strings; counts and indexes past the end are cut at the end.
    SWCharString left(uint32_t n) const;
    SWCharString mid(uint32_t index) const;
    SWCharString mid(uint32_t index, uint32_t count) const;
    // The last `n` units; the string itself (sharing its block) when `n` reaches the length.
    SWCharString right(uint32_t n) const;

    SWCharString& operator+=(const SWCharString& other);
    SWCharString& operator+=(const char16_t* text);  // null appends nothing
    SWCharString& operator+=(char16_t c);            // the unit 0 is ignored

    // Deletes `n` units at `it` (to the end when fewer are left); `it` is moved to the same
    // offset of the string's (possibly new) block.
    void deleteRange(Iterator& it, uint32_t n);
    void deleteAt(uint32_t index) { deleteAt(index, 1); }
    void deleteAt(uint32_t index, uint32_t count);

    // Conversions. A character that does not convert becomes '?'; errno is kept.
    bool fromMBCS(const char* text);  // null or empty gives the empty string
    bool fromNative(const char16_t* text) {
        assign(text);
        return true;
    }
    // Bytes the text needs in the current code page, terminator included.
    uint32_t getNBytesForMBCS() const;
    // Into a byte buffer of `size` bytes: the bytes written with the terminator; the text is
    // cut to fit and always terminated; 0 when nothing fits.
    uint32_t toMBCS(char* buffer, uint32_t size) const;

  private:
    Iterator clamp(Iterator it) const { return it >= begin() && it <= end() ? it : end(); }
};

inline SWCharString makeSWCharString(const char16_t* text) {
    return SWCharString(text);
}

}  // namespace MorlibKQ500
