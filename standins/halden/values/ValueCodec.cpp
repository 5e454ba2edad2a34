// ValueCodec.cpp - the one place that knows the stored value formats: every conversion between
// datatypes reads the source into a Value and writes the Value in the destination's form.
#include "ValueCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "CharacterSet.h"
#include "CivilCalendar.h"
#include "Utf16Text.h"
#include "halden/client.h"

namespace halden {
namespace {

// Converts stored column bytes to a Value and a Value back to stored bytes, so no pair of
// datatypes needs code of its own. decodeStored checks the length and reads the bytes; encodeValue
// picks an encode helper by the target datatype. That helper asks one of the as... functions for
// the value as text, exact decimal, double, integer or date-time, then checks the range before it
// writes. exactAsDouble is a shortcut beside this path: it goes from stored bytes to a double
// without building a Value, and returns false where the full route must be taken.
constexpr int64_t kMoneyUnitsPerWhole = 10000;
// Money is an integer count of ten-thousandths, so 12.34 is held as 123400. This scale and
// kMoneyUnitsPerWhole must change together, as the second is ten to the first.
constexpr int32_t kMoneyScale = 4;
// The largest count a uint16_t holds. encodeDateTime casts the days to that type, and 65536 would
// wrap to 0.
constexpr int64_t kLastSmallDateTimeDay = 65535;
// A datetime lies in the years 1753 to 9999.
constexpr CivilDate kFirstDateTimeDate{1753, 1, 1};
constexpr CivilDate kLastDateTimeDate{9999, 12, 31};

// Scaled integers below this are doubles exactly, and so is ten to each scale up to the last
// below. A quotient of two such doubles rounded to an 80-bit register first and to a double
// then is still the correctly rounded quotient while five to the scale is below 2^11.
constexpr uint64_t kExactIntegerLimit = uint64_t{1} << 53;
// Five to the fourth is 625, below 2^11, while five to the fifth is 3125 and breaks the condition
// above. The limit is also the last index of kPowersOfTen.
constexpr int32_t kDirectScaleLimit = 4;
// Indexed by scale, so it needs one entry for each scale from 0 to kDirectScaleLimit.
constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

template <typename T>
T readAs(const void* bytes) {
    // Copied rather than read through a cast pointer, because a value inside a row or a caller's
    // buffer need not be aligned for T. No length is passed, so the caller must have checked that
    // sizeof(T) bytes are there.
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename T>
void writeAs(std::string& out, T value) {
    // Replaces whatever `out` held; its size becomes exactly the size of T, which is the stored
    // length of the datatype.
    out.assign(sizeof value, '\0');
    std::memcpy(out.data(), &value, sizeof value);
}

// Text of a number as a DecimalNumber, or of a float, whichever the text is.
bool parseNumberText(const std::string& text, Value& out) {
    // The exact form is tried first, so that text with an exact decimal form is not rounded to a
    // binary double. Only text the decimal parser refuses goes on to the floating-point route.
    DecimalNumber number;
    if (DecimalNumber::parse(text, number)) {
        out = Value::ofDecimal(number);
        return true;
    }
    size_t start = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    // Empty or blank text is no number. The test must come before the pointers below are built
    // from `start` and `end`.
    if (start == std::string::npos) return false;
    double value = 0.0;
    const char* first = text.data() + start;
    const char* last = text.data() + end + 1;
    // std::from_chars takes a leading minus but no plus, so a plus is stepped over here.
    if (*first == '+') ++first;
    auto result = std::from_chars(first, last, value);
    // The number must reach to the end of the trimmed text: "1e5x" stops at the x and is refused.
    // from_chars also reads "inf" and "nan", which the last test turns away.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) return false;
    out = Value::ofFloat(value);
    return true;
}

// The value as an exact decimal, for integer, money and numeric destinations.
bool asDecimal(const Value& value, DecimalNumber& out) {
    switch (value.kind) {
        case Value::Kind::Integer:
            out = DecimalNumber::fromInteger(value.integer);
            return true;
        case Value::Kind::Unsigned:
            out = DecimalNumber::fromUnsigned(value.unsignedInteger);
            return true;
        case Value::Kind::Float:
            // decodeStored sets shortForm for a real, whose double was widened from a float, so
            // the cast back to float loses nothing.
            if (value.shortForm)
                return DecimalNumber::fromDouble(static_cast<float>(value.floating), out);
            return DecimalNumber::fromDouble(value.floating, out);
        case Value::Kind::Decimal:
            out = value.decimal;
            return true;
        case Value::Kind::Text: {
            // parseNumberText yields only a Decimal or a Float, so the call to asDecimal below
            // goes one level deep and cannot recurse further.
            Value parsed;
            if (!parseNumberText(value.bytes, parsed)) return false;
            return asDecimal(parsed, out);
        }
        // Null, Binary and DateTime have no reading as a number, so every numeric destination
        // refuses them.
        default:
            return false;
    }
}

// The counterpart of asDecimal for real and float destinations. A float source is handed on
// without a detour through decimal digits; integers beyond 2^53 may be rounded to a nearby double.
bool asDouble(const Value& value, double& out) {
    switch (value.kind) {
        case Value::Kind::Integer:
            out = static_cast<double>(value.integer);
            return true;
        case Value::Kind::Unsigned:
            out = static_cast<double>(value.unsignedInteger);
            return true;
        case Value::Kind::Float:
            out = value.floating;
            return true;
        case Value::Kind::Decimal:
            out = value.decimal.toDouble();
            // A decimal too large for a double fails here instead of being stored as infinity.
            return std::isfinite(out);
        case Value::Kind::Text: {
            Value parsed;
            if (!parseNumberText(value.bytes, parsed)) return false;
            return asDouble(parsed, out);
        }
        default:
            return false;
    }
}

// Integers truncate toward zero, as a conversion of a fraction to an integer does.
bool asSignedInRange(const Value& value, int64_t low, int64_t high, int64_t& out) {
    // Integer and Unsigned values are taken directly; Float, Decimal and Text go through asDecimal
    // and are truncated by toInteger.
    if (value.kind == Value::Kind::Integer) {
        out = value.integer;
    } else if (value.kind == Value::Kind::Unsigned) {
        // Tested before the cast, since 2^63 and above would turn into negative numbers and could
        // then pass the range test.
        if (value.unsignedInteger > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return false;
        out = static_cast<int64_t>(value.unsignedInteger);
    } else {
        DecimalNumber number;
        if (!asDecimal(value, number) || !number.toInteger(out)) return false;
    }
    // The range is tested after truncation: for a tinyint 255.9 becomes 255 and fits, while 256
    // fails. `out` may already be set when the answer is false, so callers must look at the result
    // first.
    return out >= low && out <= high;
}

bool asUnsigned(const Value& value, uint64_t& out) {
    if (value.kind == Value::Kind::Unsigned) {
        out = value.unsignedInteger;
        return true;
    }
    if (value.kind == Value::Kind::Integer) {
        // A cast would turn -1 into 2^64 - 1, so negative integers are refused instead.
        if (value.integer < 0) return false;
        out = static_cast<uint64_t>(value.integer);
        return true;
    }
    DecimalNumber number;
    return asDecimal(value, number) && number.toUnsigned(out);
}

// Only a date-time or text that parses as one is accepted; numbers and binary fail, which agrees
// with what canConvert says of them.
bool asDateTime(const Value& value, StoredDateTime& out) {
    if (value.kind == Value::Kind::DateTime) {
        out = value.dateTime;
        return true;
    }
    if (value.kind == Value::Kind::Text) return parseDateTimeText(value.bytes, out);
    return false;
}

// Two upper-case digits for each byte and no prefix: the bytes 10 and 255 give "0AFF".
std::string hexText(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    // The loop variable is unsigned on purpose; with a signed char, bytes from 0x80 up would shift
    // to a negative index into kDigits.
    for (unsigned char byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

// std::to_chars without a precision writes the shortest text that reads back as the same number.
// The width matters: a real holding 0.1 gives "0.1" as a float, but "0.10000000149011612" as a
// double. Such text stays far below 64 characters, so the error code needs no test.
std::string floatText(double value, bool single) {
    char text[64];
    auto result = single ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                         : std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The value as the server's text (UTF-8).
bool asText(const Value& value, std::string& out) {
    switch (value.kind) {
        case Value::Kind::Integer:
            out = std::to_string(value.integer);
            return true;
        case Value::Kind::Unsigned:
            out = std::to_string(value.unsignedInteger);
            return true;
        case Value::Kind::Float:
            out = floatText(value.floating, value.shortForm);
            return true;
        case Value::Kind::Decimal:
            out = value.decimal.toText();
            return true;
        case Value::Kind::Text:
            out = value.bytes;
            return true;
        case Value::Kind::Binary:
            out = hexText(value.bytes);
            return true;
        case Value::Kind::DateTime:
            out = formatDateTimeText(value.dateTime, !value.shortForm);
            return true;
        default:
            return false;
    }
}

// Room for the bytes of a variable-length form, or -1 for no limit.
int64_t roomFor(const ValueTarget& target, size_t terminatorWidth) {
    // With a limit, the result can itself be negative: a maxLength of 0 with a one-byte terminator
    // gives -1, the same number as no limit. Callers tell the two apart by looking at
    // target.maxLength again.
    if (target.maxLength < 0) return -1;
    return static_cast<int64_t>(target.maxLength) -
           (target.nulTerminated ? static_cast<int64_t>(terminatorWidth) : 0);
}

EncodeOutcome encodeCharacter(const Value& value, const ValueTarget& target, std::string& out) {
    std::string text;
    if (!asText(value, text)) return EncodeOutcome::Failed;
    int64_t room = roomFor(target, 1);
    // Here a negative room means that not even the terminator fits, as maxLength shows there is a
    // limit. Without this test the next one would take it for unlimited space.
    if (room < 0 && target.maxLength >= 0) return EncodeOutcome::Failed;
    // The size is compared after conversion because the character set changes it: an e with an
    // acute accent is two bytes in UTF-8 but one in a single-byte set.
    std::string bytes = utf8ToCharacterSet(target.codePage, text);
    if (room < 0 || static_cast<int64_t>(bytes.size()) <= room) {
        out = std::move(bytes);
        return EncodeOutcome::Written;
    }
    // Only text may be shortened; a number or a date cut short would be another value.
    if (value.kind != Value::Kind::Text && value.kind != Value::Kind::Binary)
        return EncodeOutcome::Failed;
    // The limit counts bytes of the target character set, but the result counts bytes of the UTF-8
    // text. That is why the prefix is cut from `text` and converted again, rather than cut from
    // `bytes`.
    size_t kept = prefixInCharacterSet(target.codePage, text, static_cast<size_t>(room));
    out = utf8ToCharacterSet(target.codePage, std::string_view(text).substr(0, kept));
    return EncodeOutcome::Cut;
}

EncodeOutcome encodeUnicode(const Value& value, const ValueTarget& target, std::string& out) {
    std::string text;
    if (!asText(value, text)) return EncodeOutcome::Failed;
    std::string units = utf8ToUtf16Bytes(text);
    int64_t room = roomFor(target, 2);
    // The same distinction as in encodeCharacter, with a terminator of two bytes: a maxLength of 1
    // leaves a room of -1 and fails.
    if (room < 0 && target.maxLength >= 0) return EncodeOutcome::Failed;
    if (room < 0 || static_cast<int64_t>(units.size()) <= room) {
        out = std::move(units);
        return EncodeOutcome::Written;
    }
    // Stricter than encodeCharacter: the hex text of a binary value is not shortened here, so it
    // must fit whole.
    if (value.kind != Value::Kind::Text) return EncodeOutcome::Failed;
    // A UTF-16 unit takes two bytes, so clearing the lowest bit rounds an odd room down: 5 becomes
    // 4.
    size_t cut = static_cast<size_t>(room) & ~size_t{1};
    // Never leave the first half of a surrogate pair at the end.
    if (cut >= 2 && (static_cast<uint8_t>(units[cut - 1]) & 0xFC) == 0xD8) cut -= 2;
    // The units are little-endian, so the byte at cut - 1 is the high byte of the last unit kept.
    // For "AB" followed by U+1F600 and a room of 6, that unit is D83D; 0xD8 passes the mask test,
    // and the cut moves from 6 to 4.
    out = units.substr(0, cut);
    return EncodeOutcome::Cut;
}

// Text is copied as its UTF-8 bytes, not read as hex digits. Numbers and date-times have no binary
// form here.
EncodeOutcome encodeBinary(const Value& value, const ValueTarget& target, std::string& out) {
    if (value.kind != Value::Kind::Binary && value.kind != Value::Kind::Text)
        return EncodeOutcome::Failed;
    // roomFor is not used: nulTerminated concerns text, so the whole maxLength is available for
    // data.
    int64_t room = target.maxLength;
    if (room < 0 || static_cast<int64_t>(value.bytes.size()) <= room) {
        out = value.bytes;
        return EncodeOutcome::Written;
    }
    out = value.bytes.substr(0, static_cast<size_t>(room));
    return EncodeOutcome::Cut;
}

EncodeOutcome encodeNumeric(const Value& value, const ValueTarget& target, std::string& out) {
    DecimalNumber number;
    if (!asDecimal(value, number)) return EncodeOutcome::Failed;
    int32_t precision = target.precision;
    int32_t scale = target.scale;
    // A precision of 0 or a scale above the precision would give a header that decodeStored
    // refuses to read back.
    if (precision < 1 || precision > DecimalNumber::kMaxDigits || scale < 0 || scale > precision)
        return EncodeOutcome::Failed;
    // The digits are counted after rescaling, because the target scale changes their number: 12.5
    // at scale 2 is 1250, needs four digits and fails for a precision of 3.
    DecimalNumber scaled = number.rescaled(scale);
    if (scaled.precisionNeeded() > precision) return EncodeOutcome::Failed;
    std::vector<uint8_t> magnitude = scaled.magnitude();
    size_t width = static_cast<size_t>(HAL_NUMERIC_MAGNITUDE_BYTES(precision));
    // The copy below starts at length minus the magnitude's size, so a longer magnitude would run
    // back over the three header bytes.
    if (magnitude.size() > width) return EncodeOutcome::Failed;
    // One byte each for precision, scale and sign, then a magnitude whose width depends on the
    // precision alone and not on the value.
    size_t length = 3 + width;
    // A numeric is never cut: with its last bytes gone it would be another number.
    if (target.maxLength >= 0 && length > static_cast<size_t>(target.maxLength))
        return EncodeOutcome::Failed;
    // The zero fill also supplies the leading bytes of a short magnitude. It is stored high byte
    // first and aligned to the right: two bytes in a width of four follow two zero bytes.
    out.assign(length, '\0');
    out[0] = static_cast<char>(precision);
    out[1] = static_cast<char>(scale);
    out[2] = static_cast<char>(scaled.isNegative() ? 1 : 0);
    std::copy(magnitude.begin(), magnitude.end(),
              out.begin() + static_cast<std::ptrdiff_t>(length - magnitude.size()));
    return EncodeOutcome::Written;
}

EncodeOutcome encodeMoney(const Value& value, bool small, std::string& out) {
    int64_t units = 0;
    if (value.kind == Value::Kind::Integer) {
        // The bounds are tested before multiplying because signed overflow is undefined. The
        // largest whole amount accepted is 922337203685477; one more fails.
        if (value.integer > std::numeric_limits<int64_t>::max() / kMoneyUnitsPerWhole ||
            value.integer < std::numeric_limits<int64_t>::min() / kMoneyUnitsPerWhole)
            return EncodeOutcome::Failed;
        units = value.integer * kMoneyUnitsPerWhole;
    } else {
        DecimalNumber number;
        // Brings the number to four decimals and takes its digits as one integer, so 12.5 becomes
        // 125000. It fails when that integer does not fit in 64 bits.
        if (!asDecimal(value, number) || !number.rescaled(kMoneyScale).toUnscaled(units))
            return EncodeOutcome::Failed;
    }
    // smallmoney keeps the same units in 32 bits, which makes 214748.3647 its largest amount.
    if (small) {
        if (units < std::numeric_limits<int32_t>::min() ||
            units > std::numeric_limits<int32_t>::max())
            return EncodeOutcome::Failed;
        writeAs<HalSmallMoney>(out, static_cast<HalSmallMoney>(units));
    } else {
        writeAs<HalMoney>(out, units);
    }
    return EncodeOutcome::Written;
}

EncodeOutcome encodeDateTime(const Value& value, bool small, std::string& out) {
    StoredDateTime dateTime;
    if (!asDateTime(value, dateTime)) return EncodeOutcome::Failed;
    if (!small) {
        // Worked out once, on the first call, as day numbers that compare directly with
        // StoredDateTime::days.
        static const int64_t firstDay = daysFromCivil(kFirstDateTimeDate);
        static const int64_t lastDay = daysFromCivil(kLastDateTimeDate);
        // Must precede the cast to int32_t below, which is then sure to keep the day number.
        if (dateTime.days < firstDay || dateTime.days > lastDay) return EncodeOutcome::Failed;
        HalDateTime stored{static_cast<int32_t>(dateTime.days), dateTime.milliseconds};
        writeAs(out, stored);
        return EncodeOutcome::Written;
    }
    // Rounding comes before the range test because the rounded day is the one stored.
    StoredDateTime rounded = roundedToMinute(dateTime);
    if (rounded.days < 0 || rounded.days > kLastSmallDateTimeDay) return EncodeOutcome::Failed;
    // The time of day is stored as whole minutes since midnight: 01:30 is 5400000 milliseconds and
    // becomes 90.
    HalSmallDateTime stored{static_cast<uint16_t>(rounded.days),
                            static_cast<uint16_t>(rounded.milliseconds / kMillisecondsPerMinute)};
    writeAs(out, stored);
    return EncodeOutcome::Written;
}

EncodeOutcome encodeFloat(const Value& value, bool single, std::string& out) {
    double number = 0.0;
    if (!asDouble(value, number)) return EncodeOutcome::Failed;
    if (single) {
        // Converting a double beyond float's range is undefined, so 1e39 must fail before the
        // cast. Digits a float cannot hold are simply rounded away.
        if (std::fabs(number) > std::numeric_limits<float>::max()) return EncodeOutcome::Failed;
        writeAs<float>(out, static_cast<float>(number));
    } else {
        writeAs<double>(out, number);
    }
    return EncodeOutcome::Written;
}

template <typename T>
EncodeOutcome encodeSigned(const Value& value, std::string& out) {
    int64_t number = 0;
    // The limits come from T, so one template serves smallint, int and bigint, and the cast after
    // the test cannot change the number.
    if (!asSignedInRange(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                         number))
        return EncodeOutcome::Failed;
    writeAs<T>(out, static_cast<T>(number));
    return EncodeOutcome::Written;
}

}  // namespace

// decodeStored and canConvert refuse whatever is not listed here. A new datatype also needs its
// case in decodeStored and encodeValue, and in fixedLengthOf if its size is fixed.
bool isKnownDatatype(int32_t datatype) {
    switch (datatype) {
        case HAL_DT_CHAR:
        case HAL_DT_BINARY:
        case HAL_DT_VARBINARY:
        case HAL_DT_TEXT:
        case HAL_DT_IMAGE:
        case HAL_DT_TINYINT:
        case HAL_DT_SMALLINT:
        case HAL_DT_INT:
        case HAL_DT_REAL:
        case HAL_DT_FLOAT:
        case HAL_DT_BIT:
        case HAL_DT_DATETIME:
        case HAL_DT_SMALLDATETIME:
        case HAL_DT_MONEY:
        case HAL_DT_SMALLMONEY:
        case HAL_DT_NUMERIC:
        case HAL_DT_DECIMAL:
        case HAL_DT_VARCHAR:
        case HAL_DT_LONGBINARY:
        case HAL_DT_UNICHAR:
        case HAL_DT_UNITEXT:
        case HAL_DT_BIGINT:
        case HAL_DT_UBIGINT:
            return true;
        default:
            return false;
    }
}

bool isCharacterDatatype(int32_t datatype) {
    return datatype == HAL_DT_CHAR || datatype == HAL_DT_VARCHAR || datatype == HAL_DT_TEXT;
}

bool isUnicodeDatatype(int32_t datatype) {
    return datatype == HAL_DT_UNICHAR || datatype == HAL_DT_UNITEXT;
}

bool isBinaryDatatype(int32_t datatype) {
    return datatype == HAL_DT_BINARY || datatype == HAL_DT_VARBINARY ||
           datatype == HAL_DT_LONGBINARY || datatype == HAL_DT_IMAGE;
}

// Cuts across the other groups: text is also a character datatype, unitext a Unicode one and image
// a binary one.
bool isLongDatatype(int32_t datatype) {
    return datatype == HAL_DT_TEXT || datatype == HAL_DT_IMAGE || datatype == HAL_DT_UNITEXT;
}

bool isNumericDatatype(int32_t datatype) {
    return datatype == HAL_DT_NUMERIC || datatype == HAL_DT_DECIMAL;
}

// Integers are not included, although they are exact too; callers must test for them separately.
bool isExactDatatype(int32_t datatype) {
    return isNumericDatatype(datatype) || datatype == HAL_DT_MONEY || datatype == HAL_DT_SMALLMONEY;
}

// 0 stands for a variable length and for an unknown datatype alike, so decodeStored asks
// isKnownDatatype first. The other sizes must match the types readAs and writeAs use for these
// datatypes.
size_t fixedLengthOf(int32_t datatype) {
    switch (datatype) {
        case HAL_DT_TINYINT:
        case HAL_DT_BIT:
            return 1;
        case HAL_DT_SMALLINT:
            return 2;
        case HAL_DT_INT:
        case HAL_DT_REAL:
        case HAL_DT_SMALLMONEY:
        case HAL_DT_SMALLDATETIME:
            return 4;
        case HAL_DT_FLOAT:
        case HAL_DT_MONEY:
        case HAL_DT_DATETIME:
        case HAL_DT_BIGINT:
        case HAL_DT_UBIGINT:
            return 8;
        default:
            return 0;
    }
}

bool decodeStored(int32_t datatype, const void* bytes, size_t length, Value& out,
                  int32_t codePage) {
    // A null pointer is accepted with length 0, which is how an empty text or binary value may
    // arrive.
    if (!isKnownDatatype(datatype) || (bytes == nullptr && length != 0)) return false;
    size_t fixed = fixedLengthOf(datatype);
    // This test lets the readAs calls below go without length checks of their own; numeric and
    // decimal are variable and check theirs in their case.
    if (fixed != 0 && length != fixed) return false;
    const char* text = static_cast<const char*>(bytes);
    switch (datatype) {
        case HAL_DT_CHAR:
        case HAL_DT_VARCHAR:
        case HAL_DT_TEXT:
            out = Value::ofText(characterSetToUtf8(codePage, std::string_view(text, length)));
            return true;
        case HAL_DT_BINARY:
        case HAL_DT_VARBINARY:
        case HAL_DT_LONGBINARY:
        case HAL_DT_IMAGE:
            out = Value::ofBinary(std::string(text, length));
            return true;
        case HAL_DT_UNICHAR:
        case HAL_DT_UNITEXT:
            out = Value::ofText(utf16BytesToUtf8(std::string_view(text, length)));
            return true;
        case HAL_DT_TINYINT:
            out = Value::ofInteger(readAs<uint8_t>(bytes));
            return true;
        case HAL_DT_BIT:
            // Any nonzero byte counts as 1, so a bit never decodes to anything but 0 or 1.
            out = Value::ofInteger(readAs<uint8_t>(bytes) != 0 ? 1 : 0);
            return true;
        case HAL_DT_SMALLINT:
            out = Value::ofInteger(readAs<int16_t>(bytes));
            return true;
        case HAL_DT_INT:
            out = Value::ofInteger(readAs<int32_t>(bytes));
            return true;
        case HAL_DT_BIGINT:
            out = Value::ofInteger(readAs<int64_t>(bytes));
            return true;
        case HAL_DT_UBIGINT:
            out = Value::ofUnsigned(readAs<uint64_t>(bytes));
            return true;
        case HAL_DT_REAL:
            out = Value::ofFloat(readAs<float>(bytes));
            // ofFloat leaves the flag unset. With it, asText and asDecimal use the digits of a
            // float instead of those of the widened double.
            out.shortForm = true;
            return true;
        case HAL_DT_FLOAT:
            out = Value::ofFloat(readAs<double>(bytes));
            return true;
        case HAL_DT_MONEY:
            // The integer is taken as it is with its decimal point four places in: 123400 becomes
            // 12.34, with no rounding.
            out = Value::ofDecimal(DecimalNumber::fromScaled(readAs<HalMoney>(bytes), kMoneyScale));
            return true;
        case HAL_DT_SMALLMONEY:
            out = Value::ofDecimal(
                DecimalNumber::fromScaled(readAs<HalSmallMoney>(bytes), kMoneyScale));
            return true;
        case HAL_DT_DATETIME:
        case HAL_DT_SMALLDATETIME: {
            StoredDateTime dateTime;
            if (!decodeDateTime(datatype, bytes, dateTime)) return false;
            out = Value::ofDateTime(dateTime);
            out.shortForm = datatype == HAL_DT_SMALLDATETIME;
            return true;
        }
        case HAL_DT_NUMERIC:
        case HAL_DT_DECIMAL: {
            // The precision says how long the value is; a larger buffer's further bytes are not
            // read.
            const uint8_t* raw = static_cast<const uint8_t*>(bytes);
            // The length comes first so that the header is not read from a shorter buffer. The
            // precision must lie in range before it sizes the magnitude, the scale may not exceed
            // it, and the sign byte is 0 or 1.
            if (length < 3 || raw[0] < 1 || raw[0] > DecimalNumber::kMaxDigits || raw[1] > raw[0] ||
                raw[2] > 1)
                return false;
            size_t width = static_cast<size_t>(HAL_NUMERIC_MAGNITUDE_BYTES(raw[0]));
            if (length < 3 + width) return false;
            out = Value::ofDecimal(
                DecimalNumber::fromMagnitude(raw + 3, width, raw[2] != 0, raw[1]), raw[0]);
            return true;
        }
        default:
            return false;
    }
}

// Takes no length, so the caller must pass at least the datatype's fixed length, as decodeStored
// has checked before it calls.
bool decodeDateTime(int32_t datatype, const void* bytes, StoredDateTime& out) {
    if (datatype == HAL_DT_DATETIME) {
        HalDateTime stored = readAs<HalDateTime>(bytes);
        if (stored.milliseconds >= kMillisecondsPerDay) return false;
        out = {stored.days, stored.milliseconds};
        return true;
    }
    if (datatype != HAL_DT_SMALLDATETIME) return false;
    HalSmallDateTime stored = readAs<HalSmallDateTime>(bytes);
    // Minute 1439 is 23:59, the last of the day; 1440 would be the next midnight and is refused.
    if (stored.minutes >= 24 * 60) return false;
    out = {stored.days, static_cast<uint32_t>(stored.minutes) * kMillisecondsPerMinute};
    return true;
}

// False does not mean a bad value, only that this shortcut does not apply and the caller should go
// through decodeStored and the exact decimal.
bool exactAsDouble(int32_t datatype, const void* bytes, size_t length, double& out) {
    if (bytes == nullptr) return false;
    bool negative = false;
    uint64_t magnitude = 0;
    int32_t scale = kMoneyScale;
    if (datatype == HAL_DT_MONEY || datatype == HAL_DT_SMALLMONEY) {
        if (length != fixedLengthOf(datatype)) return false;
        const int64_t units = datatype == HAL_DT_MONEY ? readAs<HalMoney>(bytes)
                                                       : int64_t{readAs<HalSmallMoney>(bytes)};
        negative = units < 0;
        // Both bounds are tested before the sign is removed, so the smallest int64_t, which has no
        // positive counterpart, never reaches the negation.
        if (units <= -static_cast<int64_t>(kExactIntegerLimit) ||
            units >= static_cast<int64_t>(kExactIntegerLimit))
            return false;
        magnitude = static_cast<uint64_t>(negative ? -units : units);
    } else if (isNumericDatatype(datatype)) {
        // Only what decodeStored takes as a value; it answers for the rest.
        const uint8_t* raw = static_cast<const uint8_t*>(bytes);
        if (length < 3 || raw[0] < 1 || raw[0] > DecimalNumber::kMaxDigits || raw[1] > raw[0] ||
            raw[2] > 1)
            return false;
        const size_t width = static_cast<size_t>(HAL_NUMERIC_MAGNITUDE_BYTES(raw[0]));
        if (length < 3 + width) return false;
        // Builds the integer from its high byte down: 1 and 44 give 1 * 256 + 44 = 300. Testing in
        // each round keeps it below 2^53, so the next multiplication cannot overflow, and leading
        // zero bytes let a small value of high precision through.
        for (size_t i = 0; i < width; ++i) {
            magnitude = magnitude * 256 + raw[3 + i];
            if (magnitude >= kExactIntegerLimit) return false;
        }
        negative = raw[2] != 0;
        scale = raw[1];
    } else {
        return false;
    }
    // Also keeps the index into kPowersOfTen within its five entries.
    if (scale > kDirectScaleLimit) return false;
    // A zero is positive, as the decimal's text "0" reads.
    const double quotient = static_cast<double>(magnitude) / kPowersOfTen[scale];
    // The division works on the magnitude and the sign is put back last: magnitude 1250 at scale 2
    // with the sign set gives -12.5.
    out = negative && magnitude != 0 ? -quotient : quotient;
    return true;
}

EncodeOutcome encodeValue(const Value& value, const ValueTarget& target, std::string& out) {
    // The helpers write only once their checks have passed, so `out` stays empty after Failed.
    // Empty text is also written as no bytes, so callers must go by the outcome and not by the
    // size.
    out.clear();
    // A null has no stored bytes; the caller has to handle it before coming here.
    if (value.isNull()) return EncodeOutcome::Failed;
    switch (target.datatype) {
        case HAL_DT_CHAR:
        case HAL_DT_VARCHAR:
        case HAL_DT_TEXT:
            return encodeCharacter(value, target, out);
        case HAL_DT_UNICHAR:
        case HAL_DT_UNITEXT:
            return encodeUnicode(value, target, out);
        case HAL_DT_BINARY:
        case HAL_DT_VARBINARY:
        case HAL_DT_LONGBINARY:
        case HAL_DT_IMAGE:
            return encodeBinary(value, target, out);
        case HAL_DT_TINYINT: {
            int64_t number = 0;
            if (!asSignedInRange(value, 0, 255, number)) return EncodeOutcome::Failed;
            writeAs<uint8_t>(out, static_cast<uint8_t>(number));
            return EncodeOutcome::Written;
        }
        case HAL_DT_BIT: {
            int64_t number = 0;
            // The full int64_t range leaves only the conversion itself to fail. The fraction is
            // dropped before the test for zero, so 0.5 gives 0 while 2 gives 1.
            if (!asSignedInRange(value, std::numeric_limits<int64_t>::min(),
                                 std::numeric_limits<int64_t>::max(), number))
                return EncodeOutcome::Failed;
            writeAs<uint8_t>(out, number != 0 ? 1 : 0);
            return EncodeOutcome::Written;
        }
        case HAL_DT_SMALLINT:
            return encodeSigned<int16_t>(value, out);
        case HAL_DT_INT:
            return encodeSigned<int32_t>(value, out);
        case HAL_DT_BIGINT:
            return encodeSigned<int64_t>(value, out);
        // Kept apart from the signed types, since asSignedInRange refuses everything above the
        // int64_t maximum.
        case HAL_DT_UBIGINT: {
            uint64_t number = 0;
            if (!asUnsigned(value, number)) return EncodeOutcome::Failed;
            writeAs<uint64_t>(out, number);
            return EncodeOutcome::Written;
        }
        case HAL_DT_REAL:
            return encodeFloat(value, true, out);
        case HAL_DT_FLOAT:
            return encodeFloat(value, false, out);
        case HAL_DT_MONEY:
            return encodeMoney(value, false, out);
        case HAL_DT_SMALLMONEY:
            return encodeMoney(value, true, out);
        case HAL_DT_DATETIME:
            return encodeDateTime(value, false, out);
        case HAL_DT_SMALLDATETIME:
            return encodeDateTime(value, true, out);
        case HAL_DT_NUMERIC:
        case HAL_DT_DECIMAL:
            return encodeNumeric(value, target, out);
        default:
            return EncodeOutcome::Failed;
    }
}

bool canConvert(int32_t source, int32_t destination) {
    if (!isKnownDatatype(source) || !isKnownDatatype(destination)) return false;
    bool sourceText = isCharacterDatatype(source) || isUnicodeDatatype(source);
    bool destinationText = isCharacterDatatype(destination) || isUnicodeDatatype(destination);
    // Must come before the binary and date tests, which would otherwise refuse pairs such as text
    // to datetime. Whether a given text really converts is known only when encodeValue tries it.
    if (destinationText || sourceText) return true;
    bool sourceDate = source == HAL_DT_DATETIME || source == HAL_DT_SMALLDATETIME;
    bool destinationDate = destination == HAL_DT_DATETIME || destination == HAL_DT_SMALLDATETIME;
    // Text is already dealt with, so a binary destination can only take a binary source, and the
    // next line refuses binary to anything else.
    if (isBinaryDatatype(destination)) return isBinaryDatatype(source);
    if (isBinaryDatatype(source)) return false;
    // A date-time converts only to the other date-time or its own datatype: int to datetime is
    // refused. Whatever passes is a pair of numbers, such as money to float.
    if (sourceDate || destinationDate) return sourceDate && destinationDate;
    return true;
}

}  // namespace halden
