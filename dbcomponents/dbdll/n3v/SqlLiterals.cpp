// SqlLiterals.cpp - literals written the way the server reads them whatever the locale: numbers
// with a point, dates with English month names, texts quoted with their quotes doubled.
#include "SqlLiterals.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DayNumber.h"
#include "LegacyText.h"
#include "halden/client.h"
#include "olddb/ValueBytes.h"
#include "platform/CodePage.h"

namespace {

// The catalog's codes of varbinary and binary columns.
constexpr int16_t kCatalogVarbinary = 37;
constexpr int16_t kCatalogBinary = 45;

// A double carries 15 decimal digits reliably; more would show binary rounding, such as the tail
// of 0.1.
constexpr int kSignificantDigits = 15;
// The powers of ten of the first significant digit that are written without an exponent.
constexpr int kLowestPlainExponent = -1;
// A first digit at 10^14 leaves exactly 15 whole digits, so the plain form never has to pad a
// number with zeros beyond the digits it was rounded to.
constexpr int kHighestPlainExponent = kSignificantDigits - 1;
// A minimum, not a limit: shorter powers are padded with zeros on the left.
constexpr int kExponentDigits = 3;

constexpr double kHundredths = 100.0;

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Months count from 1. Any other number gives an empty name, which keeps the array index in range.
const char* monthName(uint16_t month) {
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
}

std::string dateLiteral(uint32_t dayNumber) {
    const CalendarDate date = DateFromJulianDay(dayNumber);
    char text[48];
    std::snprintf(text, sizeof text, "\"%s %d, %d\"", monthName(date.month), date.day,
                  static_cast<int>(date.year));
    return text;
}

// The time is split from a count of seconds: 45296 gives 12 hours, 34 minutes and 56 seconds,
// written 12:34:56. Without seconds the remainder is cut off, not rounded, giving 12:34.
std::string dateTimeLiteral(uint32_t dayNumber, uint32_t seconds, bool withSeconds) {
    const CalendarDate date = DateFromJulianDay(dayNumber);
    const unsigned hours = seconds / 3600;
    const unsigned minutes = seconds % 3600 / 60;
    char text[64];
    if (withSeconds) {
        std::snprintf(text, sizeof text, "\"%s %d %d %02u:%02u:%02u\"", monthName(date.month),
                      date.day, static_cast<int>(date.year), hours, minutes, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "\"%s %d %d %02u:%02u\"", monthName(date.month),
                      date.day, static_cast<int>(date.year), hours, minutes);
    }
    return text;
}

// Expects `literal` to be empty on entry, as LiteralText leaves it, because the quoted form is
// appended.
LegacyStatus stringLiteral(int16_t datatype, const char* text, std::string& literal) {
    if (!IsBinaryDatatype(datatype)) {
        AppendSqlStringLiteral(literal, text);
        return kLegacyOk;
    }
    // Checked before anything is written, so a refused value leaves the literal empty. The digits
    // go out without quotes, so no other character may pass.
    if (!IsHexDigits(text)) return kLegacyBadArgument;
    literal = "0x";
    literal += text;
    return kLegacyOk;
}

// The text of a LIKE pattern after its marker: wildcards translated, backslashes taken as
// quoting the character after them.
std::string translateWildcards(const char* text) {
    std::string pattern;
    while (*text != '\0') {
        // The backslash itself is skipped and the next character falls through to the copy below,
        // so "\*" yields a plain "*" instead of "%".
        if (*text == '\\') {
            ++text;
            // A backslash at the very end quotes nothing; stopping here keeps the copy from
            // stepping past the terminator.
            if (*text == '\0') break;
        } else if (*text == '*' || *text == '?') {
            pattern += *text == '*' ? '%' : '_';
            ++text;
            continue;
        }
        // Copying the whole character keeps a trail byte that equals a backslash from being taken
        // for one on the next round.
        const size_t length = platform::characterLength(platform::kAnsiCodePage, text);
        pattern.append(text, length);
        text += length;
    }
    return pattern;
}

}  // namespace

bool IsBinaryDatatype(int16_t datatype) {
    return datatype == HAL_DT_BINARY || datatype == HAL_DT_VARBINARY ||
           datatype == HAL_DT_LONGBINARY || datatype == kCatalogVarbinary ||
           datatype == kCatalogBinary;
}

std::string GeneralNumberText(double value) {
    if (!std::isfinite(value)) return {};
    // The 15 significant digits, correctly rounded, and the power of ten of the first one.
    char scientific[40];
    // The longest result is 22 characters: a sign, 15 digits, the point, "e", the exponent's sign
    // and three exponent digits. The buffer therefore always holds it. No terminator is written,
    // so the length comes from the returned pointer.
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view form(scientific, static_cast<size_t>(written.ptr - scientific));
    const size_t e = form.find('e');
    const bool negative = form.front() == '-';
    std::string digits;
    // Keeps the mantissa's digits without sign and point: 12.34 arrives as "1.23400000000000e+01"
    // and, once the trailing zeros are dropped, leaves "1234" with exponent 1.
    for (char c : form.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = std::atoi(std::string(form.substr(e + 1)).c_str());
    if (value == 0.0) exponent = 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = negative ? "-" : "";
    if (exponent >= kLowestPlainExponent && exponent <= kHighestPlainExponent) {
        // Only exponent -1 gets here, so the digits follow the point directly: 0.5 has the digits
        // "5" and becomes "0.5".
        if (exponent < 0) {
            text += "0.";
            text += digits;
            return text;
        }
        const size_t whole = static_cast<size_t>(exponent) + 1;
        // Puts back whole-number zeros that were dropped as trailing ones: 100 has the digits "1"
        // and exponent 2, is filled to "100" and ends as "100.".
        if (digits.size() < whole) digits.append(whole - digits.size(), '0');
        text.append(digits, 0, whole);
        text += '.';
        text.append(digits, whole);
        return text;
    }
    // The exponent form, for example 0.05: digit "5", the point, no further digits, then "e-" and
    // the power 2 padded to "002", giving "5.e-002".
    text += digits[0];
    text += '.';
    text.append(digits, 1);
    text += exponent < 0 ? "e-" : "e+";
    std::string power = std::to_string(std::abs(exponent));
    if (power.size() < kExponentDigits) power.insert(0, kExponentDigits - power.size(), '0');
    text += power;
    return text;
}

LegacyStatus LiteralText(uint16_t valueType, int16_t datatype, const void* value,
                         std::string& literal) {
    // Cleared before any check, so a failing return cannot leave the text of an earlier value
    // behind.
    literal.clear();
    if (value == nullptr) return kLegacyBadArgument;
    switch (valueType) {
        case kLegacySignedByte:
            literal = DecimalText(int{LoadValue<int8_t>(value)});
            return kLegacyOk;
        case kLegacyInt8:
            literal = DecimalText(unsigned{LoadValue<uint8_t>(value)});
            return kLegacyOk;
        case kLegacyInt16:
            literal = DecimalText(int{LoadValue<int16_t>(value)});
            return kLegacyOk;
        case kLegacyUInt16:
            literal = DecimalText(unsigned{LoadValue<uint16_t>(value)});
            return kLegacyOk;
        case kLegacyInt32:
            literal = DecimalText(LoadValue<int32_t>(value));
            return kLegacyOk;
        case kLegacyUInt32:
            literal = DecimalText(LoadValue<uint32_t>(value));
            return kLegacyOk;
        case kLegacyInt64:
            literal = DecimalText(LoadValue<int64_t>(value));
            return kLegacyOk;
        case kLegacyUInt64:
            literal = DecimalText(LoadValue<uint64_t>(value));
            return kLegacyOk;
        case kLegacyNumber:
        case kLegacyCurrency:
            literal = GeneralNumberText(LoadValue<double>(value) / kHundredths);
            // The text is empty only for a value that is not finite, so emptiness serves as the
            // error sign.
            return literal.empty() ? kLegacyBadArgument : kLegacyOk;
        case kLegacyBoolean:
            literal = LoadValue<uint16_t>(value) != 0 ? "1" : "0";
            return kLegacyOk;
        case kLegacyDate:
            literal = dateLiteral(LoadValue<uint32_t>(value));
            return kLegacyOk;
        case kLegacyDateTime: {
            // Eight bytes are read: the day number first, then the seconds of the day at offset 4.
            const auto* words = static_cast<const unsigned char*>(value);
            literal = dateTimeLiteral(LoadValue<uint32_t>(words), LoadValue<uint32_t>(words + 4),
                                      datatype != HAL_DT_SMALLDATETIME);
            return kLegacyOk;
        }
        case kLegacyString:
        case kLegacyMemo:
            return stringLiteral(datatype, static_cast<const char*>(value), literal);
        default:
            return kLegacyBadArgument;
    }
}

int LikePatternText(std::string_view literal, std::string& pattern) {
    // The copy supplies the terminator the search needs, and it is taken before `pattern` is
    // overwritten, so `literal` may be a view of that same string.
    const std::string text(literal);
    pattern = text;
    int found = 0;
    if (const char* marker = FindSubstring(text.c_str(), kLikeMarker.data())) {
        // Everything before the marker is dropped, the literal's opening quote included, so a new
        // one is put in front: 'TARSEL_LIKEa*b?' becomes 'a%b_'.
        pattern = "'" + translateWildcards(marker + kLikeMarker.size());
        found = 1;
    }
    // Searches the original text, not the pattern made above, so this result replaces that of the
    // other marker.
    if (const char* marker = FindSubstring(text.c_str(), kStartsWithMarker.data())) {
        std::string prefix = marker + kStartsWithMarker.size();
        // The wildcard has to stand inside the closing quote: 'TARSEL_STARTWITHab' becomes 'ab%'.
        // Without a closing quote no wildcard is added.
        if (!prefix.empty() && prefix.back() == '\'') prefix.insert(prefix.size() - 1, "%");
        pattern = "'" + prefix;
        found = 1;
    }
    return found;
}
