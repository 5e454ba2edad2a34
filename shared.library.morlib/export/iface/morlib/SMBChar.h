// SMBChar.h - one character of narrow text in the current multibyte code page: its bytes (1 to 6)
// followed by zero bytes; the empty character is all zeros.
#pragma once

#include <cstdint>

namespace MorlibKQ500 {

class SMBChar {
  public:
    static constexpr int kMaxBytes = 6;

    constexpr SMBChar() noexcept = default;
    constexpr explicit SMBChar(char c) noexcept : bytes_{c, 0, 0, 0, 0, 0} {}
    // The character at `at` in a terminated text: its bytes, the first byte alone when they do
    // not form a valid character, the empty character at the terminator or for null.
    explicit SMBChar(const char* at);

    // What mblen answers with a limit of 6: the byte count, 0 for the empty character, -1
    // when the bytes are not a valid character of the current code page.
    int getLength() const;
    // Bytes it takes in a text: 0 for the empty character, 1 when it is not valid.
    uint32_t getByteCount() const;
    bool isEmpty() const { return bytes_[0] == 0; }
    const char* getBytes() const { return bytes_; }

    // Equal when both agree in the bytes of this character (one byte for an empty or invalid
    // one, so the empty character equals only the empty character).
    bool operator==(const SMBChar& other) const;

  private:
    char bytes_[kMaxBytes] = {};
};

static_assert(sizeof(SMBChar) == 6);

}  // namespace MorlibKQ500
