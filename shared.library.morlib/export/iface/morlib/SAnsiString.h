// SAnsiString.h - narrow text in the current multibyte code page: a copy-on-write string walked
// character by character (1 to 6 bytes each), whose length and capacity count bytes.
#pragma once

#include <cstdint>

#include "morlib/SMBChar.h"
#include "morlib/SStringStorage.h"

namespace MorlibKQ500 {

class SAnsiString : public SStringStorage<char> {
  public:
    using SStringStorage<char>::SStringStorage;
    SAnsiString() noexcept = default;
    // One character: the empty character gives the empty string; bytes that are not a valid
    // character are taken as the first byte alone.
    explicit SAnsiString(SMBChar c);

    SAnsiString& operator=(const char* text) {
        assign(text);
        return *this;
    }

    // reserve() for `n` characters and the terminator.
    void reserveChars(uint32_t n) { reserve(n + 1); }

    // Comparisons: negative, 0 or positive; compare, compareBinary and compareNoCase answer
    // exactly -1, 0 or 1.
    bool operator==(const SAnsiString& other) const;    // byte by byte up to the terminator
    int compare(const SAnsiString& other) const;        // unsigned bytes up to the terminator
    int compareBinary(const SAnsiString& other) const;  // the shorter first, then the bytes
    int collate(const SAnsiString& other) const;        // code-page collation, else by codes
    int compareNoCase(const SAnsiString& other) const;

    // Search, character by character; what is not found answers end().
    Iterator find(const SAnsiString& other) const;
    Iterator findCharFrom(Iterator from, SMBChar c) const;
    Iterator findChar(SMBChar c) const { return findCharFrom(begin(), c); }
    // Characters before `iter`; the whole count (with an assertion report) when `iter` is not
    // the start of a character of this text.
    uint32_t indexOf(Iterator iter) const;
    Iterator nextChar(Iterator it) const;
    Iterator advance(Iterator it, uint32_t n) const;
    SMBChar charAt(Iterator it) const;
    SMBChar getAt(uint32_t index) const;

    // Sub-strings; counts and indexes past the end are cut at the end.
    SAnsiString left(uint32_t n) const;
    SAnsiString leftOf(Iterator it) const;
    SAnsiString mid(uint32_t index) const;
    SAnsiString operator+(const SAnsiString& other) const;

    SAnsiString& operator+=(const SAnsiString& other);
    SAnsiString& operator+=(const char* text);  // null appends nothing
    SAnsiString& operator+=(SMBChar c);         // an empty or invalid character appends nothing

    SAnsiString& operator<<(const SAnsiString& other) { return *this += other; }
    SAnsiString& operator<<(int value);           // decimal text
    SAnsiString& operator<<(unsigned int value);  // decimal text
    SAnsiString& operator<<(const char* text) { return *this += text; }
    SAnsiString& operator<<(SMBChar c) { return *this += c; }
    // A char would be taken as an int; say SMBChar('x') for a character.
    SAnsiString& operator<<(char) = delete;

    // Deletes `n` characters at `it` (to the end when fewer are left); `it` is moved to the same
    // offset of the string's (possibly new) block.
    void deleteRange(Iterator& it, uint32_t n);
    void deleteAt(uint32_t index);
    // Replaces the character at `it` by `c` (at end() it appends `c`); false, and nothing
    // changes, when either is not a valid character.
    bool setAt(Iterator& it, SMBChar c);

    // Conversions. A character that does not convert becomes '?'; errno is kept.
    bool fromWide(const char16_t* text);  // null gives the empty string
    bool fromMBCS(const char* inBuffer);  // the assignment, null reported
    bool fromNative(const char* text) {
        assign(text);
        return true;
    }
    // Refused (false, unchanged) when a byte is above 127.
    bool fromASCII(const char* text);
    // `byteCount` / 2 UTF-16 units from a byte buffer of any alignment.
    bool fromUnicodeBuffer(const void* bytes, uint32_t byteCount);
    // Into a UTF-16 buffer of `byteSize` bytes: the characters written with the terminator; the
    // text is cut to fit and always terminated; 0 when nothing fits.
    uint32_t toWide(char16_t* buffer, uint32_t byteSize) const;

  private:
    // `it` when it points into this text, else end().
    Iterator clamp(Iterator it) const { return it >= begin() && it <= end() ? it : end(); }
};

// A new string from a C string (such as the text from an iterator to the end).
inline SAnsiString makeSAnsiString(const char* text) {
    return SAnsiString(text);
}

}  // namespace MorlibKQ500
