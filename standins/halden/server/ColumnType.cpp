// ColumnType.cpp - the table of declared type names the server knows, with their datatypes, and
// the types of expression columns by their first value.
#include "ColumnType.h"

#include <sqlite3.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "halden/client.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

// Turns declared type texts into a datatype with its length, precision and scale, and turns those
// back into catalog codes, lengths and declared text. A declared text is first normalised, then
// looked up in a table of names, and what follows the name is read as its arguments. The way back
// goes through a second table keyed by datatype, so names that share a datatype come out under one
// name. Expression columns get their type from a value's storage class instead. Both tables are
// constant and nothing is kept between calls.
enum class Arguments { None, Length, PrecisionScale };

// One declared name and the way its arguments are read. Several names may share a datatype, as int
// and integer do.
struct TypeName {
    std::string_view name;
    int32_t datatype;
    Arguments arguments;
    int32_t defaultLength;  // when no length is given (bytes; for Unicode types characters)
};

// The order of the entries does not matter: a name counts only when the text ends right after it
// or goes on with "(", so "char" does not catch "character varying(30)".
constexpr TypeName kTypeNames[] = {
    {"char", HAL_DT_CHAR, Arguments::Length, 1},
    {"character", HAL_DT_CHAR, Arguments::Length, 1},
    {"varchar", HAL_DT_VARCHAR, Arguments::Length, 255},
    {"character varying", HAL_DT_VARCHAR, Arguments::Length, 255},
    // The national forms keep texts as char and varchar do, in the server's character set.
    {"nchar", HAL_DT_CHAR, Arguments::Length, 1},
    {"nvarchar", HAL_DT_VARCHAR, Arguments::Length, 255},
    {"sysname", HAL_DT_VARCHAR, Arguments::None, 30},
    {"text", HAL_DT_TEXT, Arguments::None, 0},
    {"image", HAL_DT_IMAGE, Arguments::None, 0},
    {"binary", HAL_DT_BINARY, Arguments::Length, 1},
    {"varbinary", HAL_DT_VARBINARY, Arguments::Length, 255},
    {"tinyint", HAL_DT_TINYINT, Arguments::None, 0},
    {"smallint", HAL_DT_SMALLINT, Arguments::None, 0},
    {"int", HAL_DT_INT, Arguments::None, 0},
    {"integer", HAL_DT_INT, Arguments::None, 0},
    {"bigint", HAL_DT_BIGINT, Arguments::None, 0},
    {"unsigned bigint", HAL_DT_UBIGINT, Arguments::None, 0},
    {"real", HAL_DT_REAL, Arguments::None, 0},
    {"float", HAL_DT_FLOAT, Arguments::None, 0},
    {"double precision", HAL_DT_FLOAT, Arguments::None, 0},
    {"bit", HAL_DT_BIT, Arguments::None, 0},
    {"datetime", HAL_DT_DATETIME, Arguments::None, 0},
    {"smalldatetime", HAL_DT_SMALLDATETIME, Arguments::None, 0},
    {"money", HAL_DT_MONEY, Arguments::None, 0},
    {"smallmoney", HAL_DT_SMALLMONEY, Arguments::None, 0},
    {"numeric", HAL_DT_NUMERIC, Arguments::PrecisionScale, 0},
    {"decimal", HAL_DT_DECIMAL, Arguments::PrecisionScale, 0},
    {"unichar", HAL_DT_UNICHAR, Arguments::Length, 1},
    {"univarchar", HAL_DT_UNICHAR, Arguments::Length, 255},
    {"unitext", HAL_DT_UNITEXT, Arguments::None, 0},
};

// Compared with the declared number, before Unicode lengths are doubled: unichar(16384) passes and
// takes 32768 bytes.
constexpr int32_t kMaxDeclaredLength = 16384;

// Lower case, runs of blanks made one, blanks next to parentheses and commas dropped.
std::string normalise(std::string_view declared) {
    std::string text;
    bool pendingBlank = false;
    for (char raw : declared) {
        unsigned char c = static_cast<unsigned char>(raw);
        if (std::isspace(c)) {
            // The blank is only remembered here and written when a later character calls for it,
            // so blanks at either end vanish and a run becomes one.
            pendingBlank = !text.empty();
            continue;
        }
        bool tight = c == '(' || c == ')' || c == ',';
        // text.back() has a character to read, since pendingBlank is set only once text is not
        // empty. "Numeric ( 10 , 2 )" becomes "numeric(10,2)", but a word after ")" keeps its
        // blank.
        if (pendingBlank && !tight && text.back() != '(' && text.back() != ',') text.push_back(' ');
        pendingBlank = false;
        text.push_back(static_cast<char>(std::tolower(c)));
    }
    return text;
}

// "(n)" or "(p,s)": the numbers, or false when the text is something else.
bool parseArguments(std::string_view text, std::vector<int32_t>& numbers) {
    // No arguments at all is a success with numbers left empty; the caller then takes its
    // defaults.
    if (text.empty()) return true;
    if (text.front() != '(' || text.back() != ')') return false;
    text = text.substr(1, text.size() - 2);
    while (true) {
        size_t end = text.find(',');
        std::string_view part = text.substr(0, end);
        // Nine digits at most keep the value within 32 bits. The empty part also refuses "()" and
        // "(10,)".
        if (part.empty() || part.size() > 9) return false;
        int32_t value = 0;
        for (char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            value = value * 10 + (c - '0');
        }
        numbers.push_back(value);
        if (end == std::string_view::npos) return true;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::optional<ColumnType> columnTypeFromDeclared(std::string_view declared, int32_t textSize) {
    std::string text = normalise(declared);
    std::string marker = " " + std::string(kExactStorageWord);
    // Taking the marker out with its leading blank puts the name right against its arguments:
    // "numeric exact_text(10,2)" becomes "numeric(10,2)". This has to come before the lookup,
    // which skips a name followed by a blank.
    if (size_t at = text.find(marker); at != std::string::npos) text.erase(at, marker.size());
    for (const TypeName& type : kTypeNames) {
        if (text.compare(0, type.name.size(), type.name) != 0) continue;
        std::string_view rest = std::string_view(text).substr(type.name.size());
        if (!rest.empty() && rest.front() != '(') continue;
        std::vector<int32_t> numbers;
        if (!parseArguments(rest, numbers)) return std::nullopt;
        ColumnType column;
        column.datatype = type.datatype;
        switch (type.arguments) {
            case Arguments::None:
                if (!numbers.empty()) return std::nullopt;
                // Three sources for the length: long types take the session's text size, sysname
                // its 30 from the table, and the other types their fixed size.
                column.maxLength = isLongDatatype(type.datatype) ? textSize
                                   : type.defaultLength != 0
                                       ? type.defaultLength
                                       : static_cast<int32_t>(fixedLengthOf(type.datatype));
                break;
            case Arguments::Length: {
                if (numbers.size() > 1) return std::nullopt;
                int32_t length = numbers.empty() ? type.defaultLength : numbers[0];
                // Lengths out of range are refused, not clamped: varchar(0) and varchar(16385)
                // both give nothing.
                if (length < 1 || length > kMaxDeclaredLength) return std::nullopt;
                // maxLength counts bytes, so unichar(10) becomes 20.
                column.maxLength = isUnicodeDatatype(type.datatype) ? length * 2 : length;
                break;
            }
            case Arguments::PrecisionScale: {
                if (numbers.size() > 2) return std::nullopt;
                // "numeric" alone is read as precision 18 and scale 0, "numeric(10)" as 10 and 0.
                column.precision = numbers.empty() ? kDefaultNumericPrecision : numbers[0];
                column.scale = numbers.size() == 2 ? numbers[1] : 0;
                // The scale needs no lower check, because parseArguments takes digits only and so
                // never gives a negative number.
                if (column.precision < 1 || column.precision > 38 ||
                    column.scale > column.precision)
                    return std::nullopt;
                // Two bytes more than serverTypeLength gives for the same precision, which counts
                // only the sign byte and the magnitude.
                column.maxLength = 3 + HAL_NUMERIC_MAGNITUDE_BYTES(column.precision);
                break;
            }
        }
        return column;
    }
    return std::nullopt;
}

namespace {

// The two codes are equal for a datatype that has no separate nullable form.
struct ServerCode {
    int32_t datatype;
    int32_t code;
    int32_t nullableCode;
    std::string_view name;
};

// Nullable codes are shared, 38 by tinyint, smallint, int and bigint for one, so such a code names
// the type only together with the length.
constexpr ServerCode kServerCodes[] = {
    {HAL_DT_CHAR, 47, 47, "char"},
    {HAL_DT_VARCHAR, 39, 39, "varchar"},
    {HAL_DT_TEXT, 35, 35, "text"},
    {HAL_DT_IMAGE, 34, 34, "image"},
    {HAL_DT_BINARY, 45, 45, "binary"},
    {HAL_DT_VARBINARY, 37, 37, "varbinary"},
    {HAL_DT_TINYINT, 48, 38, "tinyint"},
    {HAL_DT_SMALLINT, 52, 38, "smallint"},
    {HAL_DT_INT, 56, 38, "int"},
    {HAL_DT_BIGINT, 191, 38, "bigint"},
    {HAL_DT_UBIGINT, 67, 68, "unsigned bigint"},
    {HAL_DT_REAL, 59, 109, "real"},
    {HAL_DT_FLOAT, 62, 109, "float"},
    {HAL_DT_BIT, 50, 50, "bit"},
    {HAL_DT_DATETIME, 61, 111, "datetime"},
    {HAL_DT_SMALLDATETIME, 58, 111, "smalldatetime"},
    {HAL_DT_MONEY, 60, 110, "money"},
    {HAL_DT_SMALLMONEY, 122, 110, "smallmoney"},
    {HAL_DT_NUMERIC, 63, 108, "numeric"},
    {HAL_DT_DECIMAL, 55, 106, "decimal"},
    {HAL_DT_UNICHAR, 135, 135, "unichar"},
    {HAL_DT_UNITEXT, 174, 174, "unitext"},
};

// The pointer leads into the constant table, so nobody frees it; null means the datatype has no
// entry.
const ServerCode* serverCodeOf(int32_t datatype) {
    for (const ServerCode& code : kServerCodes) {
        if (code.datatype == datatype) return &code;
    }
    return nullptr;
}

constexpr int32_t kLongValuePointerLength = 16;

}  // namespace

int32_t serverTypeCode(const ColumnType& type, bool nullable) {
    const ServerCode* code = serverCodeOf(type.datatype);
    // 0 stands for a datatype without a server code.
    if (code == nullptr) return 0;
    return nullable ? code->nullableCode : code->code;
}

int32_t serverTypeLength(const ColumnType& type) {
    // This test comes first because maxLength of a long type is the session's text size and says
    // nothing about the column.
    if (isLongDatatype(type.datatype)) return kLongValuePointerLength;
    // The server keeps a sign byte and the magnitude; precision and scale are columns apart.
    if (isNumericDatatype(type.datatype)) return 1 + HAL_NUMERIC_MAGNITUDE_BYTES(type.precision);
    return type.maxLength;
}

std::string declaredTypeText(const ColumnType& type) {
    const ServerCode* code = serverCodeOf(type.datatype);
    // An unknown datatype still reads back as a type that columnTypeFromDeclared accepts.
    if (code == nullptr) return "varchar(255)";
    std::string text(code->name);
    if (isNumericDatatype(type.datatype))
        return text + "(" + std::to_string(type.precision) + "," + std::to_string(type.scale) + ")";
    bool sized = type.datatype == HAL_DT_CHAR || type.datatype == HAL_DT_VARCHAR ||
                 type.datatype == HAL_DT_BINARY || type.datatype == HAL_DT_VARBINARY ||
                 type.datatype == HAL_DT_UNICHAR;
    if (!sized) return text;
    // Undoes the doubling of columnTypeFromDeclared: univarchar(10) was stored as 20 bytes and
    // reads back as "unichar(10)".
    int32_t length = type.datatype == HAL_DT_UNICHAR ? type.maxLength / 2 : type.maxLength;
    return text + "(" + std::to_string(length) + ")";
}

ColumnType columnTypeFromValue(int storageClass, int64_t integerValue) {
    ColumnType column;
    switch (storageClass) {
        case SQLITE_INTEGER: {
            // 2147483647 is still an int of 4 bytes, 2147483648 a bigint of 8.
            bool narrow = integerValue >= std::numeric_limits<int32_t>::min() &&
                          integerValue <= std::numeric_limits<int32_t>::max();
            column.datatype = narrow ? HAL_DT_INT : HAL_DT_BIGINT;
            column.maxLength = narrow ? 4 : 8;
            break;
        }
        case SQLITE_FLOAT:
            column.datatype = HAL_DT_FLOAT;
            column.maxLength = 8;
            break;
        case SQLITE_BLOB:
            column.datatype = HAL_DT_VARBINARY;
            column.maxLength = kExpressionTextLength;
            break;
        // Text lands here, and so does SQLITE_NULL, which makes a column without a first value a
        // varchar of 255.
        default:
            column.datatype = HAL_DT_VARCHAR;
            column.maxLength = kExpressionTextLength;
            break;
    }
    return column;
}

}  // namespace halden
