// Utf16Text.cpp - a small UTF-8 and UTF-16 codec for the Unicode datatypes; the server keeps text
// in UTF-8 (SQLite's own form) and delivers UTF-16 as little-endian bytes.
#include "Utf16Text.h"

#include <cstdint>

namespace halden {
namespace {

// Stands in for whatever cannot be decoded, in both directions.
constexpr char32_t kReplacement = 0xFFFD;

// Splitting by value puts the low byte first whatever the byte order of the machine.
void appendUnit(std::string& out, char16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

void appendUtf8(std::string& out, char32_t c) {
    // The limits are what 7, 11 and 16 bits can hold. U+20AC takes three bytes: E2 82 AC.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one character at `i`, advancing it; ill-formed sequences give the replacement.
char32_t decodeUtf8(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    // `i` must be inside the text. The lead byte is consumed in every case, so a caller's loop
    // always moves on.
    uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead < 0xF5   ? 3
                : lead >= 0xE0                ? 2
                : lead >= 0xC2 && lead < 0xE0 ? 1
                                              : -1;
    if (extra < 0) return kReplacement;
    // Keeps the payload bits of the lead: five, four or three for one, two or three further bytes.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A byte that does not continue the character is not consumed, so it is read next on its
        // own: C3 41 gives the replacement and then "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    // Two-byte overlong forms are already excluded by the lowest accepted lead, C2. Surrogates are
    // refused because they are no characters of their own.
    bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kReplacement;
    return c;
}

}  // namespace

std::string utf8ToUtf16Bytes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = decodeUtf8(utf8, i);
        if (c < 0x10000) {
            appendUnit(out, static_cast<char16_t>(c));
        } else {
            // U+1F600 leaves F600, whose upper bits give D83D and lower ten bits DE00.
            c -= 0x10000;
            appendUnit(out, static_cast<char16_t>(0xD800 + (c >> 10)));
            appendUnit(out, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::string utf16BytesToUtf8(std::string_view bytes) {
    std::string out;
    // An odd last byte is no whole unit and is left out.
    size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t k) {
        // The casts keep a negative char from spreading its sign into the other byte.
        return static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * k]) |
                                     (static_cast<uint8_t>(bytes[2 * k + 1]) << 8));
    };
    for (size_t k = 0; k < units; ++k) {
        char32_t c = unitAt(k);
        // A high surrogate counts only with a low one right after it; the two are joined and the
        // second is skipped.
        if (c >= 0xD800 && c < 0xDC00 && k + 1 < units && unitAt(k + 1) >= 0xDC00 &&
            unitAt(k + 1) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unitAt(k + 1) - 0xDC00);
            ++k;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A surrogate without its partner.
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

size_t utf8PrefixLength(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // text[cut] is the first byte left out. While it is a continuation byte the cut lies inside a
    // character, so it moves back to the lead: "aé" with limit 2 gives 1.
    size_t cut = limit;
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

}  // namespace halden
