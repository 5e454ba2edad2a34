// LikePattern.cpp - matching LIKE patterns over UTF-8 by characters, with backtracking only at
// the last % seen, so that a long text never costs more than its length times the pattern's.
#include "LikePattern.h"

#include <cstdint>
#include <vector>

namespace halden {
namespace {

// Decodes UTF-8 leniently: a byte that starts no sequence stands for itself.
std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes.
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
        // A sequence cut off by the end of the text also goes byte by byte.
        if (length == 1 || i + length > text.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

// One step of a compiled pattern; literal matters only to Literal, negated and ranges only to Set.
struct Element {
    enum Kind { Any, One, Literal, Set } kind;
    char32_t literal = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

std::vector<Element> compile(const std::vector<char32_t>& pattern, std::optional<char32_t> escape) {
    std::vector<Element> elements;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char32_t c = pattern[i];
        // Tested before the wildcards, so that an escaped one becomes a literal. An escape that
        // ends the pattern has nothing to act on and is read as an ordinary character.
        if (escape && c == *escape && i + 1 < pattern.size()) {
            elements.push_back({Element::Literal, pattern[++i], false, {}});
            continue;
        }
        if (c == '%') {
            // A run of % collapses into one element, since "a%%b" matches just what "a%b" does.
            if (elements.empty() || elements.back().kind != Element::Any)
                elements.push_back({Element::Any, 0, false, {}});
            continue;
        }
        if (c == '_') {
            elements.push_back({Element::One, 0, false, {}});
            continue;
        }
        if (c == '[') {
            size_t close = i + 1;
            if (close < pattern.size() && pattern[close] == '^') ++close;
            if (close < pattern.size()) ++close;  // a ']' first is a member
            while (close < pattern.size() && pattern[close] != ']') ++close;
            // Without a closing ']' no set is built, and the '[' falls through to become a
            // literal.
            if (close < pattern.size()) {
                Element set{Element::Set, 0, false, {}};
                size_t k = i + 1;
                if (pattern[k] == '^') {
                    set.negated = true;
                    ++k;
                }
                for (; k < close; ++k) {
                    // A range needs a character on both sides of the '-': "[a-c]" gives a to c,
                    // while in "[a-]" both 'a' and '-' are single members.
                    if (k + 2 < close && pattern[k + 1] == '-') {
                        set.ranges.push_back({pattern[k], pattern[k + 2]});
                        k += 2;
                    } else {
                        set.ranges.push_back({pattern[k], pattern[k]});
                    }
                }
                elements.push_back(std::move(set));
                i = close;
                continue;
            }
        }
        elements.push_back({Element::Literal, c, false, {}});
    }
    return elements;
}

bool matchesOne(const Element& element, char32_t c) {
    switch (element.kind) {
        case Element::One:
            return true;
        case Element::Literal:
            return element.literal == c;
        case Element::Set: {
            bool member = false;
            for (const auto& range : element.ranges) {
                if (c >= range.first && c <= range.second) member = true;
            }
            return member != element.negated;
        }
        // likeMatches handles Any itself before it calls here.
        case Element::Any:
            return false;
    }
    return false;
}

}  // namespace

// Walks both sequences once and remembers only the latest %. For "a%bc" against "abxbc", 'b'
// matches at 1 but 'c' fails on 'x'; the % then takes one character more at a time until "bc"
// matches at 3.
bool likeMatches(std::string_view patternText, std::string_view textBytes,
                 std::optional<char32_t> escape) {
    std::vector<Element> pattern = compile(decode(patternText), escape);
    std::vector<char32_t> text = decode(textBytes);
    size_t p = 0, t = 0;
    size_t starP = SIZE_MAX, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].kind == Element::Any) {
            // The % starts by taking no characters; starT marks where its run ends so far.
            starP = p++;
            starT = t;
            continue;
        }
        if (p < pattern.size() && matchesOne(pattern[p], text[t])) {
            ++p;
            ++t;
            continue;
        }
        // Reached on a mismatch, or when the pattern is used up and text remains. Without an
        // earlier % there is nothing to retry.
        if (starP == SIZE_MAX) return false;
        // Lengthens the run of the latest % by one character and restarts just after it. Earlier
        // ones need no retry, as the latest can take up whatever they would have.
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p].kind == Element::Any) ++p;
    // The text is used up, so the rest of the pattern may hold only %, skipped above; an element
    // still left would need a character.
    return p == pattern.size();
}

}  // namespace halden
