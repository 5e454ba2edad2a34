// TextTokens.h - the lines of a resource text file cut into words and quoted texts, and the
// UTF-8 decoding of those texts into UTF-16.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rescompile {

struct Token {
    bool quoted = false;  // a quoted text (escapes resolved, UTF-8) rather than a word
    std::string value;
};

// Cuts one line into tokens; '#' outside a quoted text starts a comment. Answers the error text
// for a line it cannot read (an unterminated text, an unknown escape), else none.
std::optional<std::string> tokenizeLine(const std::string& line, std::vector<Token>& tokens);

// UTF-8 to UTF-16; none for bytes that are not well-formed UTF-8.
std::optional<std::u16string> utf16FromUtf8(const std::string& text);

}  // namespace rescompile
