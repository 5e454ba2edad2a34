// NumberConverters.cpp - conversion into the integer types, doubles, currency and decimals. A
// value that does not fit its target answers 600 instead of becoming some other value; only the
// boolean target takes every value (as 1 unless it is 0).
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "DecimalInteger.h"
#include "ValueConverters.h"
#include "morlib/ParseNumber.h"
#include "olddb/ValueBytes.h"
#include "platform/NumericConversion.h"

namespace {

constexpr DbError kConverted = kDbOk;
constexpr DbError kNotConverted = kDbConversionNotSupported;

constexpr int64_t kCurrencyUnit = platform::kCurrencyUnit;
constexpr uint8_t kCurrencyScale = 4;  // decimals of a currency value
constexpr int kTextRadix = 10;
// The largest magnitude whose ten-thousandths fit a currency value, of either sign.
constexpr uint64_t kMaxCurrencyUnits = static_cast<uint64_t>(INT64_MAX / kCurrencyUnit);

// The range of an integer target: the largest magnitude of a negative and of a positive value,
// and the bytes it is stored in (the low bytes of the value's bits).
struct IntegerRange {
    DbValueType type;
    uint64_t maxNegative;
    uint64_t maxPositive;
    uint32_t bytes;
};

constexpr IntegerRange kIntegerRanges[] = {
    {kDbTypeInt8, 128, INT8_MAX, 1},
    {kDbTypeUInt8, 0, UINT8_MAX, 1},
    {kDbTypeInt16, 32768, INT16_MAX, 2},
    {kDbTypeUInt16, 0, UINT16_MAX, 2},
    {kDbTypeInt32, 2147483648U, INT32_MAX, 4},
    {kDbTypeUInt32, 0, UINT32_MAX, 4},
    {kDbTypeInt64, uint64_t{1} << 63, INT64_MAX, 8},
    {kDbTypeUInt64, 0, UINT64_MAX, 8},
};

const IntegerRange* rangeOf(DbValueType type) {
    for (const auto& range : kIntegerRanges)
        if (range.type == type) return &range;
    return nullptr;
}

// A text in radix 10 through the support library's parser (up to a '.' or a blank).
bool parseIntegerText(const char16_t* text, int64_t& out) {
    std::optional<std::string> ascii = AsciiText(text);
    return ascii &&
           MorlibKQ500::ParseNumber(MorlibKQ500::SAnsiString(ascii->c_str()), out,
                                    MorlibKQ500::kParseNumberMaximum,
                                    MorlibKQ500::kParseNumberMaximumDiv10, kTextRadix, true);
}

// A text by the C locale's rules, which must take the whole text: leading white space, a sign, a
// decimal number with an optional exponent, or an infinity or NaN. A value beyond a double's
// range is not read.
bool parseDoubleText(const char16_t* text, double& out) {
    std::optional<std::string> ascii = AsciiText(text);
    if (!ascii) return false;
    const char* at = ascii->c_str();
    const char* end = at + ascii->size();
    while (at != end && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
    bool negative = false;
    if (at != end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    // The parser below would take a second sign.
    if (at == end || *at == '+' || *at == '-') return false;
    double value = 0.0;
    auto [stop, error] = std::from_chars(at, end, value, std::chars_format::general);
    if (error != std::errc() || stop != end) return false;
    out = negative ? -value : value;
    return true;
}

// The integer of a source for the integer targets; `beyond` marks a value other than 0 that lies
// beyond every 64-bit integer (a double or a decimal).
DbError integerOf(const void* source, DbValueType type, IntegerValue& out, bool& beyond) {
    beyond = false;
    switch (type) {
        case kDbTypeBoolean:
            out = IntegerValue::of(int64_t{LoadValue<uint16_t>(source) != 0});
            return kConverted;
        case kDbTypeNumber: {
            int64_t whole = 0;
            beyond = !TruncateDouble(LoadValue<double>(source), whole);
            out = IntegerValue::of(whole);
            return kConverted;
        }
        case kDbTypeCurrency:
            out = IntegerValue::of(LoadValue<int64_t>(source) / kCurrencyUnit);
            return kConverted;
        case kDbTypeString: {
            int64_t parsed = 0;
            if (!parseIntegerText(static_cast<const char16_t*>(source), parsed))
                return kNotConverted;
            out = IntegerValue::of(parsed);
            return kConverted;
        }
        case kDbTypeDecimal: {
            int64_t whole = 0;
            DecimalIntegerFit fit = DecimalIntegerPart(LoadValue<DecimalRecord>(source), whole);
            if (fit == DecimalIntegerFit::Refused) return kNotConverted;
            beyond = fit == DecimalIntegerFit::OutOfRange;
            out = IntegerValue::of(whole);
            return kConverted;
        }
        default:
            return ReadIntegerSource(source, type, out) ? kConverted : kNotConverted;
    }
}

}  // namespace

DbError ValueToInteger(const void* source, DbValueType sourceType, void* target,
                       DbValueType targetType) {
    IntegerValue value;
    bool beyond = false;
    if (DbError code = integerOf(source, sourceType, value, beyond); code != kConverted)
        return code;
    if (targetType == kDbTypeBoolean) {
        StoreValue(target, uint16_t{beyond || value.magnitude != 0});
        return kConverted;
    }
    const IntegerRange* range = rangeOf(targetType);
    if (range == nullptr || beyond) return kNotConverted;
    if (value.magnitude > (value.negative ? range->maxNegative : range->maxPositive))
        return kNotConverted;
    static_assert(std::endian::native == std::endian::little, "the low bytes come first");
    const uint64_t bits = value.bits();
    std::memcpy(target, &bits, range->bytes);
    return kConverted;
}

DbError ValueToDouble(const void* source, DbValueType sourceType, void* target) {
    double result = 0.0;
    IntegerValue integer;
    switch (sourceType) {
        case kDbTypeNumber:
            result = LoadValue<double>(source);
            break;
        case kDbTypeCurrency:
            result = static_cast<double>(LoadValue<int64_t>(source)) /
                     static_cast<double>(kCurrencyUnit);
            break;
        case kDbTypeString:
            if (!parseDoubleText(static_cast<const char16_t*>(source), result))
                return kNotConverted;
            break;
        case kDbTypeDecimal:
            if (!platform::doubleFromDecimal(ToPlatformDecimal(LoadValue<DecimalRecord>(source)),
                                             result))
                return kNotConverted;
            break;
        default:
            if (!ReadIntegerSource(source, sourceType, integer)) return kNotConverted;
            result = integer.toDouble();
    }
    StoreValue(target, result);
    return kConverted;
}

DbError ValueToCurrency(const void* source, DbValueType sourceType, void* target) {
    int64_t result = 0;
    IntegerValue integer;
    switch (sourceType) {
        case kDbTypeNumber: {
            const double units =
                std::floor(LoadValue<double>(source) * static_cast<double>(kCurrencyUnit) + 0.5);
            if (!TruncateDouble(units, result)) return kNotConverted;
            break;
        }
        case kDbTypeCurrency:
            result = LoadValue<int64_t>(source);
            break;
        case kDbTypeString:
            if (!platform::currencyFromText(static_cast<const char16_t*>(source), result))
                return kNotConverted;
            break;
        case kDbTypeDecimal:
            if (!platform::currencyFromDecimal(ToPlatformDecimal(LoadValue<DecimalRecord>(source)),
                                               result))
                return kNotConverted;
            break;
        default:
            if (!ReadIntegerSource(source, sourceType, integer) ||
                integer.magnitude > kMaxCurrencyUnits)
                return kNotConverted;
            result = static_cast<int64_t>(integer.bits()) * kCurrencyUnit;
    }
    StoreValue(target, result);
    return kConverted;
}

DbError ValueToDecimal(const void* source, DbValueType sourceType, void* target) {
    DecimalRecord result{kDecimalReserved, 0, 0, 0, 0};
    platform::Decimal converted = ToPlatformDecimal(result);
    IntegerValue integer;
    switch (sourceType) {
        case kDbTypeNumber:
            if (!platform::decimalFromDouble(LoadValue<double>(source), converted))
                return kNotConverted;
            result = ToDecimalRecord(converted);
            break;
        case kDbTypeCurrency:
            integer = IntegerValue::of(LoadValue<int64_t>(source));
            result.scale = kCurrencyScale;
            result.sign = integer.negative ? kDecimalNegative : 0;
            result.low = integer.magnitude;
            break;
        case kDbTypeString:
            if (!platform::decimalFromText(static_cast<const char16_t*>(source), converted))
                return kNotConverted;
            result = ToDecimalRecord(converted);
            break;
        case kDbTypeDecimal:
            result = LoadValue<DecimalRecord>(source);
            break;
        default:
            if (!ReadIntegerSource(source, sourceType, integer)) return kNotConverted;
            result.sign = integer.negative ? kDecimalNegative : 0;
            result.low = integer.magnitude;
    }
    StoreValue(target, result);
    return kConverted;
}
