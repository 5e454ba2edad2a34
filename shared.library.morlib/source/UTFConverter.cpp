// UTFConverter.cpp - UTF-8 to UTF-16 by tables: the trailing byte count of each lead byte, the
// offset that accumulation leaves, and the legality of a sequence.
#include "morlib/UTFConverter.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "morlib/Assert.h"

namespace MorlibKQ500 {
namespace {

constexpr int kMaxSequenceBytes = 4;

// Trailing bytes of a sequence by its lead byte.
constexpr int trailingBytes(uint8_t lead) {
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

// What accumulating the bytes of a sequence with `trailing` bytes adds beyond its code point:
// the marker bits of the lead and trailing bytes.
constexpr uint32_t kOffsets[] = {0x00000000, 0x00003080, 0x000E2080,
                                 0x03C82080, 0xFA082080, 0x82082080};

constexpr uint32_t kLastBmpCodePoint = 0xFFFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr uint32_t kFirstSurrogate = 0xD800;
constexpr uint32_t kLastSurrogate = 0xDFFF;
constexpr uint32_t kFirstSupplementary = 0x10000;
constexpr char16_t kHighSurrogateBase = 0xD800;
constexpr char16_t kLowSurrogateBase = 0xDC00;
constexpr uint32_t kLowTenBits = 0x3FF;
constexpr char16_t kReplacementCharacter = 0xFFFD;

constexpr bool isTrailingByte(uint8_t byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// Whether the `length` bytes at `bytes` are a legal sequence. A lead byte ED has no rule of its
// own: the UTF-8 forms of surrogate code points are legal sequences.
bool isLegalSequence(const uint8_t* bytes, int length) {
    if (length < 1 || length > kMaxSequenceBytes) return false;
    if (length == 4 && !isTrailingByte(bytes[3])) return false;
    if (length >= 3 && !isTrailingByte(bytes[2])) return false;
    const uint8_t lead = bytes[0];
    if (length >= 2) {
        const uint8_t second = bytes[1];
        if (second > 0xBF) return false;
        switch (lead) {
            case 0xE0:
                if (second < 0xA0) return false;
                break;
            case 0xF0:
                if (second < 0x90) return false;
                break;
            case 0xF4:
                // Above U+10FFFF otherwise; and a byte below 0x80 is no trailing byte at all.
                if (second < 0x80 || second > 0x8F) return false;
                break;
            default:
                if (second < 0x80) return false;
        }
    }
    return !(lead >= 0x80 && lead <= 0xC1) && lead <= 0xF4;
}

}  // namespace

UtfConversionResult ConvertUtf8ToUtf16(const uint8_t*& source, const uint8_t* sourceEnd,
                                       char16_t*& target, char16_t* targetEnd,
                                       UtfConversionMode mode) {
    const bool strict = mode == UtfConversionMode::Strict;
    while (source < sourceEnd) {
        const uint8_t* start = source;
        const int trailing = trailingBytes(*start);
        if (trailing >= sourceEnd - start) return UtfConversionResult::SourceExhausted;
        if (!isLegalSequence(start, trailing + 1)) return UtfConversionResult::SourceIllegal;

        uint32_t codePoint = 0;
        for (int i = 0; i <= trailing; ++i) codePoint = (codePoint << 6) + start[i];
        codePoint -= kOffsets[trailing];

        if (target >= targetEnd) return UtfConversionResult::TargetExhausted;
        if (codePoint <= kLastBmpCodePoint) {
            if (strict && codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate)
                return UtfConversionResult::SourceIllegal;
            *target++ = static_cast<char16_t>(codePoint);
        } else if (codePoint > kLastCodePoint) {
            if (strict) return UtfConversionResult::SourceIllegal;
            *target++ = kReplacementCharacter;
        } else {
            if (targetEnd - target < 2) return UtfConversionResult::TargetExhausted;
            const uint32_t offset = codePoint - kFirstSupplementary;
            *target++ = static_cast<char16_t>(kHighSurrogateBase + (offset >> 10));
            *target++ = static_cast<char16_t>(kLowSurrogateBase + (offset & kLowTenBits));
        }
        source = start + trailing + 1;
    }
    return UtfConversionResult::Complete;
}

bool UTF8ToSWCharString(const char* text, SWCharString& out) {
    if (text == nullptr) {
        out.makeEmpty();
        return true;
    }
    const size_t bytes = std::strlen(text);
    const size_t units = bytes + 1;
    // A buffer whose byte size would not fit this build's sizes is refused, not wrapped.
    bool fits = units != 0 && units <= SIZE_MAX / sizeof(char16_t);
    std::unique_ptr<char16_t[]> buffer(fits ? new (std::nothrow) char16_t[units]() : nullptr);
    if (buffer == nullptr) {
        MORLIB_ASSERT_TEXT(false, "targetStart");
        return false;
    }
    const auto* source = reinterpret_cast<const uint8_t*>(text);
    char16_t* target = buffer.get();
    UtfConversionResult result = ConvertUtf8ToUtf16(source, source + bytes, target,
                                                    buffer.get() + bytes, UtfConversionMode::Lenient);
    if (result != UtfConversionResult::Complete) return false;
    out = SWCharString(buffer.get());
    return true;
}

}  // namespace MorlibKQ500
