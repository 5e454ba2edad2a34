// TextConversion.h - the character-by-character steps shared by the conversions between narrow
// text in the current code page and UTF-16: what does not convert becomes '?'.
#pragma once

#include <cerrno>
#include <cstdint>

namespace MorlibKQ500::internal {

inline constexpr char kNarrowReplacement = '?';
inline constexpr char16_t kWideReplacement = u'?';

// Room for one character of any code page as wctomb writes it.
inline constexpr int kMaxNarrowCharBytes = 8;

// Keeps the caller's errno across the C runtime's conversion calls.
class ErrnoGuard {
  public:
    ErrnoGuard() : saved_(errno) {}
    ~ErrnoGuard() { errno = saved_; }
    ErrnoGuard(const ErrnoGuard&) = delete;
    ErrnoGuard& operator=(const ErrnoGuard&) = delete;

  private:
    int saved_;
};

// Bytes `text` needs in the current code page, terminator included; a character that does not
// convert counts one byte (its '?').
uint32_t narrowBytesNeeded(const char16_t* text);

// The UTF-16 character at `at` (one unit, or a whole surrogate pair) in the code page into `out`:
// `bytes` gets its byte count, 1 for the '?' of a character that has no form. Answers the units
// consumed (1 or 2; `at` is not the terminator).
uint32_t narrowCharAt(const char16_t* at, char (&out)[kMaxNarrowCharBytes], uint32_t& bytes);

// Room for one narrow character as UTF-16: a unit, or a surrogate pair.
inline constexpr uint32_t kMaxWideCharUnits = 2;

// The narrow character at `at` as UTF-16 into `out`: `units` gets 1, or 2 for a character beyond
// one unit; '?' for a byte that does not convert. Answers the bytes consumed (at least 1; `at`
// is not the terminator).
uint32_t widenCharAt(const char* at, char16_t (&out)[kMaxWideCharUnits], uint32_t& units);

// The narrow character at `at` as one UTF-16 unit into `out` ('?' for a byte that does not
// convert, and for a character beyond one unit); answers the bytes consumed (at least 1).
uint32_t widenOneChar(const char* at, char16_t& out);

// The same unit alone, for the character classes: '?' for a byte that does not convert.
inline char16_t wideCharAt(const char* at) {
    char16_t unit = 0;
    widenOneChar(at, unit);
    return unit;
}

// The conversions of a whole text once the C runtime has refused it: character by character,
// '?' for what does not convert (and only for that), and no terminator written.

// UTF-16 `text` into at most `room` bytes of `out`; a character that does not fit whole fills the
// rest of the room with '?'. Answers the bytes written.
uint32_t narrowCharsInto(char* out, uint32_t room, const char16_t* text);

// Narrow `text` into at most `room` units of `out`, never half a surrogate pair. Answers the
// units written.
uint32_t widenCharsInto(char16_t* out, uint32_t room, const char* text);

// UTF-16 units that narrow `text` gives, a byte that does not convert counting as one.
uint32_t wideUnitsNeeded(const char* text);

}  // namespace MorlibKQ500::internal
