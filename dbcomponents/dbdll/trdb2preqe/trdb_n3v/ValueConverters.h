// ValueConverters.h - the converters behind ConvertValue, one per kind of target, and what they
// share in reading their sources. A converter gets a source whose type differs from the target's
// (13 already read as 11, narrow text already widened) and a target that holds its type; it
// answers 0 or 600 (and 10 when memory runs out).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DbInterface.h"

// Targets 0-5, 8, 17 and 18.
DbError ValueToInteger(const void* source, DbValueType sourceType, void* target,
                       DbValueType targetType);
DbError ValueToDouble(const void* source, DbValueType sourceType, void* target);
DbError ValueToCurrency(const void* source, DbValueType sourceType, void* target);
DbError ValueToDecimal(const void* source, DbValueType sourceType, void* target);
DbError ValueToDateTime(const void* source, DbValueType sourceType, void* target);
DbError ValueToDate(const void* source, DbValueType sourceType, void* target);
DbError ValueToTime(const void* source, DbValueType sourceType, void* target);
// `targetSize` in bytes: the text is cut to targetSize / 2 characters, terminator included.
DbError ValueToWideText(const void* source, DbValueType sourceType, char16_t* target,
                        uint32_t targetSize);

// An integer read from a source: a sign and a 64-bit magnitude, so that every signed and every
// unsigned 64-bit value keeps its value.
struct IntegerValue {
    bool negative = false;
    uint64_t magnitude = 0;

    static IntegerValue of(int64_t value);
    static IntegerValue of(uint64_t value);
    // The two's-complement bits of the value, which the narrower targets take the low bytes of.
    uint64_t bits() const { return negative ? uint64_t{0} - magnitude : magnitude; }
    double toDouble() const;
};

// The integer of an integer-like source: 0, 2, 4, 17 and the boolean word (8) signed; 1, 3, 5
// and 18 unsigned; the day number of 9 and 15 and the seconds of 10; 100 and 101 as signed 32-bit
// words. False for every other type.
bool ReadIntegerSource(const void* source, DbValueType type, IntegerValue& out);

// The value cut toward zero; false for NaN, the infinities and what lies outside i64.
bool TruncateDouble(double value, int64_t& out);

// The text's narrow form, when every unit of it is ASCII; none otherwise.
std::optional<std::string> AsciiText(const char16_t* text);

// The text and time of a date record for ConvertValue's text of 9, 10 and 15; 600 for a time word
// outside 0-86399 or a fraction of a second or more, and for a day whose year lies outside
// -32768 to 32767. The markers: no date gives the empty text for 9 and the time alone for 15;
// no time reads as midnight.
DbError DateRecordText(const DateRecord& record, DbValueType type, std::u16string& out);
