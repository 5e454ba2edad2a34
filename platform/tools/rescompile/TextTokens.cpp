// TextTokens.cpp - tokenising resource text lines (words, quoted texts with escapes, comments)
// and decoding their UTF-8 texts.
#include "TextTokens.h"

#include <cstdint>

namespace rescompile {

namespace {

// Carriage return counts as blank, so a line that still carries the '\r' of a CRLF ending does not
// get it glued to its last word.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The character an escape stands for, or 0 when the escape is unknown.
char escapedCharacter(char c) {
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case '\\': return '\\';
        case '"': return '"';
        // 0 can mark failure because no accepted escape produces a NUL character.
        default: return 0;
    }
}

}  // namespace

// Tokens are cleared first; after an error the vector still holds those completed before the bad
// text.
std::optional<std::string> tokenizeLine(const std::string& line, std::vector<Token>& tokens) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token token;
        if (c != '"') {
            // A quote or '#' ends a word even without a blank, so ab"c"d gives three tokens. The
            // first character has already passed these tests, so each word takes at least one
            // character and the outer loop advances.
            while (i < line.size() && !isBlank(line[i]) && line[i] != '#' && line[i] != '"')
                token.value += line[i++];
            tokens.push_back(std::move(token));
            continue;
        }
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            char t = line[i++];
            if (t == '"') {
                closed = true;
                break;
            }
            if (t != '\\') {
                token.value += t;
                continue;
            }
            // The index is already past the backslash here, so this check must come before the
            // read of the escaped character.
            if (i == line.size()) return "a text ends in a lone backslash";
            char escaped = escapedCharacter(line[i]);
            if (escaped == 0) return std::string("unknown escape \\") + line[i];
            token.value += escaped;
            ++i;
        }
        if (!closed) return "a text has no closing quote";
        // An empty pair of quotes still yields a token, with an empty value and the quoted flag
        // set.
        tokens.push_back(std::move(token));
    }
    return std::nullopt;
}

std::optional<std::u16string> utf16FromUtf8(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        uint8_t lead = static_cast<uint8_t>(text[i]);
        uint32_t code = 0;
        size_t extra = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        // For E2 82 at the end of a text, 0 + 2 >= 2 holds, so the loop below never reads beyond
        // the string.
        if (i + extra >= text.size()) return std::nullopt;  // the sequence runs past the end
        for (size_t k = 1; k <= extra; ++k) {
            uint8_t next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Indexed by the continuation count, the table rejects overlong forms: C0 80 decodes to 0,
        // below 0x80.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        if (code < 0x10000) {
            out += static_cast<char16_t>(code);
        } else {
            // U+1F600 leaves 0xF600, giving the pair D83D DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        i += extra + 1;
    }
    return out;
}

}  // namespace rescompile
