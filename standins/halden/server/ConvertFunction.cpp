// ConvertFunction.cpp - convert(type, value [, style]) with the server's date styles, and the
// other conversions of the function list: hextoint, inttohex and isnull. The translator gives
// convert a fourth argument, the declared type of the value when it knows it, since a date-time
// reaches the function as text.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ColumnType.h"
#include "ExactNumbers.h"
#include "FunctionSupport.h"
#include "ServerFunctions.h"
#include "halden/client.h"
#include "values/CivilCalendar.h"
#include "values/DateLiteral.h"
#include "values/DecimalNumber.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

// Converts SQLite values to the server's datatypes from within SQL. convert resolves the type text
// to a ColumnType, settles nulls, the style and whether the source is a date-time, and then hands
// over to a converter for characters, bytes or numbers, or deals with a date-time target itself.
// The converters set the result or the error on the SQLite context themselves, so convert returns
// straight after calling one. Numbers pass through the target's stored form and back, so the
// result is what the target type can hold. Nothing is kept between calls.
constexpr int32_t kDefaultConvertLength = 30;

// Styles counted from 1 write two-digit years; 100 more, four.
std::string styledDate(const StoredDateTime& value, int64_t style) {
    CivilDate date = civilFromDays(value.days);
    uint32_t ms = value.milliseconds;
    int hour = static_cast<int>(ms / kMillisecondsPerHour);
    int minute = static_cast<int>(ms / kMillisecondsPerMinute % 60u);
    int second = static_cast<int>(ms / kMillisecondsPerSecond % 60u);
    int millisecond = static_cast<int>(ms % kMillisecondsPerSecond);
    // Style 1 writes the 5th of January 2020 as "01/05/20", style 101 as "01/05/2020". Styles 0, 8
    // and 9 count as four-digit although they are below 100; their layouts do not use y.
    bool century = style >= 100 || style == 0 || style == 8 || style == 9;
    int year = century ? date.year : date.year % 100;
    const char* yearFormat = century ? "%04d" : "%02d";
    char y[8];
    std::snprintf(y, sizeof y, yearFormat, year);
    std::string month(monthShortName(date.month));
    // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
    int twelve = hour % 12 == 0 ? 12 : hour % 12;
    const char* meridiem = hour < 12 ? "AM" : "PM";
    char text[64];
    // The remainder picks the layout, so 3 and 103 share a case and differ only in the year text
    // made above.
    switch (style % 100) {
        case 1:
            std::snprintf(text, sizeof text, "%02d/%02d/%s", date.month, date.day, y);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%s.%02d.%02d", y, date.month, date.day);
            break;
        case 3:
            std::snprintf(text, sizeof text, "%02d/%02d/%s", date.day, date.month, y);
            break;
        case 4:
            std::snprintf(text, sizeof text, "%02d.%02d.%s", date.day, date.month, y);
            break;
        case 5:
            std::snprintf(text, sizeof text, "%02d-%02d-%s", date.day, date.month, y);
            break;
        case 6:
            std::snprintf(text, sizeof text, "%02d %s %s", date.day, month.c_str(), y);
            break;
        case 7:
            std::snprintf(text, sizeof text, "%s %02d, %s", month.c_str(), date.day, y);
            break;
        case 8:
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
            break;
        case 9:
            // The day and the hour are padded with a blank, not a zero, and the milliseconds
            // follow a colon: 13:02:03.004 on the 5th of January 2020 gives "Jan  5 2020
            // 1:02:03:004PM".
            std::snprintf(text, sizeof text, "%s %2d %04d %2d:%02d:%02d:%03d%s", month.c_str(),
                          date.day, date.year, twelve, minute, second, millisecond, meridiem);
            break;
        case 10:
            std::snprintf(text, sizeof text, "%02d-%02d-%s", date.month, date.day, y);
            break;
        case 11:
            std::snprintf(text, sizeof text, "%s/%02d/%02d", y, date.month, date.day);
            break;
        case 12:
            std::snprintf(text, sizeof text, "%s%02d%02d", y, date.month, date.day);
            break;
        // Styles without a case of their own, 13 or 113 for instance, end up here too. The year
        // has four digits whatever the style.
        default:  // 0 and 100
            std::snprintf(text, sizeof text, "%s %2d %04d %2d:%02d%s", month.c_str(), date.day,
                          date.year, twelve, minute, meridiem);
            break;
    }
    return text;
}

// Day-first input styles read "05/01/2020" as the 5th of January.
bool dayFirstStyle(int64_t style) {
    // The remainder makes 103, 104 and 105 day-first as well as 3, 4 and 5.
    int64_t base = style % 100;
    return base == 3 || base == 4 || base == 5;
}

// The style matters only when it puts the day first; for the others parseDateLiteral alone decides
// how the text is read. False means that the text is no date-time.
bool parseStyledDate(const std::string& text, int64_t style, StoredDateTime& out) {
    if (!dayFirstStyle(style)) return parseDateLiteral(text, out);
    // Swap the first two numeric fields, then read it month first.
    size_t first = text.find_first_of("/.-");
    size_t second = first == std::string::npos ? first : text.find_first_of("/.-", first + 1);
    // A text without two separators, such as "5 Jan 2020", has no pair of numeric fields to swap
    // and is read as it stands.
    if (second == std::string::npos) return parseDateLiteral(text, out);
    // "05/01/2020" is put together as "01", "/", "05" and "/2020". What follows the second
    // separator, a time included, stays in place.
    std::string swapped = text.substr(first + 1, second - first - 1) + text[first] +
                          text.substr(0, first) + text.substr(second);
    return parseDateLiteral(swapped, out);
}

std::optional<ColumnType> targetType(const std::string& typeText) {
    std::string lowered;
    for (char c : typeText)
        lowered.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // The text size of 0 only reaches the maxLength of long types, which the converters do not
    // look at.
    std::optional<ColumnType> type = columnTypeFromDeclared(lowered, 0);
    if (!type) return type;
    bool sized = type->datatype == HAL_DT_CHAR || type->datatype == HAL_DT_VARCHAR ||
                 type->datatype == HAL_DT_BINARY || type->datatype == HAL_DT_VARBINARY ||
                 type->datatype == HAL_DT_UNICHAR;
    // A type without a length means 30 characters in convert, unlike in a column, where varchar
    // means 255. Only the text shows whether a length was given, since the type already carries
    // the column default. For unichar the 30 characters are 60 bytes.
    if (sized && lowered.find('(') == std::string::npos)
        type->maxLength =
            type->datatype == HAL_DT_UNICHAR ? 2 * kDefaultConvertLength : kDefaultConvertLength;
    return type;
}

// The storage class decides the kind, not any declared type, so date-times and exact numbers kept
// as text come out as text. convert has returned for nulls before this is called.
Value valueOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return Value::ofInteger(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            return Value::ofFloat(sqlite3_value_double(value));
        case SQLITE_BLOB: {
            // The blob is asked for before its byte count, the order SQLite recommends, since
            // fetching a value may convert it and change its size.
            const void* blob = sqlite3_value_blob(value);
            return Value::ofBinary(std::string(static_cast<const char*>(blob),
                                               static_cast<size_t>(sqlite3_value_bytes(value))));
        }
        default:
            return Value::ofText(textOf(value));
    }
}

void conversionError(sqlite3_context* context, const std::string& value, const std::string& type) {
    resultServerError(context, "The value '" + value + "' cannot be converted to " + type + ".");
}

void toCharacter(sqlite3_context* context, sqlite3_value* value, const ColumnType& type,
                 bool sourceIsDate, int64_t style) {
    std::string text;
    StoredDateTime date;
    // A text that does not parse as a date-time is no error here; it falls through to the branches
    // below and is copied as it is.
    if (sourceIsDate && parseDateLiteral(textOf(value), date)) {
        text = styledDate(date, style);
    } else if (sqlite3_value_type(value) == SQLITE_BLOB) {
        // Blobs, like the floats below, get their text from encodeValue and not from SQLite's own
        // conversion to text.
        Value binary = valueOf(value);
        ValueTarget target;
        target.datatype = HAL_DT_VARCHAR;
        encodeValue(binary, target, text);
    } else if (sqlite3_value_type(value) == SQLITE_FLOAT) {
        encodeValue(Value::ofFloat(sqlite3_value_double(value)), {HAL_DT_VARCHAR}, text);
    } else {
        text = textOf(value);
    }
    if (!isLongDatatype(type.datatype)) {
        // The limit counts characters. maxLength of unichar is in bytes, two for each character,
        // so it is halved.
        size_t limit = static_cast<size_t>(type.datatype == HAL_DT_UNICHAR ? type.maxLength / 2
                                                                           : type.maxLength);
        // Too long a text is cut without an error. The cut is placed by character offset, so a
        // character of several bytes is not split.
        if (characterCount(text) > limit) text = text.substr(0, characterOffset(text, limit));
    }
    resultText(context, text);
}

void toBinary(sqlite3_context* context, sqlite3_value* value, const ColumnType& type) {
    std::string bytes;
    if (sqlite3_value_type(value) == SQLITE_INTEGER) {
        // An integer becomes four bytes with the highest first: 258 gives 00 00 01 02.
        uint32_t number = static_cast<uint32_t>(sqlite3_value_int64(value));
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((number >> shift) & 0xFF));
    } else {
        bytes = valueOf(value).bytes;
    }
    // The leading bytes are kept and the end is dropped, without an error.
    if (!isLongDatatype(type.datatype) && bytes.size() > static_cast<size_t>(type.maxLength))
        bytes.resize(static_cast<size_t>(type.maxLength));
    // Only binary is filled up to its length: 258 as binary(6) is 00 00 01 02 00 00, while as
    // varbinary(6) it stays at four bytes.
    if (type.datatype == HAL_DT_BINARY && bytes.size() < static_cast<size_t>(type.maxLength))
        bytes.resize(static_cast<size_t>(type.maxLength), '\0');
    // SQLITE_TRANSIENT has SQLite take its own copy, which it needs because bytes ends with this
    // function.
    sqlite3_result_blob(context, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// The value in the target's stored form, read back: checks the range and the scale as the
// server's conversion does.
void toNumber(sqlite3_context* context, sqlite3_value* value, const ColumnType& type,
              const std::string& typeText) {
    Value source = valueOf(value);
    // Blanks at the end are dropped, so "42  " is read as "42"; blanks in front are left for
    // encodeValue to judge.
    if (source.kind == Value::Kind::Text) {
        std::string trimmed = source.bytes;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        source.bytes = trimmed;
    }
    ValueTarget target;
    target.datatype = type.datatype;
    // Types other than numeric and decimal carry a precision of 0 and are given 18 here.
    target.precision = type.precision > 0 ? type.precision : kDefaultNumericPrecision;
    target.scale = type.scale;
    std::string stored;
    // The result is taken from the stored form and not from the source, so any rounding to the
    // target shows in it. The error messages quote the value as it was passed, with its blanks.
    if (encodeValue(source, target, stored) == EncodeOutcome::Failed)
        return conversionError(context, textOf(value), typeText);
    Value converted;
    if (!decodeStored(type.datatype, stored.data(), stored.size(), converted))
        return conversionError(context, textOf(value), typeText);
    switch (converted.kind) {
        case Value::Kind::Integer:
            return sqlite3_result_int64(context, converted.integer);
        case Value::Kind::Unsigned:
            // SQLite integers are signed with 64 bits, so a value above 9223372036854775807 is
            // returned as a floating-point number.
            if (converted.unsignedInteger <=
                static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return sqlite3_result_int64(context,
                                            static_cast<int64_t>(converted.unsignedInteger));
            return sqlite3_result_double(context, static_cast<double>(converted.unsignedInteger));
        case Value::Kind::Float:
            return sqlite3_result_double(context, converted.floating);
        case Value::Kind::Decimal:
            return resultExact(context, converted.decimal);
        // Without an error here the function would end with no result set, which SQLite reads as
        // NULL.
        default:
            return conversionError(context, textOf(value), typeText);
    }
}

void convert(sqlite3_context* context, int count, sqlite3_value** values) {
    std::string typeText = textOf(values[0]);
    std::optional<ColumnType> type = targetType(typeText);
    // The type is checked before the value, so an unknown type is an error even when the value is
    // null.
    if (!type) return resultServerError(context, "Type '" + typeText + "' not found.");
    if (isNullValue(values[1])) return sqlite3_result_null(context);
    int64_t style = 0;
    // A null style counts as style 0; one that is not a number is an error.
    if (count >= 3 && !isNullValue(values[2])) {
        std::optional<int64_t> given = integerOf(values[2]);
        if (!given) return resultServerError(context, "The style of convert is a number.");
        style = *given;
    }
    bool sourceIsDate = false;
    if (count >= 4) {
        // A type text that is not known gives no ColumnType, and the value is then treated as no
        // date-time.
        std::optional<ColumnType> source = columnTypeFromDeclared(textOf(values[3]), 0);
        sourceIsDate = source && (source->datatype == HAL_DT_DATETIME ||
                                  source->datatype == HAL_DT_SMALLDATETIME);
    }
    int32_t datatype = type->datatype;
    // toNumber at the end takes whatever these tests leave over, so a datatype that needs other
    // handling must be caught before it.
    if (isCharacterDatatype(datatype) || isUnicodeDatatype(datatype))
        return toCharacter(context, values[1], *type, sourceIsDate, style);
    if (isBinaryDatatype(datatype)) return toBinary(context, values[1], *type);
    if (datatype == HAL_DT_DATETIME || datatype == HAL_DT_SMALLDATETIME) {
        StoredDateTime date;
        // For a date-time target the style only tells whether the day comes first.
        if (!parseStyledDate(textOf(values[1]), style, date))
            return conversionError(context, textOf(values[1]), typeText);
        // Encoding and decoding as smalldatetime leaves the date-time with just the precision and
        // range of that type.
        if (datatype == HAL_DT_SMALLDATETIME) {
            std::string stored;
            Value rounded;
            encodeValue(Value::ofDateTime(date), {HAL_DT_SMALLDATETIME}, stored);
            if (!decodeStored(HAL_DT_SMALLDATETIME, stored.data(), stored.size(), rounded))
                return conversionError(context, textOf(values[1]), typeText);
            date = rounded.dateTime;
        }
        return resultDateTime(context, date);
    }
    toNumber(context, values[1], *type, typeText);
}

void hexToInt(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    std::string text = textOf(values[0]);
    size_t start = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
    // An empty text, "0x" alone and more than eight digits all give null and not an error.
    if (start == text.size() || text.size() - start > 8) return sqlite3_result_null(context);
    uint32_t number = 0;
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (!std::isxdigit(static_cast<unsigned char>(c))) return sqlite3_result_null(context);
        // "1F" is read as 1, then as 1 * 16 + 15 = 31.
        number = number * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                         ? c - '0'
                                                         : std::tolower(c) - 'a' + 10);
    }
    // Eight digits fill all 32 bits, so the upper half of the range turns negative: "FFFFFFFF"
    // gives -1.
    sqlite3_result_int(context, static_cast<int32_t>(number));
}

void intToHex(sqlite3_context* context, int, sqlite3_value** values) {
    std::optional<int64_t> number = integerOf(values[0]);
    if (!number) return sqlite3_result_null(context);
    char text[16];
    // Eight digits with leading zeros: 255 gives "000000FF" and -1 gives "FFFFFFFF", which
    // hexToInt turns back into the same numbers.
    std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(*number));
    resultText(context, text);
}

// The chosen value is passed on with its own storage class; the second is not converted to the
// type of the first.
void isNull(sqlite3_context* context, int, sqlite3_value** values) {
    sqlite3_result_value(context, isNullValue(values[0]) ? values[1] : values[0]);
}

// SQLite finds a function by name and number of arguments, so convert has an entry for each count,
// and its count parameter tells which optional arguments are there.
constexpr FunctionEntry kConversionFunctions[] = {
    {"convert", 2, true, convert},   {"convert", 3, true, convert},
    {"convert", 4, true, convert},   {"hextoint", 1, true, hexToInt},
    {"inttohex", 1, true, intToHex}, {"halden_isnull", 2, true, isNull},
};

}  // namespace

// SQL functions belong to one database connection, so this has to run for a connection before its
// statements use them.
void registerConversionFunctions(sqlite3* database, Session& session) {
    registerFunctions(database, session, kConversionFunctions);
}

}  // namespace halden
