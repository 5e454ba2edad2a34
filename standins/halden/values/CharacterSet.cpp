// CharacterSet.cpp - conversions through the platform's code-page converters, with the ASCII
// texts that every supported character set holds as they are passed straight through.
#include "CharacterSet.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "platform/CodePage.h"

namespace halden {
namespace {

constexpr uint32_t kUtf8 = static_cast<uint32_t>(kUtf8CharacterSet);

// Reads the length from the lead byte's high bits: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14,
// so three; 0xF0 >> 3 is 30, so four. A stray continuation byte such as 0x80 counts as one, so a
// scan over malformed text still moves on.
size_t utf8SequenceLength(unsigned char lead) {
    return lead < 0x80         ? 1
           : (lead >> 5) == 6  ? 2
           : (lead >> 4) == 14 ? 3
           : (lead >> 3) == 30 ? 4
                               : 1;
}

// Characters above U+FFFF give a surrogate pair: U+1F600 becomes D83D DE00.
std::u16string unitsOf(UChar32 character) {
    char16_t units[U16_MAX_LENGTH];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, character);
    return std::u16string(units, static_cast<size_t>(length));
}

}  // namespace

// The sign is tested before the cast, which would turn -1 into 4294967295.
bool isKnownCharacterSet(int32_t codePage) {
    return codePage > 0 && platform::isCodePageSupported(static_cast<uint32_t>(codePage));
}

// Reads the bytes as unsigned, since plain char may be signed and would then never reach 0x80. An
// empty text counts as ASCII.
bool isAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

// Goes by way of UTF-16. ASCII text returns before the code page is looked at.
std::string utf8ToCharacterSet(int32_t codePage, std::string_view utf8) {
    if (codePage == kUtf8CharacterSet || isAscii(utf8)) return std::string(utf8);
    return platform::wideToNarrow(static_cast<uint32_t>(codePage),
                                  platform::narrowToWide(kUtf8, std::string(utf8)));
}

std::string characterSetToUtf8(int32_t codePage, std::string_view bytes) {
    if (codePage == kUtf8CharacterSet || isAscii(bytes)) return std::string(bytes);
    return platform::wideToNarrow(
        kUtf8, platform::narrowToWide(static_cast<uint32_t>(codePage), std::string(bytes)));
}

// Converts there and back, so what the character set cannot hold comes back as its replacement.
std::string restrictedToCharacterSet(int32_t codePage, std::string_view utf8) {
    if (codePage == kUtf8CharacterSet || isAscii(utf8)) return std::string(utf8);
    return characterSetToUtf8(codePage, utf8ToCharacterSet(codePage, utf8));
}

size_t lengthInCharacterSet(int32_t codePage, std::string_view utf8) {
    if (codePage == kUtf8CharacterSet || isAscii(utf8)) return utf8.size();
    return utf8ToCharacterSet(codePage, utf8).size();
}

// The limit counts bytes of the character set, but the result is an offset into `utf8`. With 1252
// and a limit of 1, "éé" gives 2: the first é takes one byte there and two in UTF-8.
size_t prefixInCharacterSet(int32_t codePage, std::string_view utf8, size_t limit) {
    if (lengthInCharacterSet(codePage, utf8) <= limit) return utf8.size();
    size_t used = 0;
    size_t at = 0;
    while (at < utf8.size()) {
        size_t length = utf8SequenceLength(static_cast<unsigned char>(utf8[at]));
        // A sequence cut off by the end of the text is shortened to what is left, so `at` never
        // passes the end.
        if (at + length > utf8.size()) length = utf8.size() - at;
        size_t bytes = length == 1 ? 1 : lengthInCharacterSet(codePage, utf8.substr(at, length));
        // Stops before the character that would not fit, so none is split.
        if (used + bytes > limit) break;
        used += bytes;
        at += length;
    }
    return at;
}

// One non-ASCII character sends the whole text through UTF-16, where each character is folded by
// itself. The one-to-one mappings of u_toupper and u_tolower leave ß as it is rather than making
// it "SS".
std::string foldedCase(int32_t codePage, std::string_view utf8, bool upper) {
    if (isAscii(utf8)) {
        std::string folded(utf8);
        for (char& c : folded) {
            if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return folded;
    }
    std::u16string text = platform::narrowToWide(kUtf8, std::string(utf8));
    std::u16string folded;
    folded.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        UChar32 character = 0;
        // Moves `at` by one unit, or by two for a surrogate pair, which is why the loop header has
        // no step.
        U16_NEXT(text.data(), at, text.size(), character);
        std::u16string other = unitsOf(upper ? u_toupper(character) : u_tolower(character));
        // A letter whose other case the character set lacks keeps its own.
        bool held = codePage == kUtf8CharacterSet ||
                    platform::wideToNarrow(static_cast<uint32_t>(codePage), other) != "?";
        // A '?' in the text also fails the test above, but it has no other case and so comes out
        // unchanged.
        folded += held ? other : unitsOf(character);
    }
    return platform::wideToNarrow(kUtf8, folded);
}

// A size of zero or less from the platform is answered as 1, so the result is always positive.
int32_t longestCharacter(int32_t codePage) {
    int size = platform::maxCharSize(static_cast<uint32_t>(codePage));
    return size > 0 ? size : 1;
}

}  // namespace halden
