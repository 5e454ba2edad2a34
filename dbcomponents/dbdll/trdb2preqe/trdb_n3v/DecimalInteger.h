// DecimalInteger.h - the integer part of a decimal record as a signed 64-bit value, and the one
// bridge between the host's decimal records and the platform's decimal numbers.
#pragma once

#include <bit>
#include <cstdint>

#include "DbInterface.h"
#include "platform/NumericConversion.h"

// Both describe the same 16 bytes.
inline platform::Decimal ToPlatformDecimal(const DecimalRecord& record) {
    return std::bit_cast<platform::Decimal>(record);
}
inline DecimalRecord ToDecimalRecord(const platform::Decimal& decimal) {
    return std::bit_cast<DecimalRecord>(decimal);
}

enum class DecimalIntegerFit {
    Fits,
    OutOfRange,  // the integer part needs more than 63 bits of magnitude
    Refused,     // not a valid decimal (scale above 28, or a sign other than 0 or negative)
};

// The greatest integer not above the decimal (-2.5 gives -3), with its magnitude at most
// 2^63 - 1; `out` is set only when it fits.
DecimalIntegerFit DecimalIntegerPart(const DecimalRecord& value, int64_t& out);

// The same integer, or 0 whenever it does not fit.
int64_t DecimalToInt64(const DecimalRecord& value);
