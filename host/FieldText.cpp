// FieldText.cpp - the printed forms of field values, by value type.
#include "host/FieldText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "host/HostText.h"
#include "platform/GlobalMemory.h"

namespace host {

namespace {

constexpr int64_t kCurrencyUnit = 10000;  // currency counts ten-thousandths
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;

// Copies the bytes, so `bytes` need not be aligned for T; T must be trivially copyable.
template <typename T>
T load(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::string currencyText(int64_t count) {
    const bool negative = count < 0;
    // Negated as unsigned, so the lowest i64 does not overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(count) : count;
    // A count of 15000 splits into 1 and 5000 and prints 1.50; -12345 splits into 1 and 2345 and
    // prints -1.2345. The sign is printed apart because a whole part of 0 could not carry it.
    const uint64_t whole = magnitude / kCurrencyUnit;
    const uint64_t fraction = magnitude % kCurrencyUnit;
    char text[48];
    // Cents always; the last two places only when they are not zero.
    if (fraction % 100 == 0)
        std::snprintf(text, sizeof text, "%s%" PRIu64 ".%02" PRIu64, negative ? "-" : "", whole,
                      fraction / 100);
    else
        std::snprintf(text, sizeof text, "%s%" PRIu64 ".%04" PRIu64, negative ? "-" : "", whole,
                      fraction);
    return text;
}

// 3725 seconds give 01:02:05.
std::string timeText(int32_t seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / kSecondsPerHour,
                  seconds % kSecondsPerHour / kSecondsPerMinute, seconds % kSecondsPerMinute);
    return text;
}

// The markers choose the form: without a day the time alone, without a time the day alone, without
// both the empty text.
std::string dateRecordText(const DateRecord& date) {
    if (date.day == kNoDay) return date.seconds == kNoTime ? std::string() : timeText(date.seconds);
    if (date.seconds == kNoTime) return DayText(date.day);
    return DayText(date.day) + " " + timeText(date.seconds);
}

// An empty text means the block could not be locked; a locked block of size 0 gives 0x. The bytes
// are read only between lock and unlock.
std::string blobText(platform::GlobalHandle block) {
    const size_t size = platform::globalSize(block);
    const auto* bytes = static_cast<const uint8_t*>(platform::lockGlobal(block));
    if (bytes == nullptr) return std::string();
    std::string text = "0x";
    char digits[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    platform::unlockGlobal(block);
    return text;
}

}  // namespace

std::string DayText(int32_t day) {
    // Gregorian calendar from the Julian Day Number (Richards' algorithm).
    const int64_t jdn = static_cast<int64_t>(day) + 1;
    // Adds back the leap days that the Gregorian calendar drops in century years. Day 2451544 has
    // jdn 2451545 and gives f = 2452959.
    const int64_t f = jdn + 1401 + (((4 * jdn + 274277) / 146097) * 3) / 4 - 38;
    const int64_t e = 4 * f + 3;
    // Counts within a year that starts in March, where five months take 153 days. The example has
    // e = 9811839 and h = 1532, so the day of the month is 1.
    const int64_t h = 5 * ((e % 1461) / 4) + 2;
    const int64_t dayOfMonth = (h % 153) / 5 + 1;
    // Shifts the March-based month back to a January start: 1532 / 153 is 10, and (10 + 2) % 12 +
    // 1 is 1.
    const int64_t month = (h / 153 + 2) % 12 + 1;
    // January and February belong to the next calendar year, so the last term is 1 for them and 0
    // otherwise: 6715 - 4716 + 1 is 2000, making the date 2000-01-01.
    const int64_t year = e / 1461 - 4716 + (14 - month) / 12;
    char text[32];
    std::snprintf(text, sizeof text, "%04" PRId64 "-%02" PRId64 "-%02" PRId64, year, month,
                  dayOfMonth);
    return text;
}

std::string FieldText(const void* value, DbValueType type) {
    if (value == nullptr) return std::string();
    char text[64];
    switch (type) {
    case kDbTypeInt8:
        return std::to_string(load<int8_t>(value));
    case kDbTypeUInt8:
        return std::to_string(load<uint8_t>(value));
    case kDbTypeInt16:
        return std::to_string(load<int16_t>(value));
    case kDbTypeUInt16:
    // The boolean word is printed unsigned and not reduced to 0 or 1, so 0xFFFF prints 65535.
    case kDbTypeBoolean:
        return std::to_string(load<uint16_t>(value));
    case kDbTypeInt32:
        return std::to_string(load<int32_t>(value));
    case kDbTypeUInt32:
        return std::to_string(load<uint32_t>(value));
    case kDbTypeInt64:
        return std::to_string(load<int64_t>(value));
    case kDbTypeUInt64:
        return std::to_string(load<uint64_t>(value));
    case kDbTypeNumber:
        // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 prints 0.3.
        std::snprintf(text, sizeof text, "%.15g", load<double>(value));
        return text;
    case kDbTypeCurrency:
        return currencyText(load<int64_t>(value));
    case kDbTypeDate:
    case kDbTypeTime:
    case kDbTypeDateTime:
        return dateRecordText(load<DateRecord>(value));
    case kDbTypeBlob:
        // For a blob `value` is the handle itself, not the address of one, so nothing is loaded
        // through it here.
        return blobText(const_cast<void*>(value));
    default:
        return utf8(static_cast<const char16_t*>(value));
    }
}

}  // namespace host
