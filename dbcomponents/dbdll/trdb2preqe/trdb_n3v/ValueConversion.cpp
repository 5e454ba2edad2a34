// ValueConversion.cpp - the conversion's common steps: the refusals, the same-type copy, narrow
// source text widened first, then the converter of the target type.
#include "ValueConversion.h"

#include <cstring>
#include <new>
#include <string>

#include "HostMemory.h"
#include "TypedValue.h"
#include "ValueConverters.h"
#include "ValueText.h"
#include "ValueTypes.h"
#include "morlib/SAnsiString.h"
#include "platform/CRuntime.h"

namespace {

bool isText(DbValueType type) {
    return type == kDbTypeString || type == kDbTypeMemo;
}

// The target types nothing converts into.
bool isRefusedTarget(DbValueType type) {
    return type == kDbTypeBlob || type == kDbTypeNone;
}

// Memo and string share one form, so folding them makes memo to string a same-type copy and leaves
// the converters a single text type to handle.
DbValueType textAsString(DbValueType type) {
    return type == kDbTypeMemo ? kDbTypeString : type;
}

// Narrow text widened in the C runtime's code page; 600 for bytes that do not convert there.
DbError widenNarrowText(const char* text, std::u16string& out) {
    // The first call only counts, without the terminator; the second writes the terminator too,
    // hence the extra unit that is trimmed afterwards. "abc" counts 3, is written into 4 units and
    // ends as a string of 3.
    const size_t units = platform::crt::mbstowcs(nullptr, text, 0);
    if (units == platform::crt::kConversionError) return kDbConversionNotSupported;
    out.assign(units + 1, u'\0');
    platform::crt::mbstowcs(out.data(), text, units + 1);
    out.resize(units);
    return kDbOk;
}

// Reached only for differing types, with narrow text already widened and the room for a fixed-size
// target already checked. That is why only the text converter is given the target size.
DbError convertByTarget(const void* source, DbValueType sourceType, void* target,
                        DbValueType targetType, uint32_t targetSize) {
    if (IsIntegerType(targetType) || targetType == kDbTypeBoolean)
        return ValueToInteger(source, sourceType, target, targetType);
    switch (targetType) {
        case kDbTypeNumber:
            return ValueToDouble(source, sourceType, target);
        case kDbTypeCurrency:
            return ValueToCurrency(source, sourceType, target);
        case kDbTypeDate:
            return ValueToDate(source, sourceType, target);
        case kDbTypeTime:
            return ValueToTime(source, sourceType, target);
        case kDbTypeString:
            return ValueToWideText(source, sourceType, static_cast<char16_t*>(target), targetSize);
        case kDbTypeDateTime:
            return ValueToDateTime(source, sourceType, target);
        case kDbTypeDecimal:
            return ValueToDecimal(source, sourceType, target);
        default:
            return kDbConversionNotSupported;
    }
}

// The order of the steps matters: memo is folded into string before the types are compared, and
// the size is checked before anything is written to the target.
DbError convert(const void* source, DbValueType sourceType, uint8_t flags, void* target,
                DbValueType targetType, uint32_t targetSize) {
    // The target type is refused before the same-type copy, so even a blob to a blob is answered
    // with kDbMissingArgument.
    if (source == nullptr || target == nullptr || isRefusedTarget(targetType))
        return kDbMissingArgument;
    sourceType = textAsString(sourceType);
    targetType = textAsString(targetType);
    if (IsFixedSizeType(targetType) && targetSize < ValueTypeSize(targetType))
        return kDbBufferTooSmall;
    // The flag counts only for a text source; for other source types it is ignored.
    const bool narrowSource = sourceType == kDbTypeString && (flags & kConvertNarrowSource) != 0;
    // Equal types need no converter, but narrow text still has to be widened on the way, because a
    // text target holds UTF-16.
    if (sourceType == targetType) {
        if (narrowSource)
            MorlibKQ500::SAnsiString(static_cast<const char*>(source))
                .toWide(static_cast<char16_t*>(target), targetSize);
        else
            CopyTypedValueInto(source, target, targetSize, targetType);
        return kDbOk;
    }
    // Declared outside the block because source points into it until the converter has returned.
    std::u16string widened;
    if (narrowSource) {
        if (DbError code = widenNarrowText(static_cast<const char*>(source), widened);
            code != kDbOk)
            return code;
        source = widened.c_str();
    }
    return convertByTarget(source, sourceType, target, targetType, targetSize);
}

}  // namespace

// The strings used on the way can throw when memory runs out; the exception is turned into a code
// here and does not reach the caller.
DbError ConvertValue(const void* source, DbValueType sourceType, uint8_t flags, void* target,
                     DbValueType targetType, uint32_t targetSize) {
    try {
        return convert(source, sourceType, flags, target, targetType, targetSize);
    } catch (const std::bad_alloc&) {
        return kDbOutOfMemory;
    }
}

// The size is in bytes and includes the terminator for text. It is cleared before the other
// checks, so a refused call leaves 0.
DbError ConvertedSize(const void* source, DbValueType sourceType, uint8_t flags,
                      DbValueType targetType, uint32_t* size, uint16_t exact) {
    if (size == nullptr) return kDbMissingArgument;
    *size = 0;
    if (source == nullptr || isRefusedTarget(targetType)) return kDbMissingArgument;
    *size = ValueTypeSize(targetType);
    // A type with a fixed size is answered without reading the source value, so this success does
    // not promise that the conversion itself will work.
    if (*size != 0) return kDbOk;
    // A text source is measured exactly whatever `exact` says: "abc" needs (3 + 1) * 2 = 8 bytes.
    // Narrow text is counted in the units it widens to, not in its bytes.
    if (isText(sourceType)) {
        size_t units = 0;
        if ((flags & kConvertNarrowSource) != 0) {
            units = platform::crt::mbstowcs(nullptr, static_cast<const char*>(source), 0);
            if (units == platform::crt::kConversionError) return kDbConversionNotSupported;
        } else {
            units = std::char_traits<char16_t>::length(static_cast<const char16_t*>(source));
        }
        *size = static_cast<uint32_t>((units + 1) * sizeof(char16_t));
        return kDbOk;
    }
    // The cheap answer for a value that is to become text: a fixed estimate, with no conversion
    // attempted.
    if (exact == 0) {
        *size = kConvertedSizeEstimate;
        return kDbOk;
    }
    // The exact size comes from really converting into a local buffer as large as the estimate and
    // measuring the result: 4 characters give 10 bytes. An error of that conversion becomes the
    // answer.
    char16_t scratch[kConvertedSizeEstimate / sizeof(char16_t)];
    DbError code =
        ConvertValue(source, sourceType, flags, scratch, textAsString(targetType), sizeof scratch);
    if (code != kDbOk) return code;
    *size =
        static_cast<uint32_t>((std::char_traits<char16_t>::length(scratch) + 1) * sizeof(char16_t));
    return kDbOk;
}

// The target is null after every failure past its own null check, and it receives the block only
// once the conversion has succeeded.
DbError ConvertValueAlloc(const void* source, DbValueType sourceType, uint8_t flags, void** target,
                          DbValueType targetType) {
    if (target == nullptr) return kDbMissingArgument;
    *target = nullptr;
    // UTF-16 text going to text is only duplicated, so it skips the sizing and the conversion. The
    // source is known to be non-null here, so a null duplicate is taken as memory running out.
    if (source != nullptr && isText(sourceType) && isText(targetType) &&
        (flags & kConvertNarrowSource) == 0) {
        *target = DupWideString(static_cast<const char16_t*>(source));
        return *target != nullptr ? kDbOk : kDbOutOfMemory;
    }
    // The estimate is enough for an allocation, so a number turned into text may get a block
    // larger than its text, and the value is converted once instead of twice.
    uint32_t size = 0;
    if (DbError code = ConvertedSize(source, sourceType, flags, targetType, &size, 0);
        code != kDbOk)
        return code;
    void* block = hostAlloc(size);
    if (block == nullptr) return kDbOutOfMemory;
    std::memset(block, 0, size);
    if (DbError code = ConvertValue(source, sourceType, flags, block, targetType, size);
        code != kDbOk) {
        // A failed conversion leaves the block as it was made, holding neither a reference nor a
        // block of its own, whatever the target type (FreeTypedValue would keep one of a type it
        // does not know).
        hostFree(block);
        return code;
    }
    *target = block;
    return kDbOk;
}

// Only the block itself is freed, since its type is not known here. A result cell that holds an
// object needs FreeTypedValue, which also releases the reference.
DbError FreeConvertedValue(void* block) {
    hostFree(block);
    return kDbOk;
}
