// ExpressionTypes.cpp - the type of a select-list expression from its parts, as the server
// derives it: columns by their declared types, literals by their form, arithmetic by the
// server's order of datatypes, functions by what they give. Unknown parts leave the type to the
// values the statement produces.
#include <strings.h>

#include <algorithm>

#include "ExactNumbers.h"
#include "QueryScope.h"
#include "Session.h"
#include "halden/client.h"
#include "values/ValueCodec.h"

namespace halden {

// Tokens no additive expression runs across.
bool endsAdditiveRun(const Token& token) {
    constexpr std::string_view kWords[] = {"and",  "or",     "not",    "like",  "is",   "between",
                                           "in",   "escape", "case",   "when",  "then", "else",
                                           "end",  "as",     "asc",    "desc",  "by",   "on",
                                           "from", "where",  "having", "group", "order"};
    if (token.isPunctuation(',')) return true;
    // Arithmetic and bitwise operators carry a run on; other operators, such as a comparison, end
    // it. In a + b = c the runs are a + b and c.
    if (token.kind == TokenKind::Operator)
        return token.text != "+" && token.text != "-" && token.text != "*" && token.text != "/" &&
               token.text != "%" && token.text != "~" && token.text != "&" && token.text != "|" &&
               token.text != "^";
    return isOneOfWords(token, kWords);
}

namespace {

constexpr int32_t kMaxPrecision = 38;
// Also the length that convert gives a character or binary type written without one.
constexpr int32_t kNameLength = 30;
// Stands in where a text result has no length that can be worked out from its arguments.
constexpr int32_t kDefaultTextLength = 255;
constexpr int32_t kMinDivisionScale = 6;

// `length` counts just for types without a fixed length; for the others the fixed length wins
// whatever is passed.
ColumnType typeOf(int32_t datatype, int32_t length = 0) {
    ColumnType type;
    type.datatype = datatype;
    size_t fixed = fixedLengthOf(datatype);
    type.maxLength = fixed != 0 ? static_cast<int32_t>(fixed) : length;
    return type;
}

ColumnType numericType(int32_t precision, int32_t scale) {
    ColumnType type;
    type.datatype = HAL_DT_NUMERIC;
    // The precision is settled first because it caps the scale: a request for precision 2 and
    // scale 5 ends as 2 and 2.
    type.precision = std::clamp(precision, 1, kMaxPrecision);
    type.scale = std::clamp(scale, 0, type.precision);
    type.maxLength = 3 + HAL_NUMERIC_MAGNITUDE_BYTES(type.precision);
    return type;
}

ColumnType varcharType(int32_t length) {
    // An empty text still gets length 1, so '' is a varchar(1).
    return typeOf(HAL_DT_VARCHAR, std::max(length, 1));
}

// The server's order of datatypes: an operation gives the type that comes first.
int32_t rankOf(int32_t datatype) {
    constexpr int32_t kOrder[] = {
        HAL_DT_FLOAT,   HAL_DT_DATETIME,   HAL_DT_REAL,          HAL_DT_NUMERIC, HAL_DT_DECIMAL,
        HAL_DT_MONEY,   HAL_DT_SMALLMONEY, HAL_DT_SMALLDATETIME, HAL_DT_BIGINT,  HAL_DT_UBIGINT,
        HAL_DT_INT,     HAL_DT_SMALLINT,   HAL_DT_TINYINT,       HAL_DT_BIT,     HAL_DT_UNITEXT,
        HAL_DT_UNICHAR, HAL_DT_TEXT,       HAL_DT_VARCHAR,       HAL_DT_CHAR,    HAL_DT_VARBINARY,
        HAL_DT_BINARY,  HAL_DT_IMAGE};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kOrder)); ++i) {
        if (kOrder[i] == datatype) return i;
    }
    // A type missing from the list ranks behind the listed ones, so it gives way to them in
    // arithmetic.
    return static_cast<int32_t>(std::size(kOrder));
}

// Bit counts as an integer here, so a bit and a numeric operand give an exact result.
bool isIntegerType(int32_t datatype) {
    return datatype == HAL_DT_TINYINT || datatype == HAL_DT_SMALLINT || datatype == HAL_DT_INT ||
           datatype == HAL_DT_BIGINT || datatype == HAL_DT_UBIGINT || datatype == HAL_DT_BIT;
}

bool isTextType(int32_t datatype) {
    return isCharacterDatatype(datatype) || isUnicodeDatatype(datatype);
}

// An integer or money type as a numeric of the digits it holds.
ColumnType asNumeric(const ColumnType& type) {
    // arithmetic() calls this just for exact and integer operands, so what reaches the default are
    // the 64-bit integers; the largest unsigned one has 20 digits.
    if (isNumericDatatype(type.datatype)) return type;
    switch (type.datatype) {
        case HAL_DT_MONEY:
            return numericType(19, 4);
        case HAL_DT_SMALLMONEY:
            return numericType(10, 4);
        case HAL_DT_BIT:
        case HAL_DT_TINYINT:
            return numericType(3, 0);
        case HAL_DT_SMALLINT:
            return numericType(5, 0);
        case HAL_DT_INT:
            return numericType(10, 0);
        default:
            return numericType(20, 0);
    }
}

// Gives the type of one operation on two known types, or nothing when the produced values have to
// decide. The order of the tests matters: text and binary are settled before ranking, and the
// digit rules below are reached just when the leading type is numeric or decimal and the other
// operand is exact or an integer.
std::optional<ColumnType> arithmetic(const ColumnType& a, const ColumnType& b,
                                     const std::string& op) {
    // The lengths add up: varchar(3) + varchar(5) gives varchar(8).
    if (op == "+" && isTextType(a.datatype) && isTextType(b.datatype))
        return varcharType(a.maxLength + b.maxLength);
    if (isTextType(a.datatype) || isTextType(b.datatype) || isBinaryDatatype(a.datatype) ||
        isBinaryDatatype(b.datatype))
        return std::nullopt;
    // On equal rank the left operand is taken, and its length, precision and scale go with it.
    const ColumnType& first = rankOf(a.datatype) <= rankOf(b.datatype) ? a : b;
    // Float, datetime, money and integer results keep the leading operand's type as it stands:
    // money + int is money, int + smallint is int.
    if (!isNumericDatatype(first.datatype)) return first;
    bool otherExact = isExactDatatype(a.datatype) || isIntegerType(a.datatype);
    otherExact = otherExact && (isExactDatatype(b.datatype) || isIntegerType(b.datatype));
    if (!otherExact) return first;
    ColumnType x = asNumeric(a), y = asNumeric(b);
    // numeric(10,2) * int reads the int as numeric(10,0) and gives precision 10 + 10 + 1 = 21 and
    // scale 2.
    if (op == "*") return numericType(x.precision + y.precision + 1, x.scale + y.scale);
    // numeric(10,2) / int gives scale max(6, 2 + 10 + 1) = 13. ExactCollector passes this scale on
    // to the divide function.
    if (op == "/")
        return numericType(kMaxPrecision, std::max(kMinDivisionScale, x.scale + y.precision + 1));
    // For + and -, and for % too, the larger whole part, the larger scale and one digit for a
    // carry are added: numeric(10,2) + int gives max(8, 10) + 2 + 1 = 13 digits with scale 2.
    int32_t scale = std::max(x.scale, y.scale);
    return numericType(std::max(x.precision - x.scale, y.precision - y.scale) + scale + 1, scale);
}

std::optional<ColumnType> numberLiteralType(const std::string& text) {
    // An exponent makes the literal a float, whatever its digits, so this comes before the digits
    // are counted.
    if (text.find_first_of("eE") != std::string::npos) return typeOf(HAL_DT_FLOAT);
    size_t point = text.find('.');
    std::string digits = text;
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    // Leading zeros do not count as digits. For 0.05 the digits are 005 and one is significant; a
    // literal of nothing but zeros counts as one digit.
    size_t firstDigit = digits.find_first_not_of('0');
    int32_t significant =
        firstDigit == std::string::npos ? 1 : static_cast<int32_t>(digits.size() - firstDigit);
    if (point == std::string::npos) {
        // Up to nine digits fit an int. Ten digits are compared as text, which orders them as
        // numbers since both sides have the same length: 2147483647 is an int, 2147483648 a
        // numeric(10,0).
        if (significant <= 9 || (significant == 10 && text.size() <= 10 && text <= "2147483647"))
            return typeOf(HAL_DT_INT);
        return numericType(significant, 0);
    }
    int32_t scale = static_cast<int32_t>(text.size() - point - 1);
    // The precision may not fall below the scale: 0.05 has one significant digit but becomes
    // numeric(2,2), and 12.50 becomes numeric(4,2).
    return numericType(std::max(significant, scale), scale);
}

// The type of a parameter that came without a declared one, judged by the value it holds now.
// Kinds not listed, which carry no type of their own, give nothing.
std::optional<ColumnType> valueType(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Text:
            return varcharType(static_cast<int32_t>(value.bytes.size()));
        case Value::Kind::Binary:
            return typeOf(HAL_DT_VARBINARY,
                          std::max<int32_t>(1, static_cast<int32_t>(value.bytes.size())));
        case Value::Kind::Integer:
            return typeOf(HAL_DT_INT);
        case Value::Kind::Float:
            return typeOf(HAL_DT_FLOAT);
        case Value::Kind::DateTime:
            return typeOf(HAL_DT_DATETIME);
        case Value::Kind::Decimal:
            return numericType(value.decimal.precisionNeeded(), value.decimal.scale());
        default:
            return std::nullopt;
    }
}

// Records the exact operations a TypeReader meets (see TokenEdits).
class ExactCollector {
  public:
    // The edits belong to the caller and must outlive the collector. They are keyed by the index
    // of the original token, and the token list itself does not change, so indexes stay valid
    // while edits pile up.
    explicit ExactCollector(TokenEdits& rewrites) : rewrites_(rewrites) {}

    // An operation [first, last] of operands whose types are known; recorded when its result is
    // exact. Operations are met inner first: the outer one's name goes in front.
    void binary(size_t first, size_t op, size_t last, const std::string& text,
                const std::optional<ColumnType>& left, const std::optional<ColumnType>& right,
                const std::optional<ColumnType>& result) {
        // An operand of unknown type leaves the operation to the engine's own operator, as does a
        // result that is not exact, such as a float.
        if (!left || !right || !result || !isExactDatatype(result->datatype)) return;
        const char* name = text == "+"   ? kExactAdd
                           : text == "-" ? kExactSubtract
                           : text == "*" ? kExactMultiply
                           : text == "/" ? kExactDivide
                                         : nullptr;
        // The remainder has an exact type but no function here, so its operator stays.
        if (name == nullptr) return;
        TokenList& front = rewrites_.before[first];
        // For a * b + c the product is recorded first and the sum then goes before it at the same
        // token, giving halden_exact_add(halden_exact_multiply(a, b), c). Appending here would
        // swap the two names.
        front.insert(front.begin(), {wordToken(name), punctuationToken('(')});
        rewrites_.replaced[op] = {punctuationToken(',')};
        TokenList& back = rewrites_.after[last];
        // This compares pointers, not texts, which works because `name` was set from this same
        // constant above.
        if (name == kExactDivide) {
            back.push_back(punctuationToken(','));
            back.push_back(Token{TokenKind::Number, std::to_string(result->scale), true});
        }
        // Closing marks go at the back, in the order the operations end: for a + b * c the token c
        // is followed by the product's parenthesis and then the sum's. A quotient's scale has to
        // stand before its own parenthesis.
        back.push_back(punctuationToken(')'));
    }

    // A negation [op, last] of an exact operand: 0 minus it.
    void negation(size_t op, size_t last, const std::optional<ColumnType>& operand) {
        if (!operand || !isExactDatatype(operand->datatype)) return;
        // The minus itself is replaced and `before` is left alone, so an operation that starts at
        // this same token can still put its name in front: -a * b becomes
        // halden_exact_multiply(halden_exact_subtract(0, a), b).
        rewrites_.replaced[op] = {wordToken(kExactSubtract), punctuationToken('('),
                                  Token{TokenKind::Number, "0", false}, punctuationToken(',')};
        rewrites_.after[last].push_back(punctuationToken(')'));
    }

  private:
    TokenEdits& rewrites_;
};

// Works out the type of the expression in [begin, end) by recursive descent: additive() reads
// terms from multiplicative(), that reads factors from unary(), and primary() reads literals,
// parameters, names, calls and parentheses. All of them move the one cursor at_. Parentheses and
// arguments get a reader of their own over their range, with the same context, scope and
// collector. With a collector the exact operations are recorded on the way; without one just the
// type is wanted.
class TypeReader {
  public:
    TypeReader(TranslationContext& context, const TokenList& tokens, size_t begin, size_t end,
               Scope& scope, ExactCollector* collector = nullptr)
        : context_(context),
          tokens_(tokens),
          at_(begin),
          end_(end),
          scope_(scope),
          collector_(collector) {}

    std::optional<ColumnType> read() {
        std::optional<ColumnType> type = additive();
        // The type holds for the whole range just when the cursor stops exactly at the end. Short
        // of it something was left unread, and past it fail() was called.
        if (at_ == end_) return type;
        // Comparisons and the like: their type is not known here, but a collector reads on past
        // them for the operations their operands hold.
        while (collector_ != nullptr && at_ < end_) {
            size_t from = at_;
            // Keywords, commas and operators between operands are stepped over, and a new additive
            // expression is read at whatever else stands there.
            if (!endsAdditiveRun(tokens_[at_]) && tokens_[at_].kind != TokenKind::Operator)
                additive();
            // Moves on by at least one token each round, so a token that nothing reads cannot hold
            // the loop.
            if (at_ <= from) at_ = from + 1;
        }
        return std::nullopt;
    }

  private:
    TranslationContext& context_;
    const TokenList& tokens_;
    size_t at_, end_;
    Scope& scope_;
    ExactCollector* collector_;

    const Token* peek(size_t ahead = 0) const {
        // Gives null past the reader's own end, even if the list goes on, so a nested reader
        // cannot look beyond its closing parenthesis.
        return at_ + ahead < end_ ? &tokens_[at_ + ahead] : nullptr;
    }
    bool peekOperator(std::initializer_list<std::string_view> ops) const {
        const Token* token = peek();
        if (token == nullptr || token->kind != TokenKind::Operator) return false;
        for (std::string_view op : ops) {
            if (token->text == op) return true;
        }
        return false;
    }

    std::optional<ColumnType> additive() {
        // The start stays fixed while the left side grows, so a - b - c is recorded as [a..b] and
        // then [a..c], which groups it from the left.
        size_t first = at_;
        std::optional<ColumnType> left = multiplicative();
        while (peekOperator({"+", "-"})) {
            size_t op = at_++;
            std::optional<ColumnType> right = multiplicative();
            // One unknown operand makes the rest of the chain unknown, but reading goes on so that
            // operations inside later terms are still found.
            std::optional<ColumnType> result =
                left && right ? arithmetic(*left, *right, tokens_[op].text) : std::nullopt;
            // After fail() the cursor is at end_ + 1 and at_ - 1 would be a token outside this
            // range, so nothing is recorded.
            if (collector_ != nullptr && at_ <= end_)
                collector_->binary(first, op, at_ - 1, tokens_[op].text, left, right, result);
            left = result;
        }
        return left;
    }

    // Reads a whole product before additive() sees the next + or -, which gives * / % their higher
    // precedence and makes the collector meet them first.
    std::optional<ColumnType> multiplicative() {
        size_t first = at_;
        std::optional<ColumnType> left = unary();
        while (peekOperator({"*", "/", "%"})) {
            size_t op = at_++;
            std::optional<ColumnType> right = unary();
            std::optional<ColumnType> result =
                left && right ? arithmetic(*left, *right, tokens_[op].text) : std::nullopt;
            if (collector_ != nullptr && at_ <= end_)
                collector_->binary(first, op, at_ - 1, tokens_[op].text, left, right, result);
            left = result;
        }
        return left;
    }

    std::optional<ColumnType> unary() {
        if (peekOperator({"-", "+", "~"})) {
            size_t op = at_++;
            // Calls itself, so that signs in a row such as - -5 are read from the inside out.
            std::optional<ColumnType> operand = unary();
            // The last test asks that an operand was read after the sign. The type is the
            // operand's own, and + and ~ are not recorded.
            if (collector_ != nullptr && tokens_[op].text == "-" && at_ <= end_ && at_ > op + 1)
                collector_->negation(op, at_ - 1, operand);
            return operand;
        }
        return primary();
    }

    std::optional<ColumnType> primary() {
        const Token* token = peek();
        if (token == nullptr) return std::nullopt;
        switch (token->kind) {
            case TokenKind::Number:
                ++at_;
                return numberLiteralType(token->text);
            case TokenKind::String:
                ++at_;
                return varcharType(static_cast<int32_t>(unquotedText(*token).size()));
            case TokenKind::HexNumber:
                ++at_;
                return typeOf(HAL_DT_VARBINARY, static_cast<int32_t>(token->text.size() / 2));
            case TokenKind::Parameter: {
                ++at_;
                // Parameters are numbered from 1, so "?3" reads index 2. The number must lie
                // within both parameter lists. A declared type comes before one guessed from the
                // value.
                size_t number = std::stoul(token->text.substr(1));
                if (context_.parameterTypes[number - 1]) return context_.parameterTypes[number - 1];
                return valueType(context_.parameters[number - 1]);
            }
            default:
                break;
        }
        if (token->isPunctuation('(')) {
            size_t close = closingParenthesis(tokens_, at_, end_);
            if (close == kNoToken) return fail();
            // A subquery is stepped over whole: it has its own scope, so its names must not be
            // looked up in this one, and its type stays unknown here.
            if (peek(1) != nullptr && peek(1)->isWord("select")) {
                at_ = close + 1;
                return std::nullopt;
            }
            // A failure in the inner reader moves its own cursor alone, so the outer one goes on
            // behind the parenthesis with an unknown type.
            std::optional<ColumnType> inner =
                TypeReader(context_, tokens_, at_ + 1, close, scope_, collector_).read();
            at_ = close + 1;
            return inner;
        }
        if (token->isWord("null")) {
            ++at_;
            return std::nullopt;
        }
        if (!isNameToken(*token)) return fail();
        if (peek(1) != nullptr && peek(1)->isPunctuation('(')) return functionCall();
        return columnReference();
    }

    std::optional<ColumnType> fail() {
        // Past the end, peek() gives null, so the loops of the callers stop by themselves.
        at_ = end_ + 1;  // read() sees that not everything was read
        return std::nullopt;
    }

    std::optional<ColumnType> columnReference() {
        ObjectName name;
        // The result needs no test, since primary() calls this just when a name token stands at
        // the cursor.
        readObjectName(tokens_, at_, end_, name);
        at_ = name.end;
        if (name.parts.size() > 2) return std::nullopt;
        const std::string& column = name.object();
        // The outer optional says whether the column is there, the inner one whether its type is
        // known. A column found with an unknown type thus ends the search and does not let an
        // outer table of the same column name answer for it.
        auto typeIn = [&](TableRef& ref) -> std::optional<std::optional<ColumnType>> {
            for (const ColumnInfo& info : columnsOf(context_, ref)) {
                if (strcasecmp(info.name.c_str(), column.c_str()) == 0) return info.type;
            }
            return std::nullopt;
        };
        // Goes from the innermost scope outwards, so a subquery's own tables hide those of the
        // statement around it. Within a scope the first table that has the column wins.
        for (Scope* scope = &scope_; scope != nullptr; scope = scope->outer) {
            for (TableRef& ref : scope->refs) {
                // A qualified name looks just at tables with that key; an unqualified one tries
                // each table in turn.
                if (name.parts.size() == 2 &&
                    strcasecmp(ref.key.c_str(), name.parts[0].c_str()) != 0)
                    continue;
                if (auto found = typeIn(ref)) return *found;
            }
        }
        return std::nullopt;
    }

    // Gives one entry for each range, known or not, so that index i means the same argument in
    // both. The ranges go back to the caller, since str and convert read their tokens themselves.
    std::vector<std::optional<ColumnType>> argumentTypes(size_t open, size_t close,
                                                         std::vector<TokenRange>& ranges) {
        ranges = splitAtCommas(tokens_, open + 1, close);
        std::vector<std::optional<ColumnType>> types;
        for (const TokenRange& range : ranges) {
            // An empty range comes from a call without arguments, such as getdate(). The star of
            // count(*) and a subquery have no type to read here either.
            if (range.empty() ||
                (range.end - range.begin == 1 && tokens_[range.begin].text == "*") ||
                tokens_[range.begin].isWord("select")) {
                types.push_back(std::nullopt);
                continue;
            }
            // DISTINCT and ALL of an aggregate say which values it takes, not their type.
            size_t begin = range.begin;
            if (range.end - begin > 1 &&
                (tokens_[begin].isWord("distinct") || tokens_[begin].isWord("all")))
                ++begin;
            types.push_back(
                TypeReader(context_, tokens_, begin, range.end, scope_, collector_).read());
        }
        return types;
    }

    std::optional<ColumnType> functionCall() {
        std::string name = tokens_[at_].text;
        // Lowercased once for the comparisons below. The cast matters because tolower is undefined
        // for negative char values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t open = at_ + 1;
        size_t close = closingParenthesis(tokens_, open, end_);
        if (close == kNoToken) return fail();
        // The cursor goes behind the call at once; the arguments are read by readers of their own
        // and do not move it.
        at_ = close + 1;
        std::vector<TokenRange> ranges;
        // Read before the name is looked at, so that exact operations are recorded even in the
        // arguments of a function whose type is fixed or unknown.
        std::vector<std::optional<ColumnType>> args = argumentTypes(open, close, ranges);
        auto arg = [&](size_t i) -> std::optional<ColumnType> {
            return i < args.size() ? args[i] : std::nullopt;
        };
        auto isOne = [&](std::initializer_list<std::string_view> names) {
            for (std::string_view n : names) {
                if (name == n) return true;
            }
            return false;
        };
        if (isOne({"getdate", "dateadd"})) return typeOf(HAL_DT_DATETIME);
        if (isOne({"datepart", "datediff", "charindex", "char_length", "patindex", "ascii",
                   "difference", "datalength", "col_length", "object_id", "user_id", "suser_id",
                   "db_id", "hextoint", "valid_name", "valid_user", "proc_role", "curunreservedpgs",
                   "count"}))
            return typeOf(HAL_DT_INT);
        if (isOne({"user_name", "suser_name", "object_name", "db_name", "col_name", "index_col",
                   "host_name", "host_id", "datename"}))
            return varcharType(kNameLength);
        if (name == "show_role") return varcharType(kDefaultTextLength);
        if (name == "inttohex") return varcharType(8);
        if (name == "soundex") return typeOf(HAL_DT_CHAR, 4);
        if (name == "char") return typeOf(HAL_DT_CHAR, 1);
        if (name == "str") return typeOf(HAL_DT_CHAR, strLength(ranges));
        if (isOne({"space", "replicate", "stuff"})) return varcharType(kDefaultTextLength);
        if (isOne({"substring", "upper", "lower", "ltrim", "rtrim", "reverse", "right"})) {
            // Binary input stays binary and keeps its length; for the rest the result is a varchar
            // as long as the first argument, or 255 when that length is unknown or zero.
            std::optional<ColumnType> text = arg(0);
            if (text && isBinaryDatatype(text->datatype))
                return typeOf(HAL_DT_VARBINARY, text->maxLength);
            return varcharType(text && text->maxLength > 0 ? text->maxLength : kDefaultTextLength);
        }
        if (isOne({"acos", "asin", "atan", "atn2", "cos", "cot", "exp", "log", "log10", "pi",
                   "rand", "sin", "sqrt", "tan", "power"})) {
            // An integer base gives an integer power; with another or an unknown base the result
            // is a float.
            if (name == "power" && arg(0) && isIntegerType(arg(0)->datatype)) return arg(0);
            return typeOf(HAL_DT_FLOAT);
        }
        // The result has the type of the first argument, so isnull(a, b) follows a whatever b is.
        if (isOne({"abs", "ceiling", "floor", "round", "sign", "degrees", "radians", "max", "min",
                   "isnull"}))
            return arg(0);
        if (name == "sum" || name == "avg") return summaryType(arg(0), name == "avg");
        if (name == "convert") return convertType(ranges);
        // For a function not named above the type is left to the values the statement produces.
        return std::nullopt;
    }

    // A length counts just when it is a single number literal above zero: str(x, 6, 2) gives 6,
    // while str(x) and a computed length give 10.
    int32_t strLength(const std::vector<TokenRange>& ranges) const {
        constexpr int32_t kDefaultStrLength = 10;
        if (ranges.size() < 2 || ranges[1].end - ranges[1].begin != 1 ||
            tokens_[ranges[1].begin].kind != TokenKind::Number)
            return kDefaultStrLength;
        int32_t length = std::atoi(tokens_[ranges[1].begin].text.c_str());
        return length > 0 ? length : kDefaultStrLength;
    }

    // Small types are widened, as a total can outgrow them: tinyint gives int, smallmoney gives
    // money. For numeric(10,2) a sum is numeric(38,2) and an average numeric(38,6), whose minimum
    // scale matches the one summaryFinal uses.
    static std::optional<ColumnType> summaryType(std::optional<ColumnType> operand, bool average) {
        if (!operand) return std::nullopt;
        switch (operand->datatype) {
            case HAL_DT_BIT:
            case HAL_DT_TINYINT:
            case HAL_DT_SMALLINT:
                return typeOf(HAL_DT_INT);
            case HAL_DT_SMALLMONEY:
                return typeOf(HAL_DT_MONEY);
            case HAL_DT_REAL:
                return typeOf(HAL_DT_FLOAT);
            case HAL_DT_NUMERIC:
            case HAL_DT_DECIMAL:
                return numericType(kMaxPrecision, average
                                                      ? std::max(operand->scale, kMinDivisionScale)
                                                      : operand->scale);
            default:
                return operand;
        }
    }

    // Expects the type name as one token in the first argument, either a string or a parameter
    // holding its text. Other forms give no type.
    std::optional<ColumnType> convertType(const std::vector<TokenRange>& ranges) const {
        if (ranges.empty() || ranges[0].end - ranges[0].begin != 1) return std::nullopt;
        const Token& type = tokens_[ranges[0].begin];
        std::string text;
        if (type.kind == TokenKind::Parameter)
            text = context_.parameters[std::stoul(type.text.substr(1)) - 1].bytes;
        else if (type.kind == TokenKind::String)
            text = unquotedText(type);
        else
            return std::nullopt;
        std::optional<ColumnType> converted =
            columnTypeFromDeclared(text, context_.session.textSize());
        // Without a parenthesis the text names no length, so "varchar" gets 30 while "varchar(10)"
        // keeps 10.
        bool sized =
            converted && text.find('(') == std::string::npos &&
            (converted->datatype == HAL_DT_CHAR || converted->datatype == HAL_DT_VARCHAR ||
             converted->datatype == HAL_DT_BINARY || converted->datatype == HAL_DT_VARBINARY);
        if (sized) converted->maxLength = kNameLength;
        return converted;
    }
};

// Tells an operator between two operands from a sign. At the start, or after an operator, an
// opening parenthesis, a comma or a keyword it is a sign, so in a - -b just the first minus
// counts.
bool isBinaryOperatorAt(const TokenList& tokens, size_t at, size_t begin) {
    if (at == begin) return false;
    const Token& before = tokens[at - 1];
    return before.kind != TokenKind::Operator && !before.isPunctuation('(') &&
           !before.isPunctuation(',') && !endsAdditiveRun(before);
}

}  // namespace

void findExactArithmetic(TranslationContext& context, const TokenList& tokens, size_t begin,
                         size_t end, Scope& scope, TokenEdits& rewrites) {
    if (begin >= end) return;
    ExactCollector collector(rewrites);
    // The type itself is dropped; what counts is what the collector put into `rewrites`.
    TypeReader(context, tokens, begin, end, scope, &collector).read();
}

// Puts into `operators` the index of each + found to join texts. The range is cut into segments at
// the tokens that end an additive run, and parentheses are searched by a call of their own.
// Indexes refer to the full list, so results from inner calls need no shifting.
void findConcatenations(TranslationContext& context, const TokenList& tokens, size_t begin,
                        size_t end, Scope& scope, std::set<size_t>& operators) {
    size_t segment = begin;
    auto analyse = [&](size_t from, size_t to) {
        std::vector<size_t> pluses;  // the additive operators, with a term between each
        // Entry k + 1 is the start of the term behind pluses[k], which ends at the next operator
        // or at the segment's end.
        std::vector<size_t> bounds = {from};
        int depth = 0;
        for (size_t i = from; i < to; ++i) {
            if (tokens[i].isPunctuation('(')) ++depth;
            if (tokens[i].isPunctuation(')')) --depth;
            bool additive = tokens[i].kind == TokenKind::Operator &&
                            (tokens[i].text == "+" || tokens[i].text == "-");
            // Operators inside parentheses belong to the inner call; here the whole parenthesis is
            // part of one term.
            if (depth == 0 && additive && isBinaryOperatorAt(tokens, i, from)) {
                pluses.push_back(i);
                bounds.push_back(i + 1);
            }
        }
        if (pluses.empty()) return;
        auto text = [](const std::optional<ColumnType>& type) {
            return type &&
                   (isCharacterDatatype(type->datatype) || isUnicodeDatatype(type->datatype));
        };
        // Holds whether what stands to the left so far is text, beginning with the first term
        // alone.
        bool joined = text(inferExpressionType(context, tokens, from, pluses[0], scope));
        for (size_t k = 0; k < pluses.size(); ++k) {
            size_t termEnd = k + 1 < pluses.size() ? pluses[k + 1] : to;
            bool termText =
                text(inferExpressionType(context, tokens, bounds[k + 1], termEnd, scope));
            bool plus = tokens[pluses[k]].text == "+";
            // Goes from left to right: in 1 + 2 + 'x' the first + adds and the second joins, while
            // in 'x' + 1 + 2 both join, since the left side is text from the start. A minus gives
            // a number, so text has to come in anew after it.
            if (plus && (joined || termText)) {
                operators.insert(pluses[k]);
                joined = true;
            } else {
                joined = false;
            }
        }
    };
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        const Token& token = tokens[i];
        if (token.isPunctuation('(')) {
            size_t close = closingParenthesis(tokens, i, end);
            // With no closing parenthesis the ends of the terms are unknown, so the search stops
            // and the segment begun is not analysed.
            if (close == kNoToken) return;
            // A subquery is left out because its columns belong to another scope than the one
            // given here.
            if (!(i + 1 < close && tokens[i + 1].isWord("select")))
                findConcatenations(context, tokens, i + 1, close, scope, operators);
            // Jumps to the closing parenthesis, so commas and keywords inside it do not cut the
            // outer segment.
            i = close;
            continue;
        }
        if (depth == 0 && endsAdditiveRun(token)) {
            analyse(segment, i);
            segment = i + 1;
        }
    }
    // The last segment has no token that ends it and needs its own call.
    analyse(segment, end);
}

std::optional<ColumnType> inferExpressionType(TranslationContext& context, const TokenList& tokens,
                                              size_t begin, size_t end, Scope& scope) {
    if (begin >= end) return std::nullopt;
    // No collector is passed, so asking for a type records no rewrites and may be repeated for the
    // same tokens.
    return TypeReader(context, tokens, begin, end, scope).read();
}

}  // namespace halden
