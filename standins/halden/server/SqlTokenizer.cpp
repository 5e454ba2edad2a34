// SqlTokenizer.cpp - a hand-written scanner for the server's dialect: names, quoted texts,
// numbers in the forms the driver writes, the outer-join operators and comments.
#include "SqlTokenizer.h"

#include <strings.h>
#include <cctype>

namespace halden {
namespace {

// Bytes from 0x80 up count as letters, so a UTF-8 name stays one Word without being decoded. The
// unsigned parameter matters: std::isalpha is undefined for a negative char.
bool isNameStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80;
}
bool isNamePart(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c >= 0x80;
}
bool isDigit(unsigned char c) {
    return std::isdigit(c) != 0;
}

// Operators, longest first so that "*=*" wins over "*=" and "*".
constexpr std::string_view kOperators[] = {
    "*=*", "*=", "=*", "!=", "<>", "<=", ">=", "!<", "!>", "||", "==", "=",
    "<",   ">",  "+",  "-",  "*",  "/",  "%",  "&",  "|",  "^",  "~",
};

// Cuts the text into tokens from left to right. Each call of next() takes at least one character,
// so run() ends, and since blanks and comments become tokens too, no character of the input is
// lost.
class Scanner {
  public:
    explicit Scanner(std::string_view sql) : sql_(sql) {}

    TokenList run() {
        TokenList tokens;
        while (pos_ < sql_.size()) tokens.push_back(next());
        return tokens;
    }

  private:
    std::string_view sql_;
    size_t pos_ = 0;

    // Gives 0 past the end, which is no digit, name character or quote, so the rules can look one
    // or two characters ahead without checking bounds.
    unsigned char at(size_t i) const {
        return i < sql_.size() ? static_cast<unsigned char>(sql_[i]) : 0;
    }

    // The only place that moves pos_. The text is copied, so tokens may outlive the SQL they were
    // cut from.
    Token take(TokenKind kind, size_t end) {
        Token token{kind, std::string(sql_.substr(pos_, end - pos_))};
        pos_ = end;
        return token;
    }

    // A quoted text ending at `close`, where a doubled `close` stands for one.
    Token quoted(TokenKind kind, char close) {
        size_t i = pos_ + 1;
        while (i < sql_.size()) {
            if (sql_[i] == close) {
                // In 'O''Brien' the quote after O is followed by another, so both are passed over
                // and the last quote ends the text. A ']' ends its name at once.
                if (at(i + 1) == static_cast<unsigned char>(close) && close != ']') {
                    i += 2;
                    continue;
                }
                return take(kind, i + 1);
            }
            ++i;
        }
        // Without a closing quote the whole rest becomes one Unknown token, and the scan ends
        // there.
        return take(TokenKind::Unknown, sql_.size());
    }

    Token number() {
        size_t i = pos_;
        if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
            i += 2;
            while (std::isxdigit(at(i))) ++i;
            return take(TokenKind::HexNumber, i);
        }
        while (isDigit(at(i))) ++i;
        if (at(i) == '.') {
            ++i;
            while (isDigit(at(i))) ++i;
        }
        // The exponent is taken only when a digit follows, so 12e gives the number 12 and the word
        // e. In 5.e-002 the step of two passes "e-" and the loop takes 002; in 1e5 it passes "e5".
        if ((at(i) == 'e' || at(i) == 'E') &&
            (isDigit(at(i + 1)) ||
             ((at(i + 1) == '+' || at(i + 1) == '-') && isDigit(at(i + 2))))) {
            i += 2;
            while (isDigit(at(i))) ++i;
        }
        return take(TokenKind::Number, i);
    }

    // The order of the tests decides: comments come before the operators, which would take their
    // '-' or '/', and numbers before punctuation, so .5 is a number while the dot in dbo.orders
    // stands alone.
    Token next() {
        unsigned char c = at(pos_);
        if (std::isspace(c)) {
            size_t i = pos_;
            while (i < sql_.size() && std::isspace(at(i))) ++i;
            return take(TokenKind::Space, i);
        }
        if (c == '-' && at(pos_ + 1) == '-') {
            // The line break is left out of the comment and starts the next Space token.
            size_t end = sql_.find('\n', pos_);
            return take(TokenKind::Comment, end == std::string_view::npos ? sql_.size() : end);
        }
        if (c == '/' && at(pos_ + 1) == '*') {
            size_t end = sql_.find("*/", pos_ + 2);
            if (end == std::string_view::npos) return take(TokenKind::Unknown, sql_.size());
            return take(TokenKind::Comment, end + 2);
        }
        if (c == '\'') return quoted(TokenKind::String, '\'');
        if (c == '"') return quoted(TokenKind::DoubleQuoted, '"');
        if (c == '[') return quoted(TokenKind::BracketedName, ']');
        if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)))) return number();
        if (c == '@') {
            size_t i = pos_ + 1;
            if (at(i) == '@') ++i;
            while (isNamePart(at(i))) ++i;
            return take(TokenKind::Variable, i);
        }
        if (isNameStart(c)) {
            size_t i = pos_;
            while (isNamePart(at(i))) ++i;
            return take(TokenKind::Word, i);
        }
        if (c == '(' || c == ')' || c == ',' || c == '.' || c == ';')
            return take(TokenKind::Punctuation, pos_ + 1);
        if (c == '?') return take(TokenKind::Parameter, pos_ + 1);
        for (std::string_view op : kOperators) {
            if (sql_.substr(pos_, op.size()) == op)
                return take(TokenKind::Operator, pos_ + op.size());
        }
        return take(TokenKind::Unknown, pos_ + 1);
    }
};

}  // namespace

bool Token::is(TokenKind k, std::string_view t) const {
    return kind == k && text.size() == t.size() &&
           strncasecmp(text.data(), t.data(), t.size()) == 0;
}

TokenList tokenize(std::string_view sql) {
    return Scanner(sql).run();
}

// Semicolons in literals and comments never split, being inside other tokens, and those in
// parentheses stay in their statement. An unmatched ')' leaves the depth at 0, so later semicolons
// still split.
std::vector<TokenList> splitStatements(const TokenList& tokens) {
    std::vector<TokenList> statements;
    TokenList current;
    bool significant = false;
    int depth = 0;
    auto flush = [&] {
        if (significant) statements.push_back(std::move(current));
        current.clear();
        significant = false;
    };
    for (const Token& token : tokens) {
        if (token.isPunctuation('(')) ++depth;
        if (token.isPunctuation(')') && depth > 0) --depth;
        if (token.isPunctuation(';') && depth == 0) {
            flush();
            continue;
        }
        if (!token.isInsignificant()) significant = true;
        current.push_back(token);
    }
    flush();
    return statements;
}

std::string joinTokens(const TokenList& tokens) {
    std::string text;
    for (const Token& token : tokens) text += token.text;
    return text;
}

TokenList significantTokens(const TokenList& tokens) {
    TokenList result;
    for (const Token& token : tokens) {
        if (!token.isInsignificant()) result.push_back(token);
    }
    return result;
}

// Tokens of other kinds come back unchanged, an unterminated literal among them, since it is
// Unknown. For 'O''Brien' the loop keeps the first inner quote and skips its twin, giving O'Brien.
std::string unquotedText(const Token& token) {
    const std::string& text = token.text;
    if (text.size() < 2) return text;
    char close = token.kind == TokenKind::BracketedName ? ']' : text[0];
    bool quotedKind = token.kind == TokenKind::String || token.kind == TokenKind::DoubleQuoted ||
                      token.kind == TokenKind::BracketedName;
    if (!quotedKind) return text;
    std::string inner;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        inner.push_back(text[i]);
        if (text[i] == close && close != ']' && text[i + 1] == close) ++i;
    }
    return inner;
}

}  // namespace halden
