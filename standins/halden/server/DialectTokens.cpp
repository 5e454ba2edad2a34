// DialectTokens.cpp - the small readers every dialect rule and catalog statement shares.
#include "DialectTokens.h"

namespace halden {

// Makes single tokens for rewritten statements and reads the token lists of incoming ones. The
// readers work on half-open index ranges, leave the list as it is and report a miss by kNoToken or
// false. The name readers build on isNameToken and nameOf, which treat plain and quoted names
// alike. The list readers count parentheses from their own start, so a range has to begin outside
// the pairs it closes.
Token wordToken(std::string text) {
    return Token{TokenKind::Word, std::move(text), true};
}

Token punctuationToken(char c) {
    return Token{TokenKind::Punctuation, std::string(1, c), false};
}

Token operatorToken(std::string text) {
    return Token{TokenKind::Operator, std::move(text), true};
}

namespace {

// The text between two quotes, each inner quote doubled.
std::string quotedWith(std::string_view value, char quote) {
    // With a single quote, O'Brien becomes 'O''Brien'; without the doubling the inner quote would
    // end the literal early.
    std::string text(1, quote);
    for (char c : value) {
        text.push_back(c);
        if (c == quote) text.push_back(quote);
    }
    text.push_back(quote);
    return text;
}

}  // namespace

Token stringToken(std::string_view value) {
    return Token{TokenKind::String, quotedWith(value, '\''), true};
}

Token parameterToken(size_t number) {
    return Token{TokenKind::Parameter, "?" + std::to_string(number), true};
}

// The kind is BracketedName despite the double quotes, so isNameToken accepts the token and nameOf
// takes the quotes off again.
Token identifierToken(std::string_view name) {
    return Token{TokenKind::BracketedName, quotedWith(name, '"'), true};
}

// `open` must be the index of a '(': the count starts at 0 and is tested just after a ')' lowers
// it.
size_t closingParenthesis(const TokenList& tokens, size_t open, size_t end) {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (tokens[i].isPunctuation('(')) ++depth;
        if (tokens[i].isPunctuation(')') && --depth == 0) return i;
    }
    return kNoToken;
}

bool isOneOfWords(const Token& token, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) {
        if (token.isWord(word)) return true;
    }
    return false;
}

std::string ObjectName::written() const {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text.push_back('.');
        text += parts[i];
    }
    return text;
}

bool isNameToken(const Token& token) {
    return token.kind == TokenKind::Word || token.kind == TokenKind::BracketedName;
}

std::string nameOf(const Token& token) {
    return token.kind == TokenKind::BracketedName ? unquotedText(token) : token.text;
}

// On false `name` keeps its old content; on true it is reset first, so one object can serve
// several reads.
bool readObjectName(const TokenList& tokens, size_t at, size_t end, ObjectName& name) {
    if (at >= end || !isNameToken(tokens[at])) return false;
    name = ObjectName{};
    name.begin = at;
    name.parts.push_back(nameOf(tokens[at]));
    size_t i = at + 1;
    // After three parts reading stops, so for a.b.c.d name.end is the index of the third point and
    // the caller has to look at what follows.
    while (i < end && tokens[i].isPunctuation('.') && name.parts.size() < 3) {
        if (i + 1 < end && isNameToken(tokens[i + 1])) {
            name.parts.push_back(nameOf(tokens[i + 1]));
            i += 2;
        } else if (i + 2 < end && tokens[i + 1].isPunctuation('.') && isNameToken(tokens[i + 2]) &&
                   name.parts.size() == 1) {
            name.parts.push_back("");  // db..name: the default owner
            name.parts.push_back(nameOf(tokens[i + 2]));
            i += 3;
        } else {
            // A point with no name behind it is left unread: "orders." still gives true, with
            // name.end at the point.
            break;
        }
    }
    name.end = i;
    return true;
}

// The result has one range more than there are top-level commas, so an empty input gives one empty
// range and a caller must test empty().
std::vector<TokenRange> splitAtCommas(const TokenList& tokens, size_t begin, size_t end) {
    std::vector<TokenRange> ranges;
    int depth = 0;
    size_t start = begin;
    for (size_t i = begin; i < end; ++i) {
        if (tokens[i].isPunctuation('(')) ++depth;
        if (tokens[i].isPunctuation(')')) --depth;
        if (depth == 0 && tokens[i].isPunctuation(',')) {
            ranges.push_back({start, i});
            start = i + 1;
        }
    }
    ranges.push_back({start, end});
    return ranges;
}

size_t findTopLevelWord(const TokenList& tokens, size_t begin, size_t end,
                        std::initializer_list<std::string_view> words) {
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        if (tokens[i].isPunctuation('(')) ++depth;
        if (tokens[i].isPunctuation(')')) --depth;
        // Words inside parentheses are passed over, so the "from" of a subquery does not count as
        // the statement's own.
        if (depth == 0 && isOneOfWords(tokens[i], words)) return i;
    }
    return kNoToken;
}

std::string syntaxErrorNear(const TokenList& tokens, size_t at) {
    // An `at` equal to the list's size, or kNoToken, takes the second branch.
    std::string near = at < tokens.size() ? tokens[at].text : "end of statement";
    return "Incorrect syntax near '" + near + "'.";
}

}  // namespace halden
