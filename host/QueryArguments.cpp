// QueryArguments.cpp - reading the query options of `n3vhost query`, each into the part of the
// query it describes.
#include "host/QueryArguments.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "host/HostText.h"

namespace host {

// Turns query options into a QueryArguments in two stages. takeQueryArgument finds an option in a
// table and hands its value to that option's parser, which appends one entry on success and
// nothing on refusal. Once all options are taken, checkQueryArguments tests what a single option
// cannot show, such as whether each alias belongs to a table. This lets options refer to tables
// given later on the command line.
const char* const kQueryOptionsUsage =
    "--table NAME[=ALIAS]... (--field ALIAS.COLUMN | --expr NAME[:TYPE]=SQL)... "
    "[--link [inner|left|right|full:]A.X=B.Y[,A.X=B.Y]...]... "
    "[--where \"ALIAS.COLUMN OP VALUE\"]... [--sort ALIAS.COLUMN|NAME[:desc]]...\n"
    "  TYPE: int, number, money, date, datetime, stringN (N characters; default number)\n"
    "  OP: = <> < <= > >= like, startswith, is null, is not null; VALUE: 'text', 12 or 12.34";

namespace {

// Selection operators.
constexpr uint32_t kOpEqual = 1;
constexpr uint32_t kOpNotEqual = 2;
constexpr uint32_t kOpLess = 3;
// The numbers do not pair up by sign: 4 is greater-or-equal and 5 is greater, while less is 3 and
// less-or-equal is 6.
constexpr uint32_t kOpGreaterOrEqual = 4;
constexpr uint32_t kOpGreater = 5;
constexpr uint32_t kOpLessOrEqual = 6;
constexpr uint32_t kOpLike = 7;
constexpr uint32_t kOpStartsWith = 9;
constexpr uint32_t kOpIsNull = 11;
constexpr uint32_t kOpIsNotNull = 12;

// Join kinds of a link.
struct JoinName {
    const char* name;
    uint32_t kind;
};
constexpr JoinName kJoins[] = {{"inner", 1}, {"left", 2}, {"right", 4}, {"full", 8}};

// takesValue decides both ways: parseCondition refuses a missing operand where it is true and a
// surplus one where it is false.
struct OperatorName {
    const char* text;
    uint32_t op;
    bool takesValue;
};
// Longer texts before their prefixes.
constexpr OperatorName kOperators[] = {
    {">=", kOpGreaterOrEqual, true}, {"<=", kOpLessOrEqual, true}, {"<>", kOpNotEqual, true},
    {"!=", kOpNotEqual, true},       {"=", kOpEqual, true},        {"<", kOpLess, true},
    {">", kOpGreater, true},         {"like", kOpLike, true},      {"startswith", kOpStartsWith, true},
    {"is not null", kOpIsNotNull, false}, {"is null", kOpIsNull, false},
};

struct TypeName {
    const char* name;
    DbValueType type;
    uint32_t byteSize;
};
// The string type is absent because its size comes from the digits after its name; parseExpression
// handles it separately.
constexpr TypeName kTypes[] = {
    {"int", kDbTypeInt32, 4},       {"number", kDbTypeNumber, 8}, {"money", kDbTypeCurrency, 8},
    {"date", kDbTypeDate, 12},      {"datetime", kDbTypeDateTime, 12},
};
constexpr const char* kStringType = "string";
constexpr uint32_t kDefaultStringChars = 255;

// Currency literals carry at most four decimals: ten-thousandths.
constexpr int kCurrencyDecimals = 4;

// Strips spaces only, not tabs. For "  a b " first is 2 and the last kept index is 4, so 4 - 2 + 1
// = 3 characters remain.
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::string wanted(prefix);
    if (text.size() < wanted.size()) return false;
    // The casts to unsigned char are needed because std::tolower is undefined for negative values,
    // which bytes of UTF-8 text can be where char is signed.
    return std::equal(wanted.begin(), wanted.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// The point is included so that alias and column are scanned as one run, and bytes from 0x80 up
// let UTF-8 letters through.
bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Splits at the first point, so "a.b.c" is alias "a" and column "b.c". Both parts must be
// non-empty.
std::optional<ColumnName> columnName(const std::string& text) {
    const size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || point + 1 == text.size()) return std::nullopt;
    return ColumnName{text.substr(0, point), text.substr(point + 1)};
}

// The form of the text picks the type: quoted text is a string, plain digits are a 32-bit integer,
// and digits with a point are currency. Anything else gives none.
std::optional<Literal> literal(const std::string& text) {
    Literal value;
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        std::string inner;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            inner += text[i];
            // A doubled quote stands for one: 'it''s' yields it's. The index i + 1 is at most that
            // of the closing quote, so the read stays inside the text.
            if (text[i] == '\'' && text[i + 1] == '\'') ++i;
        }
        value.type = kDbTypeString;
        value.text = utf16(inner);
        return value;
    }
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    int64_t whole = 0;
    size_t digits = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        // Checked after each digit, this keeps both the next multiplication by 10 and the later
        // scaling by 10000 within 64 bits.
        if (whole > std::numeric_limits<int64_t>::max() / 100000) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    if (i == text.size()) {
        // The magnitude is tested before the sign is applied, so integers run from -2147483647 to
        // 2147483647.
        if (whole > std::numeric_limits<int32_t>::max()) return std::nullopt;
        value.type = kDbTypeInt32;
        value.integer = static_cast<int32_t>(negative ? -whole : whole);
        return value;
    }
    if (text[i] != '.') return std::nullopt;
    int64_t fraction = 0;
    int decimals = 0;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (++decimals > kCurrencyDecimals) return std::nullopt;
        fraction = fraction * 10 + (text[i] - '0');
    }
    if (i != text.size()) return std::nullopt;
    // Pads to four decimals: "12.5" has fraction 5, which becomes 5000, and the result is 12 *
    // 10000 + 5000 = 125000. "12." is accepted as 120000.
    for (; decimals < kCurrencyDecimals; ++decimals) fraction *= 10;
    const int64_t tenThousandths = whole * 10000 + fraction;
    value.type = kDbTypeCurrency;
    // The sign is kept apart until here because whole cannot carry it for "-0.5", which becomes
    // -5000.
    value.currency = negative ? -tenThousandths : tenThousandths;
    return value;
}

bool parseTable(const std::string& value, QueryArguments& parsed) {
    const size_t equals = value.find('=');
    TableArgument table{value.substr(0, equals), std::string()};
    // Without an alias the last part of the name serves: "dbo.Orders" gives "Orders". With no
    // point, find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is taken.
    if (equals != std::string::npos)
        table.alias = value.substr(equals + 1);
    else
        table.alias = table.name.substr(table.name.find_last_of('.') + 1);
    if (table.name.empty() || table.alias.empty()) return false;
    parsed.tables.push_back(table);
    return true;
}

bool parseField(const std::string& value, QueryArguments& parsed) {
    std::optional<ColumnName> column = columnName(value);
    if (!column) return false;
    FieldArgument field;
    field.column = *column;
    parsed.fields.push_back(field);
    return true;
}

bool parseExpression(const std::string& value, QueryArguments& parsed) {
    // Only the first equals sign separates, so the SQL may contain more of them. The type's colon
    // is looked for in the head alone, which leaves colons in the SQL untouched.
    const size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) return false;
    const std::string head = value.substr(0, equals);
    FieldArgument field;
    field.expression = true;
    field.sql = value.substr(equals + 1);
    field.name = head.substr(0, head.find(':'));
    field.valueType = kDbTypeNumber;
    field.byteSize = 8;
    if (const size_t colon = head.find(':'); colon != std::string::npos) {
        const std::string type = head.substr(colon + 1);
        const auto known = std::find_if(std::begin(kTypes), std::end(kTypes),
                                        [&](const TypeName& t) { return type == t.name; });
        if (known != std::end(kTypes)) {
            field.valueType = known->type;
            field.byteSize = known->byteSize;
        } else if (type.rfind(kStringType, 0) == 0) {
            const std::string count = type.substr(std::string(kStringType).size());
            // std::stoul would accept a sign or stop at trailing letters, so anything but digits
            // is refused first. "string40" gives 40 characters and 80 bytes; plain "string" gives
            // 255 and 510.
            if (!count.empty() && !std::all_of(count.begin(), count.end(), ::isdigit))
                return false;
            const uint32_t chars =
                count.empty() ? kDefaultStringChars : static_cast<uint32_t>(std::stoul(count));
            field.valueType = kDbTypeString;
            field.byteSize = chars * 2;
        } else {
            return false;
        }
    }
    // Needed besides the check on the equals sign, since ":int=1" has a non-empty head but no
    // name.
    if (field.name.empty()) return false;
    parsed.fields.push_back(field);
    return true;
}

bool parseLink(const std::string& value, QueryArguments& parsed) {
    LinkArgument link;
    std::string pairs = value;
    // Without a known prefix the whole value is read as pairs and joinKind keeps its default.
    for (const JoinName& join : kJoins) {
        const std::string prefix = std::string(join.name) + ":";
        if (value.rfind(prefix, 0) == 0) {
            link.joinKind = join.kind;
            pairs = value.substr(prefix.size());
        }
    }
    size_t start = 0;
    // The <= makes an empty last piece count as a pair: for "A.X=B.Y," start becomes 8, equal to
    // the size, and the empty text is refused for lack of an equals sign. An empty value fails the
    // same way, so a stored link has at least one pair, as HostQuery::buildLinks requires.
    while (start <= pairs.size()) {
        const size_t comma = std::min(pairs.find(',', start), pairs.size());
        const std::string pair = pairs.substr(start, comma - start);
        const size_t equals = pair.find('=');
        if (equals == std::string::npos) return false;
        std::optional<ColumnName> from = columnName(pair.substr(0, equals));
        std::optional<ColumnName> to = columnName(pair.substr(equals + 1));
        if (!from || !to) return false;
        link.pairs.emplace_back(*from, *to);
        start = comma + 1;
    }
    parsed.links.push_back(link);
    return true;
}

bool parseCondition(const std::string& value, QueryArguments& parsed) {
    const std::string text = trim(value);
    size_t end = 0;
    while (end < text.size() && isNameCharacter(text[end])) ++end;
    // The scan stops at the first character that cannot be in a name, so no space is needed before
    // the operator: "o.Id>=5" splits into "o.Id", ">=" and "5".
    std::optional<ColumnName> column = columnName(text.substr(0, end));
    if (!column) return false;
    const std::string rest = trim(text.substr(end));
    for (const OperatorName& name : kOperators) {
        // The first match decides, and a bad operand then refuses the condition without trying
        // later operators. With ">" ahead of ">=", the operand of "o.Id>=5" would be read as "=5".
        if (!startsWithNoCase(rest, name.text)) continue;
        const std::string operand = trim(rest.substr(std::string(name.text).size()));
        ConditionArgument condition{*column, name.op, std::nullopt};
        if (name.takesValue) {
            condition.operand = literal(operand);
            if (!condition.operand) return false;
        } else if (!operand.empty()) {
            return false;
        }
        parsed.conditions.push_back(condition);
        return true;
    }
    return false;
}

bool parseSort(const std::string& value, QueryArguments& parsed) {
    SortArgument sort;
    std::string key = value;
    // The last colon must introduce asc or desc, so a key that itself contains a colon needs an
    // explicit direction after it.
    if (const size_t colon = value.rfind(':'); colon != std::string::npos) {
        const std::string direction = value.substr(colon + 1);
        if (direction != "asc" && direction != "desc") return false;
        sort.ascending = direction == "asc";
        key = value.substr(0, colon);
    }
    if (key.empty()) return false;
    // A key that does not split into alias and column is taken as an expression name. The empty
    // alias marks it as such for checkQueryArguments and HostQuery::buildSort.
    if (std::optional<ColumnName> column = columnName(key))
        sort.column = *column;
    else
        sort.column.column = key;
    parsed.sorts.push_back(sort);
    return true;
}

struct QueryOption {
    const char* name;
    bool (*parse)(const std::string& value, QueryArguments& parsed);
};
constexpr QueryOption kOptions[] = {
    {"--table", parseTable}, {"--field", parseField},         {"--expr", parseExpression},
    {"--link", parseLink},   {"--where", parseCondition},     {"--sort", parseSort},
};

// Matches case exactly, as HostQuery::tableOf does, so an alias accepted here is also found there.
bool knownAlias(const QueryArguments& parsed, const std::string& alias) {
    return std::any_of(parsed.tables.begin(), parsed.tables.end(),
                       [&](const TableArgument& table) { return table.alias == alias; });
}

}  // namespace

QueryTaken takeQueryArgument(const std::vector<std::string>& arguments, size_t& i,
                             QueryArguments& parsed, std::string& why) {
    const std::string& name = arguments[i];
    const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                     [&](const QueryOption& o) { return name == o.name; });
    if (option == std::end(kOptions)) return QueryTaken::No;
    if (i + 1 == arguments.size()) {
        why = name + " needs a value";
        return QueryTaken::Refused;
    }
    // i now rests on the value, so the caller's own increment reaches the next option.
    const std::string& value = arguments[++i];
    if (option->parse(value, parsed)) return QueryTaken::Yes;
    why = "cannot read " + name + " " + value;
    return QueryTaken::Refused;
}

std::optional<std::string> checkQueryArguments(const QueryArguments& parsed) {
    if (parsed.tables.empty()) return "--table is required";
    if (parsed.fields.empty()) return "a --field or --expr is required";
    // Gathers the columns of fields, links, conditions and sorts so that one loop can check their
    // aliases. Expression fields and sorts by name are left out, as they have no alias.
    std::vector<ColumnName> columns;
    for (const FieldArgument& field : parsed.fields)
        if (!field.expression) columns.push_back(field.column);
    for (const LinkArgument& link : parsed.links)
        for (const auto& [from, to] : link.pairs) {
            columns.push_back(from);
            columns.push_back(to);
        }
    for (const ConditionArgument& condition : parsed.conditions)
        columns.push_back(condition.column);
    for (const SortArgument& sort : parsed.sorts)
        if (!sort.column.alias.empty()) columns.push_back(sort.column);
    for (const ColumnName& column : columns)
        if (!knownAlias(parsed, column.alias))
            return "no --table has the alias " + column.alias;
    // A sort without an alias must name an --expr. The name of a plain --field column does not
    // count, because buildSort searches the expressions only.
    for (const SortArgument& sort : parsed.sorts) {
        if (!sort.column.alias.empty()) continue;
        const bool named = std::any_of(
            parsed.fields.begin(), parsed.fields.end(),
            [&](const FieldArgument& f) { return f.expression && f.name == sort.column.column; });
        if (!named) return "no --expr is named " + sort.column.column;
    }
    return std::nullopt;
}

}  // namespace host
