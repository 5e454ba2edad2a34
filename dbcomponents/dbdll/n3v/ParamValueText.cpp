// ParamValueText.cpp - writing a parameter value as text and parsing a typed one. Values are read
// by copying their bytes (a value may lie anywhere), and only as many as were stored.
#include "ParamValueText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "LegacyText.h"
#include "ParamValues.h"
#include "olddb/ParamSqlTypes.h"
#include "olddb/ValueBytes.h"

namespace {

// Floating values are written with this many significant digits, in at most this many
// characters.
constexpr int kFloatDigits = 11;
constexpr size_t kFloatTextChars = 25;
// The longest typed text the text types take.
constexpr size_t kMaxTypedText = 254;

// A number of at least `width` digits, zeros in front.
std::string padded(uint32_t value, size_t width) {
    std::string digits = DecimalText(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// The text of a floating value: 11 significant digits in the shorter of the fixed and the
// exponent form, the mantissa always with a point, cut to 25 characters; a text that ends in the
// point gets a 0 after it ("5.0").
std::string floatText(double value) {
    char buffer[48];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::general, kFloatDigits);
    (void)error;
    std::string text(buffer, end);
    if (!std::isfinite(value)) return text;
    const size_t exponent = text.find('e');
    const size_t mantissaEnd = exponent == std::string::npos ? text.size() : exponent;
    if (text.find('.') > mantissaEnd) text.insert(mantissaEnd, ".");
    if (text.size() > kFloatTextChars) text.resize(kFloatTextChars);
    if (text.back() == '.') text += '0';
    return text;
}

std::string dateText(const ParamDate& date) {
    return padded(date.year, 4) + "-" + padded(date.month, 2) + "-" + padded(date.day, 2);
}

std::string timeText(uint16_t hour, uint16_t minute, uint16_t second) {
    return padded(hour, 2) + ":" + padded(minute, 2) + ":" + padded(second, 2);
}

// The stored text: its bytes up to the terminator, never past the length.
std::string storedText(const void* value, uint32_t length) {
    const char* bytes = static_cast<const char*>(value);
    return std::string(bytes, strnlen(bytes, length));
}

// The text of a value of the type's size or more.
std::string presentText(int16_t sqlType, const void* value, uint32_t length) {
    switch (sqlType) {
        case kSqlUnsignedBigInt:
            return DecimalText(LoadValue<uint64_t>(value));
        case kSqlBit:
        case kSqlTinyInt:
            return DecimalText(uint32_t{LoadValue<uint8_t>(value)});
        case kSqlBigInt:
            return DecimalText(LoadValue<int64_t>(value));
        case kSqlLongVarBinary:
        case kSqlVarBinary:
        case kSqlBinary:
        case kSqlLongVarChar:
        case kSqlChar:
        case kSqlNumeric:
        case kSqlDecimal:
        case kSqlVarChar:
            return storedText(value, length);
        case kSqlInteger:
            return DecimalText(LoadValue<int32_t>(value));
        case kSqlSmallInt:
            return DecimalText(int32_t{LoadValue<int16_t>(value)});
        case kSqlFloat:
        case kSqlDouble:
            return floatText(LoadValue<double>(value));
        case kSqlReal:
            return floatText(LoadValue<float>(value));
        case kSqlDate:
            return dateText(LoadValue<ParamDate>(value));
        case kSqlTime: {
            const ParamTime time = LoadValue<ParamTime>(value);
            return timeText(time.hour, time.minute, time.second);
        }
        case kSqlTimestamp: {
            const ParamTimestamp stamp = LoadValue<ParamTimestamp>(value);
            return dateText({stamp.year, stamp.month, stamp.day}) + " " +
                   timeText(stamp.hour, stamp.minute, stamp.second) + "." +
                   padded(stamp.fraction, 3);
        }
        default:
            return std::string();
    }
}

// The text of a missing value: what the input dialog shows before a value is typed.
const char* missingText(int16_t sqlType) {
    switch (sqlType) {
        case kSqlUnsignedBigInt:
        case kSqlTinyInt:
        case kSqlBigInt:
        case kSqlInteger:
        case kSqlSmallInt:
            return "0";
        case kSqlNumeric:
        case kSqlDecimal:
        case kSqlFloat:
        case kSqlReal:
        case kSqlDouble:
            return "0.0";
        case kSqlDate:
            return "yyyy-mm-dd";
        case kSqlTime:
            return "hh:mm:ss";
        case kSqlTimestamp:
            return "yyyy-mm-dd hh:mm:ss.fff";
        default:
            return "";
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The integer a C runtime's atoi family reads: leading white space, a sign, then digits as far
// as they go; 0 when there are none, the nearest bound of the range when it passes it.
int64_t leadingInteger(const char* text, int64_t lowest, int64_t highest) {
    while (isBlank(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    const uint64_t limit = negative ? uint64_t{0} - static_cast<uint64_t>(lowest)
                                    : static_cast<uint64_t>(highest);
    uint64_t magnitude = 0;
    for (; isDigit(*text); ++text) {
        const uint64_t digit = static_cast<uint64_t>(*text - '0');
        if (magnitude > (limit - digit) / 10) return negative ? lowest : highest;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? static_cast<int64_t>(uint64_t{0} - magnitude)
                    : static_cast<int64_t>(magnitude);
}

int32_t leadingInt32(const char* text) {
    return static_cast<int32_t>(leadingInteger(text, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

// The double the C runtime's atof reads: leading white space, a sign, then a decimal number with
// an optional exponent (or an infinity or NaN) as far as it goes; 0 when there is none.
double leadingDouble(const char* text) {
    while (isBlank(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // The parser below would take a second sign.
    if (*text == '-' || *text == '+') return 0.0;
    const char* end = text + std::strlen(text);
    double value = 0.0;
    const auto [stop, error] = std::from_chars(text, end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small: the runtime answers an infinity or 0.
        const char* exponent = std::strpbrk(text, "eE");
        const bool tiny = exponent != nullptr && exponent[1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

// Exactly `shape`'s length, with its separators where the shape has them (every other
// character of the shape stands for any character).
bool hasShape(const char* text, const char* shape) {
    const size_t length = std::strlen(shape);
    if (std::strlen(text) != length) return false;
    for (size_t i = 0; i < length; ++i) {
        const char expected = shape[i];
        if (expected != 'x' && text[i] != expected) return false;
    }
    return true;
}

uint16_t field(const char* text) {
    return static_cast<uint16_t>(leadingInt32(text));
}

// The NUMERIC and DECIMAL rule: an optional leading sign, at most precision - scale digits
// before the point, at most `scale` after it (no point with scale 0), a digit at least.
bool fitsNumeric(const char* text, uint32_t precision, uint16_t scale) {
    const size_t length = std::strlen(text);
    if (length == 0 || length > kMaxTypedText || !IsDecimalNumeral(text)) return false;
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    const char* point = std::strchr(digits, '.');
    const size_t whole = point != nullptr ? static_cast<size_t>(point - digits) : std::strlen(digits);
    const size_t fraction = point != nullptr ? std::strlen(point + 1) : 0;
    if (point != nullptr && scale == 0) return false;
    const size_t wholeRoom = precision > scale ? precision - scale : 0;
    return whole <= wholeRoom && fraction <= scale;
}

// An unsigned decimal of digits alone that fits 64 bits.
bool parseUnsigned64(const char* text, uint64_t& value) {
    const char* end = text + std::strlen(text);
    if (text == end || !isDigit(*text)) return false;
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end;
}

// The value a valid text stands for, as the bytes to store; false when the text is not valid for
// the type. `none` is set for a valid text that stands for no value.
bool parsedBytes(const ParamValue& parameter, const char* text, std::string& bytes, bool& none) {
    none = false;
    auto as = [&bytes](const auto& value) {
        bytes.assign(reinterpret_cast<const char*>(&value), sizeof value);
        return true;
    };
    auto asText = [&bytes, text] {
        bytes.assign(text, std::strlen(text) + 1);
        return true;
    };
    const size_t length = std::strlen(text);
    switch (parameter.sqlType) {
        case kSqlBit:
        case kSqlTinyInt:
            return as(static_cast<uint8_t>(leadingInt32(text)));
        case kSqlBigInt:
            return as(leadingInteger(text, std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max()));
        case kSqlInteger:
            return as(leadingInt32(text));
        case kSqlSmallInt:
            return as(static_cast<int16_t>(leadingInt32(text)));
        case kSqlFloat:
        case kSqlDouble:
            return as(leadingDouble(text));
        case kSqlReal:
            return as(static_cast<float>(leadingDouble(text)));
        case kSqlLongVarChar:
        case kSqlChar:
        case kSqlVarChar:
            return length >= 1 && length <= kMaxTypedText && asText();
        case kSqlNumeric:
        case kSqlDecimal:
            return fitsNumeric(text, parameter.precision, parameter.scale) && asText();
        case kSqlDate:
            if (!hasShape(text, "xxxx-xx-xx")) return false;
            return as(ParamDate{field(text), field(text + 5), field(text + 8)});
        case kSqlTime:
            if (!hasShape(text, "xx:xx:xx")) return false;
            return as(ParamTime{field(text), field(text + 3), field(text + 6)});
        case kSqlTimestamp:
            if (!hasShape(text, "xxxx-xx-xx xx:xx:xx.xxx")) return false;
            return as(ParamTimestamp{field(text), field(text + 5), field(text + 8),
                                     field(text + 11), field(text + 14), field(text + 17),
                                     static_cast<uint32_t>(leadingInt32(text + 20))});
        case kSqlLongVarBinary:
        case kSqlVarBinary:
        case kSqlBinary:
            return IsHexDigits(text) && asText();
        case kSqlUnsignedBigInt: {
            uint64_t value = 0;
            return parseUnsigned64(text, value) && as(value);
        }
        default:
            none = true;
            return length == 0;
    }
}

}  // namespace

bool ParamValueText(int16_t sqlType, const void* value, uint32_t length, std::string& text) {
    text.clear();
    if (value == nullptr) {
        text = missingText(sqlType);
        return true;
    }
    if (length < FixedValueSize(sqlType)) return false;
    text = presentText(sqlType, value, length);
    return true;
}

std::string ParamValueText(const ParamValue& value) {
    std::string text;
    ParamValueText(value.sqlType, value.value, value.length, text);
    return text;
}

bool ParamValueFromText(ParamValue& value, const char* text, bool store) {
    if (text == nullptr) text = "";
    if (store) ClearParamValue(value);
    std::string bytes;
    bool none = false;
    if (!parsedBytes(value, text, bytes, none)) return false;
    if (!store || none) return true;
    return SetParamValueBytes(value, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool IsDecimalNumeral(const char* text) {
    if (text == nullptr) return false;
    if (*text == '-' || *text == '+') ++text;
    bool digit = false;
    bool point = false;
    for (; *text != '\0'; ++text) {
        if (isDigit(*text)) {
            digit = true;
        } else if (*text == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}
