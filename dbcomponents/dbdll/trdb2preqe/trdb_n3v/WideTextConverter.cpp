// WideTextConverter.cpp - the text of every type: integers in decimal (signed or unsigned by
// their type), doubles with two decimals, currency and decimals as the platform writes them, and
// dates and times in the user's locale; every text is cut to the target.
#include <charconv>
#include <cmath>

#include "IntegerText.h"
#include "ValueConverters.h"
#include "ValueText.h"
#include "olddb/ValueBytes.h"
#include "platform/NumericConversion.h"

namespace {

constexpr DbError kConverted = kDbOk;
constexpr DbError kNotConverted = kDbConversionNotSupported;

constexpr int kDecimalRadix = 10;
// The text of a double: two decimals. The magnitudes it takes keep the longest text,
// -1e75 with its decimals, within the scratch's 80 characters.
constexpr int kNumberDecimals = 2;
constexpr double kSmallestNumberForText = 1e-75;
constexpr double kLargestNumberForText = 1e75;
constexpr size_t kNumberTextChars = 80;

template <typename Stored, typename Formatted>
std::u16string integerText(const void* source) {
    MorlibKQ500::SWCharString text;
    FormatIntegerText(text, static_cast<Formatted>(LoadValue<Stored>(source)), kDecimalRadix);
    return std::u16string(text.c_str());
}

DbError numberText(double value, std::u16string& out) {
    const double magnitude = std::fabs(value);
    // NaN fails both comparisons, as the infinities fail the second.
    if (value != 0 && !(magnitude >= kSmallestNumberForText && magnitude <= kLargestNumberForText))
        return kNotConverted;
    char scratch[kNumberTextChars];
    char* end = std::to_chars(scratch, scratch + sizeof scratch, value, std::chars_format::fixed,
                              kNumberDecimals)
                    .ptr;
    out.assign(static_cast<char*>(scratch), end);
    return kConverted;
}

DbError textOf(const void* source, DbValueType type, std::u16string& out) {
    switch (type) {
        case kDbTypeInt8:
            out = integerText<int8_t, int32_t>(source);
            return kConverted;
        case kDbTypeUInt8:
            out = integerText<uint8_t, uint32_t>(source);
            return kConverted;
        case kDbTypeInt16:
            out = integerText<int16_t, int32_t>(source);
            return kConverted;
        case kDbTypeUInt16:
            out = integerText<uint16_t, uint32_t>(source);
            return kConverted;
        case kDbTypeInt32:
            out = integerText<int32_t, int32_t>(source);
            return kConverted;
        case kDbTypeUInt32:
        case kDbTypeHandle:
        case kDbTypeInterface:
            out = integerText<uint32_t, uint32_t>(source);
            return kConverted;
        case kDbTypeInt64:
            out = integerText<int64_t, int64_t>(source);
            return kConverted;
        case kDbTypeUInt64:
            out = integerText<uint64_t, uint64_t>(source);
            return kConverted;
        case kDbTypeBoolean:
            out = LoadValue<uint16_t>(source) != 0 ? u"1" : u"0";
            return kConverted;
        case kDbTypeNumber:
            return numberText(LoadValue<double>(source), out);
        case kDbTypeCurrency:
            platform::textFromCurrency(LoadValue<int64_t>(source), out);
            return kConverted;
        case kDbTypeDecimal:
            // A decimal the platform refuses has the empty text.
            if (!platform::textFromDecimal(LoadValue<platform::Decimal>(source), out)) out.clear();
            return kConverted;
        case kDbTypeDate:
        case kDbTypeTime:
        case kDbTypeDateTime:
            return DateRecordText(LoadValue<DateRecord>(source), type, out);
        default:
            return kNotConverted;
    }
}

}  // namespace

DbError ValueToWideText(const void* source, DbValueType sourceType, char16_t* target,
                        uint32_t targetSize) {
    std::u16string text;
    if (DbError code = textOf(source, sourceType, text); code != kConverted) return code;
    CopyWideBoundedTerminated(target, text.c_str(), targetSize / sizeof(char16_t));
    return kConverted;
}
