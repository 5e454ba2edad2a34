// Utf16Text.h - UTF-8 and the little-endian UTF-16 bytes of the server's Unicode datatypes, and
// cutting UTF-8 at a character boundary.
#pragma once

#include <string>
#include <string_view>

namespace halden {

// Ill-formed input becomes U+FFFD; never fails.
std::string utf8ToUtf16Bytes(std::string_view utf8);
std::string utf16BytesToUtf8(std::string_view utf16Bytes);

// The longest prefix of `text` of at most `limit` bytes that ends on a character boundary.
size_t utf8PrefixLength(std::string_view text, size_t limit);

}  // namespace halden
