// SqlTokenizer.h - statements as tokens: the unit every translation step works on. Joining the
// texts of the tokens of a statement gives back the statement exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halden {

enum class TokenKind {
    Word,           // identifier or keyword: orders, SELECT, dbo
    BracketedName,  // [order details]
    DoubleQuoted,   // "Jan 5, 2020": text in the server's dialect
    String,         // 'O''Brien'
    Number,         // 12, 100., 5.e-002, .5
    HexNumber,      // 0x0A1B
    Variable,       // @name, @@rowcount
    Operator,       // = *= =* *=* != <> <= >= < > + - * / % || & | ^ ~ !< !>
    Punctuation,    // ( ) , . ;
    Space,          // blanks and line breaks
    Comment,        // -- to the end of the line, or /* ... */
    Parameter,      // ?: a bound value placed by a translation rule
    Unknown,        // a character nothing else takes, or an unterminated string or comment
};

struct Token {
    TokenKind kind;
    std::string text;

    bool is(TokenKind k,
            std::string_view t) const;  // kind and text, the text without regard to case
    bool isWord(std::string_view word) const { return is(TokenKind::Word, word); }
    bool isPunctuation(char c) const {
        return kind == TokenKind::Punctuation && text.size() == 1 && text[0] == c;
    }
    bool isInsignificant() const { return kind == TokenKind::Space || kind == TokenKind::Comment; }
};

using TokenList = std::vector<Token>;

TokenList tokenize(std::string_view sql);

// The statements of a batch, split at top-level semicolons (the semicolons dropped); statements
// of nothing but blanks and comments are left out.
std::vector<TokenList> splitStatements(const TokenList& tokens);

std::string joinTokens(const TokenList& tokens);

// The tokens without blanks and comments, for recognising a statement's shape.
TokenList significantTokens(const TokenList& tokens);

// The text of a string literal or a bracketed or double-quoted name, without its quotes and with
// doubled quotes made single.
std::string unquotedText(const Token& token);

}  // namespace halden
