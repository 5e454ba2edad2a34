// DialectTokens.h - reading and writing statements as lists of significant tokens: made tokens,
// matching parentheses, names with their parts, lists split at their commas.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "SqlTokenizer.h"

namespace halden {

inline constexpr size_t kNoToken = static_cast<size_t>(-1);

Token wordToken(std::string text);
Token punctuationToken(char c);
Token operatorToken(std::string text);
Token stringToken(std::string_view value);  // a quoted literal, inner quotes doubled
Token parameterToken(size_t number);        // "?N", 1-based
// A name as SQLite reads it whatever it holds: in double quotes, inner ones doubled.
Token identifierToken(std::string_view name);

// The index of the ')' that closes the '(' at `open`, or kNoToken.
size_t closingParenthesis(const TokenList& tokens, size_t open, size_t end);

// Whether the token is one of the words, without regard to case.
bool isOneOfWords(const Token& token, std::initializer_list<std::string_view> words);
template <size_t N>
bool isOneOfWords(const Token& token, const std::string_view (&words)[N]) {
    for (std::string_view word : words) {
        if (token.isWord(word)) return true;
    }
    return false;
}

// A name of up to three parts, "sales.dbo.orders", "dbo.orders", "sales..orders" or "orders"
// (the parts of "sales..orders": database "sales", owner "", object "orders").
struct ObjectName {
    std::vector<std::string> parts;  // as written, brackets taken off
    size_t begin = 0, end = 0;       // the tokens it takes
    std::string database() const { return parts.size() == 3 ? parts[0] : ""; }
    std::string owner() const { return parts.size() >= 2 ? parts[parts.size() - 2] : ""; }
    const std::string& object() const { return parts.back(); }
    std::string written() const;  // the parts joined by points
};

bool isNameToken(const Token& token);
std::string nameOf(const Token& token);  // brackets taken off

// Reads a name at `at` (before `end`); false when no name starts there.
bool readObjectName(const TokenList& tokens, size_t at, size_t end, ObjectName& name);

// The ranges between top-level commas of [begin, end).
struct TokenRange {
    size_t begin, end;
    bool empty() const { return begin >= end; }
};
std::vector<TokenRange> splitAtCommas(const TokenList& tokens, size_t begin, size_t end);

// The statement's first significant token after `at` that is at depth 0 and one of the words.
size_t findTopLevelWord(const TokenList& tokens, size_t begin, size_t end,
                        std::initializer_list<std::string_view> words);

// "Incorrect syntax near 'x'." for the token at `at` (or the statement's end).
std::string syntaxErrorNear(const TokenList& tokens, size_t at);

}  // namespace halden
