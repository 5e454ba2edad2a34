// TypedComparisons.cpp - the comparisons of an expression with the types of their operands: a
// text literal compared with a date-time is converted as a date (or refused), and two texts
// compare without their trailing blanks, as the server compares them.
#include "QueryScope.h"
#include "ServerFunctions.h"
#include "halden/client.h"
#include "values/DateLiteral.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

// Scans a token range for comparison operators, BETWEEN and IN, finds the operands on both sides
// and acts on their inferred types. A text parameter compared with a date-time is rewritten in the
// context's parameters, while text comparisons receive a COLLATE through edits keyed by token
// index. The tokens themselves are never changed, so positions stay valid during the scan.
// ComparisonEditor::run drives this and breaks BETWEEN and IN down into pairs for compare; it
// returns false only when a date conversion fails, with the error set. editTextCollation adds the
// same collation to a single expression.
bool isComparisonOperator(const Token& token) {
    if (token.kind != TokenKind::Operator) return false;
    constexpr std::string_view kOperators[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
    for (std::string_view op : kOperators) {
        if (token.text == op) return true;
    }
    return false;
}

// A type that could not be inferred counts as no date-time, so the comparison is left as written.
bool isDateTimeType(const std::optional<ColumnType>& type) {
    return type && (type->datatype == HAL_DT_DATETIME || type->datatype == HAL_DT_SMALLDATETIME);
}

bool isTextType(const std::optional<ColumnType>& type) {
    return type && (isCharacterDatatype(type->datatype) || isUnicodeDatatype(type->datatype));
}

// The '(' that the ')' at `close` closes, at or after `begin`; kNoToken when none.
size_t openingParenthesis(const TokenList& tokens, size_t begin, size_t close) {
    int depth = 0;
    // The loop visits `close` first, which brings the depth to 1, and ends at `begin` without
    // letting the unsigned index wrap below zero. In ( a ( b ) ) the last ')' gives 1, the inner
    // pair goes to 2 and back to 1, and the first '(' reaches 0.
    for (size_t i = close + 1; i-- > begin;) {
        if (tokens[i].isPunctuation(')')) ++depth;
        if (tokens[i].isPunctuation('(') && --depth == 0) return i;
    }
    return kNoToken;
}

// Lives for one call of run. It holds references to the caller's tokens, edits and error, and all
// results leave through these or through the context's parameters.
class ComparisonEditor {
  public:
    ComparisonEditor(TranslationContext& context, const TokenList& tokens, size_t begin, size_t end,
                     Scope& scope, TokenEdits& edits, ServerMessage& error)
        : context_(context),
          tokens_(tokens),
          begin_(begin),
          end_(end),
          scope_(scope),
          edits_(edits),
          error_(error) {}

    bool run() {
        for (size_t i = begin_; i < end_; ++i) {
            const Token& token = tokens_[i];
            // A subquery has tables of its own, so its comparisons cannot be typed with this scope
            // and the scan jumps to its ')'. Other parentheses are entered, and the comparisons
            // inside them are found by the same loop.
            if (token.isPunctuation('(') && i + 1 < end_ && tokens_[i + 1].isWord("select")) {
                size_t close = closingParenthesis(tokens_, i, end_);
                if (close == kNoToken) return true;
                i = close;
                continue;
            }
            bool done = true;
            if (isComparisonOperator(token))
                done = compare(operandBefore(i), operandAfter(i + 1));
            else if (token.isWord("between"))
                done = between(i);
            else if (token.isWord("in"))
                done = in(i);
            if (!done) return false;
        }
        return true;
    }

  private:
    TranslationContext& context_;
    const TokenList& tokens_;
    size_t begin_, end_;
    Scope& scope_;
    TokenEdits& edits_;
    ServerMessage& error_;

    // The operand that ends before `at`: back to the first token no additive run crosses, or an
    // unmatched '('.
    TokenRange operandBefore(size_t at) const {
        // Ranges are half-open, and `first` moves left while tokens belong to the operand. A ')'
        // jumps to its '(' in one step: for a + f(b) = c the walk goes from the ')' to the '(' and
        // on through f, + and a.
        size_t first = at;
        while (first > begin_) {
            const Token& token = tokens_[first - 1];
            if (token.isPunctuation(')')) {
                size_t open = openingParenthesis(tokens_, begin_, first - 1);
                if (open == kNoToken) break;
                first = open;
                continue;
            }
            if (token.isPunctuation('(') || endsAdditiveRun(token)) break;
            --first;
        }
        return {first, at};
    }

    // The operand that starts at `at`, to the first token no additive run crosses, or an
    // unmatched ')'.
    TokenRange operandAfter(size_t at) const {
        size_t last = at;
        while (last < end_) {
            const Token& token = tokens_[last];
            if (token.isPunctuation('(')) {
                size_t close = closingParenthesis(tokens_, last, end_);
                if (close == kNoToken) break;
                // A parenthesized group is taken whole, so operators inside it do not end the
                // operand. When nothing follows the operator, the range comes out empty and
                // compare ignores it.
                last = close + 1;
                continue;
            }
            if (token.isPunctuation(')') || endsAdditiveRun(token)) break;
            ++last;
        }
        return {at, last};
    }

    // The operand before a BETWEEN or IN, past a NOT.
    TokenRange testedOperand(size_t keyword) const {
        size_t at = keyword;
        // In x NOT BETWEEN or x NOT IN the operand ends before the NOT, which would otherwise be
        // taken as part of it.
        if (at > begin_ && tokens_[at - 1].isWord("not")) --at;
        return operandBefore(at);
    }

    bool between(size_t keyword) {
        TokenRange tested = testedOperand(keyword);
        TokenRange low = operandAfter(keyword + 1);
        // The AND expected here is the one that belongs to BETWEEN and separates the bounds, not a
        // logical one. Without it the text is left as it is.
        if (low.end >= end_ || !tokens_[low.end].isWord("and")) return true;
        TokenRange high = operandAfter(low.end + 1);
        // BETWEEN is a pair of comparisons with the same tested operand, so each bound is
        // converted or collated on its own.
        return compare(tested, low) && compare(tested, high);
    }

    bool in(size_t keyword) {
        size_t open = keyword + 1;
        if (open >= end_ || !tokens_[open].isPunctuation('(')) return true;
        size_t close = closingParenthesis(tokens_, open, end_);
        // An IN over a subquery is left alone here, and run skips the subquery when it reaches the
        // '('.
        if (close == kNoToken || (open + 1 < close && tokens_[open + 1].isWord("select")))
            return true;
        TokenRange tested = testedOperand(keyword);
        // Each item is treated as a comparison of its own with the tested operand, so every date
        // text in the list is converted separately and the first unreadable one ends the work.
        for (const TokenRange& item : splitAtCommas(tokens_, open + 1, close)) {
            if (!compare(tested, item)) return false;
        }
        return true;
    }

    std::optional<ColumnType> typeOf(TokenRange range) const {
        return inferExpressionType(context_, tokens_, range.begin, range.end, scope_);
    }

    bool compare(TokenRange left, TokenRange right) {
        // A missing operand means the expression is incomplete; it is passed on unchanged.
        if (left.empty() || right.empty()) return true;
        std::optional<ColumnType> leftType = typeOf(left), rightType = typeOf(right);
        // Either side may be the date-time, so both directions are tried, and the target type is
        // always that of the opposite operand.
        if (isDateTimeType(leftType) && !convertDate(right, *leftType)) return false;
        if (isDateTimeType(rightType) && !convertDate(left, *rightType)) return false;
        if (isTextType(leftType) && isTextType(rightType)) {
            // An explicit COLLATE on one operand governs the whole comparison in SQLite, so only
            // the right one is wrapped. The parentheses are needed because COLLATE binds more
            // tightly than concatenation: without them a || b COLLATE x would apply to b alone.
            // Inserting '(' at the front and ')' at the back keeps the pair outside edits already
            // made at these tokens.
            TokenList& before = edits_.before[right.begin];
            before.insert(before.begin(), punctuationToken('('));
            TokenList& after = edits_.after[right.end - 1];
            after.push_back(punctuationToken(')'));
            after.push_back(wordToken("COLLATE"));
            after.push_back(wordToken(kTextCollation));
        }
        return true;
    }

    // A text value compared with a date-time: the date-time it reads as, in the stored form.
    bool convertDate(TokenRange operand, const ColumnType& type) {
        // Only an operand that is a single parameter is converted; a longer expression or a column
        // passes unchanged.
        if (operand.end != operand.begin + 1) return true;
        const Token& token = tokens_[operand.begin];
        if (token.kind != TokenKind::Parameter) return true;
        // The token's text after its first character is the parameter's number, counted from 1, so
        // number 3 is parameters[2].
        Value& value = context_.parameters[std::stoul(token.text.substr(1)) - 1];
        if (value.kind != Value::Kind::Text) return true;
        StoredDateTime date;
        std::string stored;
        Value converted;
        // The date is encoded in the type of the other operand and decoded again, so that it takes
        // on that type's precision and range before it is compared. A text that is no date, or a
        // date the type cannot hold, fails here, before the parameter has been changed.
        if (!parseDateLiteral(value.bytes, date) ||
            encodeValue(Value::ofDateTime(date), {type.datatype}, stored) ==
                EncodeOutcome::Failed ||
            !decodeStored(type.datatype, stored.data(), stored.size(), converted)) {
            error_ = translationError("Conversion failed: '" + value.bytes + "' is no " +
                                          declaredTypeText(type) + " value.",
                                      message::kConversionFailed);
            return false;
        }
        // The parameter is replaced for the whole statement. The tested operand of a BETWEEN can
        // come through here twice, so the text written now must itself be readable by
        // parseDateLiteral.
        value = Value::ofText(formatDateTimeText(converted.dateTime));
        return true;
    }
};

}  // namespace

// On false the error is filled in and the edits may be incomplete, so they should not be applied.
bool editTypedComparisons(TranslationContext& context, const TokenList& tokens, size_t begin,
                          size_t end, Scope& scope, TokenEdits& edits, ServerMessage& error) {
    return ComparisonEditor(context, tokens, begin, end, scope, edits, error).run();
}

void editTextCollation(TranslationContext& context, const TokenList& tokens, size_t begin,
                       size_t end, Scope& scope, TokenEdits& edits) {
    ObjectName name;
    // A range that is nothing but a column name stays as written, while an expression such as a +
    // b of a text type becomes ( a + b ) COLLATE with the text collation. The test for an empty
    // range has to come before end - 1 is used as an index below.
    bool plainColumn = readObjectName(tokens, begin, end, name) && name.end == end;
    if (begin >= end || plainColumn) return;
    std::optional<ColumnType> type = inferExpressionType(context, tokens, begin, end, scope);
    if (!isTextType(type)) return;
    TokenList& before = edits.before[begin];
    before.insert(before.begin(), punctuationToken('('));
    TokenList& after = edits.after[end - 1];
    after.push_back(punctuationToken(')'));
    after.push_back(wordToken("COLLATE"));
    after.push_back(wordToken(kTextCollation));
}

}  // namespace halden
