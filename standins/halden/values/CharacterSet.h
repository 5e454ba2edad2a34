// CharacterSet.h - texts between the server's own form (UTF-8 inside the engine) and the bytes of
// a character set, a Windows code page: the server's, in which declared lengths count, and the
// client's, in which it sends and receives text. What has no form in a character set becomes '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace halden {

inline constexpr int32_t kUtf8CharacterSet = 65001;
inline constexpr int32_t kDefaultServerCharacterSet = 1252;

// True for a code page with a converter here.
bool isKnownCharacterSet(int32_t codePage);

// The text as bytes of the character set; '?' for each character without a form there.
std::string utf8ToCharacterSet(int32_t codePage, std::string_view utf8);
// Bytes of the character set as UTF-8; '?' for bytes that are no character of it.
std::string characterSetToUtf8(int32_t codePage, std::string_view bytes);

// The text with each character that has no form in the character set made '?'.
std::string restrictedToCharacterSet(int32_t codePage, std::string_view utf8);
// The bytes the text takes in the character set.
size_t lengthInCharacterSet(int32_t codePage, std::string_view utf8);
// The length of the longest prefix of `utf8`, of whole characters, that takes at most `limit`
// bytes in the character set.
size_t prefixInCharacterSet(int32_t codePage, std::string_view utf8, size_t limit);

// The text with its letters in upper (or lower) case, each letter whose other case the
// character set holds; other characters as they are.
std::string foldedCase(int32_t codePage, std::string_view utf8, bool upper);

// The most bytes one character takes in the character set (3 for UTF-8 per UTF-16 unit).
int32_t longestCharacter(int32_t codePage);

bool isAscii(std::string_view text);

}  // namespace halden
