// DecimalInteger.cpp - the integer part through the platform's decimal floor, then the fit to
// 64 bits with the record's sign.
#include "DecimalInteger.h"

namespace {

constexpr uint64_t kMaxMagnitude = static_cast<uint64_t>(INT64_MAX);

}  // namespace

DecimalIntegerFit DecimalIntegerPart(const DecimalRecord& value, int64_t& out) {
    platform::Decimal floor = ToPlatformDecimal(value);
    if (!platform::decimalFloor(ToPlatformDecimal(value), floor)) return DecimalIntegerFit::Refused;
    if (floor.high != 0 || floor.low > kMaxMagnitude) return DecimalIntegerFit::OutOfRange;
    const auto magnitude = static_cast<int64_t>(floor.low);
    out = floor.sign == platform::kDecimalSignNegative ? -magnitude : magnitude;
    return DecimalIntegerFit::Fits;
}

int64_t DecimalToInt64(const DecimalRecord& value) {
    int64_t integer = 0;
    return DecimalIntegerPart(value, integer) == DecimalIntegerFit::Fits ? integer : 0;
}
