// LiteralRule.cpp - one pass over the tokens, replacing each literal by a parameter (or, where
// the engine keeps the definition, by an SQL literal it can store).
#include "LiteralRule.h"

#include <cctype>

#include "DialectTokens.h"
#include "values/DateLiteral.h"
#include "values/DecimalNumber.h"

namespace halden {
namespace {

constexpr std::string_view kDatePartFunctions[] = {"datepart", "dateadd", "datediff", "datename"};

bool isDatePartFunction(const Token& token) {
    for (std::string_view name : kDatePartFunctions) {
        if (token.isWord(name)) return true;
    }
    return false;
}

bool isHexText(const std::string& text) {
    if (text.size() % 2 != 0) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

int hexDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c))
               ? c - '0'
               : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// The digits after "0x", a leading 0 added to an odd count of them.
std::string binaryLiteralDigits(const std::string& text) {
    std::string digits = text.substr(2);
    if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
    return digits;
}

// A word that is a text value: a parameter, or a quoted literal in kept definitions.
Token textValueToken(TranslationContext& context, const std::string& text) {
    if (context.options.literalsInText) return stringToken(text);
    return parameterToken(context.addParameter(Value::ofText(text)));
}

// The tokens of a type name at `at` ("varchar ( 10 )", "unsigned bigint", "numeric(10,2)"),
// ending at the first top-level ','; kNoToken when they are something else.
size_t typeNameEnd(const TokenList& tokens, size_t at, std::string& text) {
    size_t i = at;
    text.clear();
    while (i < tokens.size() && tokens[i].kind == TokenKind::Word) {
        if (!text.empty()) text.push_back(' ');
        text += tokens[i++].text;
    }
    if (text.empty()) return kNoToken;
    if (i < tokens.size() && tokens[i].isPunctuation('(')) {
        size_t close = closingParenthesis(tokens, i, tokens.size());
        if (close == kNoToken) return kNoToken;
        for (size_t k = i; k <= close; ++k) {
            if (tokens[k].kind != TokenKind::Number && tokens[k].kind != TokenKind::Punctuation)
                return kNoToken;
            text += tokens[k].text;
        }
        i = close + 1;
    }
    return i < tokens.size() && tokens[i].isPunctuation(',') ? i : kNoToken;
}

// A number literal the engine would read as a double that cannot hold it: a fraction of more
// than 15 significant digits, or a whole number beyond 64 bits. It is bound as an exact value.
bool isExactOnlyLiteral(const Token& token, DecimalNumber& value) {
    if (token.text.find_first_of("eE") != std::string::npos ||
        !DecimalNumber::parse(token.text, value))
        return false;
    int64_t integer = 0;
    if (value.scale() == 0 || token.text.find('.') == std::string::npos)
        return !value.toInteger(integer);
    return value.significantDigits() > 15;
}

// Whether the '-' at the end of `out` negates what follows rather than subtracting it: nothing
// that ends an operand comes before it.
bool negatesNext(const TokenList& out) {
    constexpr std::string_view kLeadingWords[] = {
        "select", "where", "and",    "or",      "not",  "when", "then", "else", "return", "by",
        "having", "on",    "values", "between", "like", "in",   "is",   "case", "set"};
    if (out.empty() || out.back().kind != TokenKind::Operator || out.back().text != "-")
        return false;
    if (out.size() == 1) return true;
    const Token& before = out[out.size() - 2];
    switch (before.kind) {
        case TokenKind::Operator:
            return true;
        case TokenKind::Punctuation:
            return !before.isPunctuation(')');
        case TokenKind::Word:
            return isOneOfWords(before, kLeadingWords);
        default:
            return false;
    }
}

}  // namespace

Token engineBinaryLiteral(const std::string& text) {
    return Token{TokenKind::HexNumber, "X'" + binaryLiteralDigits(text) + "'", true};
}

std::string binaryLiteralBytes(const std::string& text) {
    std::string digits = binaryLiteralDigits(text);
    std::string bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<char>(hexDigit(digits[i]) * 16 + hexDigit(digits[i + 1])));
    return bytes;
}

std::string doubleQuotedValue(const Token& token) {
    std::string text = unquotedText(token);
    StoredDateTime date;
    if (parseDateLiteral(text, date)) return formatDateTimeText(date);
    return text;
}

bool LiteralRule::apply(TranslationContext& context, ServerMessage& error) const {
    const TokenList& in = context.tokens;
    TokenList out;
    out.reserve(in.size());
    bool keep = context.options.literalsInText;
    for (size_t i = 0; i < in.size(); ++i) {
        const Token& token = in[i];
        bool afterPoint = i > 0 && in[i - 1].isPunctuation('.');
        bool callNext = i + 1 < in.size() && in[i + 1].isPunctuation('(');
        switch (token.kind) {
            case TokenKind::String:
                out.push_back(keep ? token
                                   : parameterToken(
                                         context.addParameter(Value::ofText(unquotedText(token)))));
                continue;
            case TokenKind::DoubleQuoted:
                out.push_back(textValueToken(context, doubleQuotedValue(token)));
                continue;
            case TokenKind::HexNumber: {
                out.push_back(keep ? engineBinaryLiteral(token.text)
                                   : parameterToken(context.addParameter(
                                         Value::ofBinary(binaryLiteralBytes(token.text)))));
                continue;
            }
            case TokenKind::Number: {
                DecimalNumber exact;
                if (!keep && isExactOnlyLiteral(token, exact)) {
                    // A negative literal is one value: the engine would negate a double.
                    if (negatesNext(out)) {
                        out.pop_back();
                        DecimalNumber::subtract(DecimalNumber(), exact, exact);
                    }
                    out.push_back(parameterToken(context.addParameter(Value::ofDecimal(exact))));
                    continue;
                }
                break;
            }
            case TokenKind::Unknown:
                // An unterminated string or comment, or a character of no token.
                error =
                    translationError("Incorrect syntax near '" + token.text.substr(0, 30) + "'.");
                return false;
            case TokenKind::Variable: {
                const ProcedureFrame* frame = context.options.frame;
                const ProcedureFrame::Variable* found = nullptr;
                if (frame != nullptr && !keep) {
                    for (const auto& variable : frame->variables) {
                        if (variable.name == token.text) found = &variable;
                    }
                }
                if (found == nullptr) {
                    error = translationError("Must declare variable '" + token.text + "'.",
                                             message::kUndeclaredVariable);
                    return false;
                }
                out.push_back(parameterToken(context.addParameter(found->value, found->type)));
                continue;
            }
            default:
                break;
        }
        // The engine's own binary literal x'0A1B', which fixtures written for it still use: the
        // same value as 0x0A1B.
        if (token.isWord("x") && i + 1 < in.size() && in[i + 1].kind == TokenKind::String &&
            !in[i + 1].spaceBefore && isHexText(unquotedText(in[i + 1]))) {
            std::string hex = "0x" + unquotedText(in[i + 1]);
            out.push_back(keep ? Token{TokenKind::HexNumber, "X" + in[i + 1].text, true}
                               : parameterToken(context.addParameter(
                                     Value::ofBinary(binaryLiteralBytes(hex)))));
            ++i;
            continue;
        }
        if (token.isWord("user") && !afterPoint && !callNext &&
            !(i + 1 < in.size() && in[i + 1].isPunctuation('.'))) {
            out.push_back(wordToken("user_name"));
            out.push_back(punctuationToken('('));
            out.push_back(punctuationToken(')'));
            continue;
        }
        out.push_back(token);
        if (!callNext || afterPoint) continue;
        // The first argument of the date functions is a date part, of convert a type: words
        // that are values.
        if (isDatePartFunction(token) && i + 3 < in.size() && in[i + 2].kind == TokenKind::Word &&
            in[i + 3].isPunctuation(',')) {
            out.push_back(in[i + 1]);
            out.push_back(textValueToken(context, in[i + 2].text));
            i += 2;
            continue;
        }
        std::string typeName;
        size_t typeEnd = token.isWord("convert") ? typeNameEnd(in, i + 2, typeName) : kNoToken;
        if (typeEnd != kNoToken) {
            out.push_back(in[i + 1]);
            out.push_back(textValueToken(context, typeName));
            i = typeEnd - 1;
        }
    }
    context.tokens = std::move(out);
    return true;
}

}  // namespace halden
