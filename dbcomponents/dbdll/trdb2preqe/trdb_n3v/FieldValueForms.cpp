// FieldValueForms.cpp - the value forms of a field read from a row buffer, by value type.
#include "FieldValueForms.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "TextConversion.h"
#include "olddb/ValueBytes.h"
#include "ValueText.h"
#include "ValueTypes.h"
#include "olddb/LegacyTypes.h"

namespace {

// The legacy driver carries numbers and currency as their value times 100; currency reaches the
// host as a count of ten-thousandths.
constexpr double kLegacyScale = 100.0;
constexpr double kCurrencyScale = 10000.0;

// A date-time in the row buffer: the day number, then the seconds of the day.
constexpr uint32_t kDateTimeDayOffset = 0;
constexpr uint32_t kDateTimeSecondsOffset = 4;
constexpr uint32_t kLegacyDateTimeBytes = 8;

void storeDateRecord(void* target, int32_t day, int32_t seconds) {
    StoreValue(target, DateRecord{day, seconds, 0});
}

void copyText(const void* rowValue, void* target, uint32_t size, uint32_t codePage) {
    const auto* text = static_cast<const char*>(rowValue);
    const uint32_t capacity = size / sizeof(char16_t);
    // Straight into the target when the whole text fits, as it does in a buffer made for it.
    if (MultiByteToWide(static_cast<char16_t*>(target), text, capacity, codePage) != nullptr) {
        if (capacity != 0) static_cast<char16_t*>(target)[capacity - 1] = 0;
        return;
    }
    const std::optional<std::u16string> wide = WideText(text, codePage);
    CopyWideBoundedTerminated(static_cast<char16_t*>(target), wide ? wide->c_str() : nullptr,
                              size / sizeof(char16_t));
}

}  // namespace

uint32_t BytesForChars(uint32_t count, DbValueType type) {
    return type == kDbTypeString ? count * sizeof(char16_t) : count;
}

void CopyFieldValue(const void* rowValue, DbValueType type, ValueForm form, void* target,
                    uint32_t size, uint32_t codePage) {
    const bool adopted = form == ValueForm::Adopted;
    switch (type) {
    case kDbTypeInt8:
    case kDbTypeUInt8:
    case kDbTypeInt16:
    case kDbTypeUInt16:
    case kDbTypeInt32:
    case kDbTypeUInt32:
    case kDbTypeBoolean:
    case kDbTypeInt64:
    case kDbTypeUInt64:
        std::memcpy(target, rowValue, ValueTypeSize(type));
        return;
    case kDbTypeNumber: {
        const double hundredths = LoadValue<double>(rowValue);
        StoreValue(target, adopted ? hundredths : hundredths / kLegacyScale);
        return;
    }
    case kDbTypeCurrency: {
        const double hundredths = LoadValue<double>(rowValue);
        if (adopted)
            StoreValue(target, hundredths);
        else
            StoreValue(target, static_cast<int64_t>(
                                   std::floor(hundredths / kLegacyScale * kCurrencyScale + 0.5)));
        return;
    }
    case kDbTypeDate:
    case kDbTypeTime: {
        const int32_t word = LoadValue<int32_t>(rowValue);
        if (adopted)
            StoreValue(target, word);
        else if (type == kDbTypeDate)
            storeDateRecord(target, word, kNoTime);
        else
            storeDateRecord(target, kNoDay, word);
        return;
    }
    case kDbTypeDateTime: {
        const auto* bytes = static_cast<const uint8_t*>(rowValue);
        const int32_t day = LoadValue<int32_t>(bytes + kDateTimeDayOffset);
        const int32_t seconds = LoadValue<int32_t>(bytes + kDateTimeSecondsOffset);
        if (!adopted || size >= sizeof(DateRecord)) {
            storeDateRecord(target, day, seconds);
            return;
        }
        std::memcpy(target, bytes, kLegacyDateTimeBytes);
        return;
    }
    case kDbTypeMemo:
    case kDbTypeBlob:
        return;
    default:
        copyText(rowValue, target, size, codePage);
        return;
    }
}
