// ProcedureDefinition.cpp - the parameter list of CREATE PROCEDURE, literals of calls and
// defaults, and the conversion of an argument to its parameter's type.
#include "ProcedureDefinition.h"

#include "LiteralRule.h"
#include "SqlTranslator.h"
#include "halden/client.h"
#include "values/DateLiteral.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

// Words that may follow a type in a column or parameter definition. They stop the run of type
// words, so `int null` offers just `int` and the AS before a procedure's body is not taken for
// part of a type.
constexpr std::string_view kTypeEnds[] = {
    "null",       "not",      "default", "primary", "unique", "check", "references",
    "constraint", "identity", "collate", "output",  "out",    "as",    "with"};

// The words of the type at `at` and the parenthesized numbers after them, when any.
size_t typeText(const TokenList& tokens, size_t at, size_t end, size_t words, std::string& text) {
    text.clear();
    size_t i = at;
    // The caller guarantees that `words` tokens exist from `at` on; `end` limits only the search
    // for the parentheses.
    for (; i < at + words; ++i) {
        if (!text.empty()) text.push_back(' ');
        text += tokens[i].text;
    }
    if (i < end && tokens[i].isPunctuation('(')) {
        size_t close = closingParenthesis(tokens, i, end);
        if (close == kNoToken) return kNoToken;
        // The parenthesized tokens are joined without blanks, so `numeric ( 10 , 2 )` becomes
        // `numeric(10,2)`.
        for (size_t k = i; k <= close; ++k) text += tokens[k].text;
        i = close + 1;
    }
    return i;
}

}  // namespace

// The longest run of words that names a type ("unsigned bigint", "double precision"): what
// follows it is the caller's to read.
bool readDeclaredType(const TokenList& tokens, size_t& at, size_t end, ColumnType& type,
                      std::string& written) {
    size_t words = 0;
    while (at + words < end && tokens[at + words].kind == TokenKind::Word &&
           !isOneOfWords(tokens[at + words], kTypeEnds))
        ++words;
    // `written` first takes the whole run of words, so that a caller can name it in its message
    // when no part of the run is a known type.
    typeText(tokens, at, end, words, written);
    // Goes from the whole run down to a single word. For `unsigned bigint` the two words are tried
    // together before `unsigned` alone. `at` moves only when a type is found.
    for (size_t count = words; count > 0; --count) {
        std::string text;
        size_t next = typeText(tokens, at, end, count, text);
        if (next == kNoToken) continue;
        std::optional<ColumnType> found = columnTypeFromDeclared(text, 0);
        if (!found) continue;
        type = *found;
        written = text;
        at = next;
        return true;
    }
    return false;
}

bool readLiteralValue(const TokenList& tokens, size_t& at, size_t end, Value& value) {
    if (at >= end) return false;
    bool negative = false;
    size_t i = at;
    // A sign is accepted before a number and nothing else, so `-'a'` is no literal. A plus sign is
    // read and dropped.
    if (tokens[i].kind == TokenKind::Operator && (tokens[i].text == "-" || tokens[i].text == "+")) {
        negative = tokens[i].text == "-";
        ++i;
        if (i >= end || tokens[i].kind != TokenKind::Number) return false;
    }
    const Token& token = tokens[i];
    switch (token.kind) {
        case TokenKind::Number: {
            std::string text = (negative ? "-" : "") + token.text;
            DecimalNumber number;
            int64_t integer = 0;
            bool exponent = text.find_first_of("eE") != std::string::npos;
            // Without an exponent a number stays exact: `12` becomes an integer and `1.5` a
            // decimal, as does a whole number too large for 64 bits. `1e3`, or a number the
            // decimal parser does not take, becomes a float.
            if (!exponent && DecimalNumber::parse(text, number)) {
                value = number.scale() == 0 && number.toInteger(integer) ? Value::ofInteger(integer)
                                                                         : Value::ofDecimal(number);
            } else {
                value = Value::ofFloat(std::stod(text));
            }
            break;
        }
        case TokenKind::String:
            value = Value::ofText(unquotedText(token));
            break;
        case TokenKind::DoubleQuoted:
            value = Value::ofText(doubleQuotedValue(token));
            break;
        case TokenKind::HexNumber:
            value = Value::ofBinary(binaryLiteralBytes(token.text));
            break;
        case TokenKind::Word:
        case TokenKind::BracketedName:
            value = token.isWord("null") ? Value::null() : Value::ofText(nameOf(token));
            break;
        default:
            return false;
    }
    // `at` moves on success alone, past two tokens for a signed number and one otherwise. Callers
    // use the unmoved position for their syntax errors.
    at = i + 1;
    return true;
}

EncodeOutcome convertToParameterType(const Value& value, const ColumnType& type, Value& converted) {
    // NULL belongs to every type, so it skips the encoding.
    if (value.isNull()) {
        converted = value;
        return EncodeOutcome::Written;
    }
    Value source = value;
    if (source.kind == Value::Kind::Text &&
        (type.datatype == HAL_DT_DATETIME || type.datatype == HAL_DT_SMALLDATETIME)) {
        // Texts for date types are read by the date parser first, so a text that is no date is
        // Failed and never Cut.
        StoredDateTime date;
        if (!parseDateLiteral(source.bytes, date)) return EncodeOutcome::Failed;
        source = Value::ofDateTime(date);
    }
    ValueTarget target;
    target.datatype = type.datatype;
    // Long types take -1 in place of a declared length. A precision of 0 means that none was
    // declared and is replaced by the default.
    target.maxLength = isLongDatatype(type.datatype) ? -1 : type.maxLength;
    target.precision = type.precision > 0 ? type.precision : kDefaultNumericPrecision;
    target.scale = type.scale;
    std::string stored;
    // The value is encoded for the type and decoded again, so the result has the form the type
    // stores and not the one the caller wrote. The encoder also reports a value that is too long.
    EncodeOutcome outcome = encodeValue(source, target, stored);
    if (outcome != EncodeOutcome::Written) return outcome;
    return decodeStored(type.datatype, stored.data(), stored.size(), converted)
               ? EncodeOutcome::Written
               : EncodeOutcome::Failed;
}

bool parseProcedureDefinition(const TokenList& tokens, ProcedureDefinition& definition,
                              ServerMessage& error) {
    size_t end = tokens.size();
    // The first two tokens are skipped unchecked; the caller must pass a CREATE PROCEDURE
    // statement.
    size_t i = 2;  // after CREATE PROC[EDURE]
    auto syntax = [&](size_t at) {
        error = translationError(syntaxErrorNear(tokens, at));
        return false;
    };
    if (!readObjectName(tokens, i, end, definition.name)) return syntax(i);
    i = definition.name.end;
    bool parenthesized = i < end && tokens[i].isPunctuation('(');
    // Without parentheses the list has no end of its own: the loop below stops at the first token
    // that is not a variable, normally WITH or AS.
    size_t listEnd = end;
    if (parenthesized) {
        listEnd = closingParenthesis(tokens, i, end);
        if (listEnd == kNoToken) return syntax(i);
        ++i;
    }
    while (i < listEnd && tokens[i].kind == TokenKind::Variable) {
        ProcedureParameter parameter;
        parameter.name = tokens[i++].text;
        if (i < listEnd && tokens[i].isWord("as")) ++i;
        // Taken after the optional AS, so it is the index of the type's first word in `tokens`.
        parameter.typeToken = i;
        std::string written;
        if (!readDeclaredType(tokens, i, listEnd, parameter.type, written)) {
            error = translationError(
                "Unknown datatype '" + written + "' of parameter '" + parameter.name + "'.",
                message::kUnknownType);
            return false;
        }
        if (i < listEnd && tokens[i].kind == TokenKind::Operator && tokens[i].text == "=") {
            ++i;
            Value value;
            if (!readLiteralValue(tokens, i, listEnd, value)) return syntax(i);
            parameter.defaultValue = value;
        }
        if (i < listEnd && isOneOfWords(tokens[i], {"output", "out"})) ++i;
        definition.parameters.push_back(std::move(parameter));
        if (i < listEnd && tokens[i].isPunctuation(',')) {
            ++i;
            // A comma promises another parameter, so `@a int, as` is a syntax error at `as`.
            if (i >= listEnd || tokens[i].kind != TokenKind::Variable) return syntax(i);
        }
    }
    if (parenthesized) {
        // Anything left before the closing parenthesis is an error; otherwise `i` stands on that
        // parenthesis and steps over it.
        if (i != listEnd) return syntax(i);
        ++i;
    }
    if (i + 1 < end && tokens[i].isWord("with") && tokens[i + 1].isWord("recompile")) i += 2;
    if (i >= end || !tokens[i].isWord("as")) return syntax(i);
    // The check above ensures that AS is at `i`, so `i + 1` is at most the end. An AS with nothing
    // behind it gives an empty body, which is refused.
    definition.body.assign(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1), tokens.end());
    if (definition.body.empty()) return syntax(end);
    return true;
}

}  // namespace halden
