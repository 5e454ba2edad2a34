// IntegerText.cpp - the support library's integer formatters into a buffer that holds any 64-bit
// value in radix 2, then into the string.
#include "IntegerText.h"

#include "morlib/NumberText.h"

namespace {

template <typename Formatter, typename Integer>
void formatInto(MorlibKQ500::SWCharString& out, Formatter formatter, Integer value, int radix) {
    char16_t digits[MorlibKQ500::kMaxDigitText];
    formatter(digits, value, radix);
    out = digits;
}

}  // namespace

void FormatIntegerText(MorlibKQ500::SWCharString& out, int32_t value, int radix) {
    formatInto(out, MorlibKQ500::IntToWideText, value, radix);
}

void FormatIntegerText(MorlibKQ500::SWCharString& out, uint32_t value, int radix) {
    formatInto(out, MorlibKQ500::UIntToWideText, value, radix);
}

void FormatIntegerText(MorlibKQ500::SWCharString& out, int64_t value, int radix) {
    formatInto(out, MorlibKQ500::Int64ToWideText, value, radix);
}

void FormatIntegerText(MorlibKQ500::SWCharString& out, uint64_t value, int radix) {
    formatInto(out, MorlibKQ500::UInt64ToWideText, value, radix);
}
