// ValueSources.cpp - how the converters read their sources: integers with their sign, doubles cut
// to integers, and texts that must be plain ASCII to be read as numbers.
#include "ValueConverters.h"
#include "olddb/ValueBytes.h"

namespace {

// -2^63 and 2^63 as doubles: a cut double fits i64 when it lies in [-2^63, 2^63).
constexpr double kInt64Low = -0x1p63;
// The bound is exclusive because the largest i64, 2^63 - 1, has no double of its own and would
// round up to 2^63.
constexpr double kInt64End = 0x1p63;
constexpr char16_t kLastAscii = 0x7F;

}  // namespace

// The magnitude is formed in unsigned arithmetic because negating the lowest i64 as a signed value
// would overflow; here it gives 2^63. -5 becomes {true, 5}.
IntegerValue IntegerValue::of(int64_t value) {
    if (value >= 0) return {false, static_cast<uint64_t>(value)};
    return {true, uint64_t{0} - static_cast<uint64_t>(value)};
}

IntegerValue IntegerValue::of(uint64_t value) {
    return {false, value};
}

// Magnitudes above 2^53 may round to a neighbouring double; the sign is applied afterwards.
double IntegerValue::toDouble() const {
    const auto value = static_cast<double>(magnitude);
    return negative ? -value : value;
}

// `out` is written only when the answer is true.
bool ReadIntegerSource(const void* source, DbValueType type, IntegerValue& out) {
    switch (type) {
        case kDbTypeInt8:
            out = IntegerValue::of(int64_t{LoadValue<int8_t>(source)});
            return true;
        case kDbTypeUInt8:
            out = IntegerValue::of(uint64_t{LoadValue<uint8_t>(source)});
            return true;
        case kDbTypeInt16:
        // The boolean word is read signed, so 0xFFFF gives -1 and not 65535.
        case kDbTypeBoolean:
            out = IntegerValue::of(int64_t{LoadValue<int16_t>(source)});
            return true;
        case kDbTypeUInt16:
            out = IntegerValue::of(uint64_t{LoadValue<uint16_t>(source)});
            return true;
        case kDbTypeInt32:
        case kDbTypeHandle:
        case kDbTypeInterface:
            out = IntegerValue::of(int64_t{LoadValue<int32_t>(source)});
            return true;
        case kDbTypeUInt32:
            out = IntegerValue::of(uint64_t{LoadValue<uint32_t>(source)});
            return true;
        case kDbTypeInt64:
            out = IntegerValue::of(LoadValue<int64_t>(source));
            return true;
        case kDbTypeUInt64:
            out = IntegerValue::of(LoadValue<uint64_t>(source));
            return true;
        case kDbTypeDate:
        case kDbTypeDateTime:
            // Only the day counts; the seconds of a date-time are dropped, and a marker day passes
            // through as a plain number.
            out = IntegerValue::of(int64_t{LoadValue<DateRecord>(source).day});
            return true;
        case kDbTypeTime:
            out = IntegerValue::of(int64_t{LoadValue<DateRecord>(source).seconds});
            return true;
        default:
            return false;
    }
}

bool TruncateDouble(double value, int64_t& out) {
    // NaN fails both comparisons.
    if (!(value >= kInt64Low && value < kInt64End)) return false;
    // The range test has to come first, since casting a double outside i64 is undefined. -2.9
    // becomes -2.
    out = static_cast<int64_t>(value);
    return true;
}

// `text` must be non-null and terminated. An empty text gives an empty string, not nullopt, so
// callers must tell the two apart.
std::optional<std::string> AsciiText(const char16_t* text) {
    std::string narrow;
    for (const char16_t* at = text; *at != 0; ++at) {
        if (*at > kLastAscii) return std::nullopt;
        narrow += static_cast<char>(*at);
    }
    return narrow;
}
