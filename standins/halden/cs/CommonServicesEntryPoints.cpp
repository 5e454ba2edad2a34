// CommonServicesEntryPoints.cpp - the exported cs_ functions: contexts, conversion between
// datatypes, and taking a date-time apart.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "common/ClientCharacterSet.h"
#include "common/ContextRecord.h"
#include "common/EntryGuard.h"
#include "cs/ContextFaults.h"
#include "cs/ContextSlots.h"
#include "cs/ConversionCounts.h"
#include "halden/client.h"
#include "platform/Abi.h"
#include "values/CivilCalendar.h"
#include "values/ValueCodec.h"

namespace {

using namespace halden;

// Exports the context, conversion and date-splitting functions, with the work of each run under
// guarded so that an exception becomes a failure answer. A conversion passes through an
// intermediate Value: sourceLength measures the input, decodeStored reads it, targetFor settles
// the destination's form and encodeValue makes the bytes. Numbers that are exact as a double skip
// that path. Converting and cracking both need a live context, so cs_ctx_alloc has to come first.
constexpr int32_t kDefaultNumericPrecision = 18;
constexpr int32_t kDefaultNumericScale = 0;
// The longest value a conversion reads: more than any value of this server takes.
constexpr size_t kMaxConvertedLength = 64u << 20;

// The length of a conversion source: the format's maximum length for variable forms, or up to
// the terminator for NUL-terminated text.
size_t sourceLength(const HalDataFormat& format, const void* source) {
    // A fixed-length datatype decides its own size; the format's maxLength and terminator setting
    // are ignored for it.
    size_t fixed = fixedLengthOf(format.datatype);
    if (fixed != 0) return fixed;
    if (format.maxLength == HAL_NUL_TERMINATED || format.format == HAL_FMT_NUL_TERMINATED) {
        // A positive maxLength bounds the scan: with 10, the text "abc" and its terminator give 3.
        // Without one the scan may go one byte past kMaxConvertedLength, so an overlong text
        // yields 67108865 and convert can tell it from one that just fits.
        size_t limit =
            format.maxLength > 0 ? static_cast<size_t>(format.maxLength) : kMaxConvertedLength + 1;
        limit = std::min(limit, kMaxConvertedLength + 1);
        const char* text = static_cast<const char*>(source);
        size_t length = 0;
        while (length < limit && text[length] != '\0') ++length;
        return length;
    }
    // Here maxLength is the actual byte count of the value; zero or a negative number means an
    // empty source.
    return format.maxLength > 0 ? static_cast<size_t>(format.maxLength) : 0;
}

ValueTarget targetFor(const HalDataFormat& destination, const Value& value) {
    ValueTarget target;
    target.datatype = destination.datatype;
    size_t fixed = fixedLengthOf(destination.datatype);
    target.maxLength = fixed != 0 ? static_cast<int32_t>(fixed) : destination.maxLength;
    target.nulTerminated = destination.format == HAL_FMT_NUL_TERMINATED;
    // One field asking for the source's value is enough to take both from it. A decimal of
    // precision 10 and scale 2 gives 10 and 2, while a source that is not a decimal gets 18 and 0.
    if (destination.precision == HAL_PRECISION_FROM_SOURCE ||
        destination.scale == HAL_PRECISION_FROM_SOURCE) {
        bool fromNumeric = value.kind == Value::Kind::Decimal && value.decimalPrecision > 0;
        target.precision = fromNumeric ? value.decimalPrecision : kDefaultNumericPrecision;
        target.scale = fromNumeric ? value.decimal.scale() : kDefaultNumericScale;
    } else if (destination.precision == HAL_PRECISION_DEFAULT ||
               destination.scale == HAL_PRECISION_DEFAULT) {
        target.precision = kDefaultNumericPrecision;
        target.scale = kDefaultNumericScale;
    } else {
        target.precision = destination.precision;
        target.scale = destination.scale;
    }
    return target;
}

// Overwrites the length so that a caller cannot mistake one left from an earlier call for a
// result. A null pointer is fine, as the length is optional.
int32_t failConversion(int32_t* resultLength) {
    if (resultLength != nullptr) *resultLength = HAL_UNUSED;
    return HAL_FAIL;
}

// The caller's pointer is nulled first, so each failure below leaves it null. It must not be null
// itself, which cs_ctx_alloc checks.
int32_t allocateContext(int32_t version, HalContext** context) {
    *context = nullptr;
    // The version is tested first, so an unsupported one fails without asking for an injected
    // allocation fault.
    if (!isSupportedVersion(version) || takeContextAllocationFault()) return HAL_FAIL;
    HalContext* made = takeContextSlot(version);
    if (made == nullptr) return HAL_FAIL;
    *context = made;
    return HAL_SUCCEED;
}

int32_t convert(HalContext* context, const HalDataFormat* sourceFormat, const void* source,
                const HalDataFormat* destinationFormat, void* destination, int32_t* resultLength) {
    if (!isContextSlot(context) || sourceFormat == nullptr || source == nullptr ||
        destinationFormat == nullptr || destination == nullptr)
        return failConversion(resultLength);
    // Counted before the conversion is tried, so one that fails later is included, but a call with
    // a bad context or null argument is not.
    countConversionTo(destinationFormat->datatype);
    // A source longer than any value here is refused before a byte of it is read.
    size_t length = sourceLength(*sourceFormat, source);
    if (length > kMaxConvertedLength) return failConversion(resultLength);
    // Money and numbers of a few decimals to a float, as every such column of a record is read.
    if (double number = 0.0; destinationFormat->datatype == HAL_DT_FLOAT &&
                             destinationFormat->format != HAL_FMT_NUL_TERMINATED &&
                             exactAsDouble(sourceFormat->datatype, source, length, number)) {
        // Writes 8 bytes whatever the destination's maxLength says, as for other fixed-length
        // types. Copying bytes avoids any need for an aligned destination.
        std::memcpy(destination, &number, sizeof number);
        if (resultLength != nullptr) *resultLength = static_cast<int32_t>(sizeof number);
        return HAL_SUCCEED;
    }
    // Texts of char types are in the client's character set on both sides.
    bool characters = isCharacterDatatype(sourceFormat->datatype) ||
                      isCharacterDatatype(destinationFormat->datatype);
    // The environment setting is consulted only when a char type takes part.
    int32_t characterSet = characters ? clientCharacterSet() : kUtf8CharacterSet;
    Value value;
    if (!decodeStored(sourceFormat->datatype, source, length, value, characterSet))
        return failConversion(resultLength);
    ValueTarget target = targetFor(*destinationFormat, value);
    target.codePage = characterSet;
    if (fixedLengthOf(target.datatype) == 0 && target.maxLength <= 0)
        return failConversion(resultLength);
    std::string bytes;
    // Encoding goes to a local buffer, so a failed conversion leaves the destination untouched.
    if (encodeValue(value, target, bytes) == EncodeOutcome::Failed)
        return failConversion(resultLength);
    std::memcpy(destination, bytes.data(), bytes.size());
    if (target.nulTerminated) {
        // The terminator follows the encoded bytes and is not counted in the result length: 3
        // bytes of char text put a zero at offset 3 and report 3. The destination needs room for
        // it as well.
        size_t terminator = isUnicodeDatatype(target.datatype) ? 2 : 1;
        std::memset(static_cast<char*>(destination) + bytes.size(), 0, terminator);
    }
    if (resultLength != nullptr) *resultLength = static_cast<int32_t>(bytes.size());
    return HAL_SUCCEED;
}

int32_t crack(HalContext* context, int32_t datatype, const void* value, HalDateRecord* date) {
    if (!isContextSlot(context) || value == nullptr || date == nullptr) return HAL_FAIL;
    StoredDateTime decoded;
    // The record is written only after decoding succeeds, so a failure leaves the caller's old
    // contents.
    if (!decodeDateTime(datatype, value, decoded)) return HAL_FAIL;
    CivilDate civil = civilFromDays(decoded.days);
    uint32_t ms = decoded.milliseconds;
    *date = HalDateRecord{};
    date->year = civil.year;
    // Months count from 0 here, so January is 0, while dayOfMonth and dayOfYear count from 1.
    date->month = civil.month - 1;
    date->dayOfMonth = civil.day;
    // The day count from the year's first day: the date's own count is already known.
    date->dayOfYear = static_cast<int32_t>(decoded.days - daysFromCivil({civil.year, 1, 1}) + 1);
    date->dayOfWeek = dayOfWeek(decoded.days);
    // Splits the milliseconds since midnight: 45296789 gives hour 12, minute 754 % 60 = 34, second
    // 45296 % 60 = 56 and millisecond 789.
    date->hour = static_cast<int32_t>(ms / 3600000u);
    date->minute = static_cast<int32_t>(ms / 60000u % 60u);
    date->second = static_cast<int32_t>(ms / 1000u % 60u);
    date->millisecond = static_cast<int32_t>(ms % 1000u);
    return HAL_SUCCEED;
}

}  // namespace

extern "C" {

DB_EXPORT int32_t cs_ctx_alloc(int32_t version, HalContext** context) {
    if (context == nullptr) return HAL_FAIL;
    return guarded(HAL_FAIL, [&] { return allocateContext(version, context); });
}

DB_EXPORT int32_t cs_ctx_drop(HalContext* context) {
    return guarded(HAL_FAIL, [&] { return releaseContextSlot(context) ? HAL_SUCCEED : HAL_FAIL; });
}

// An exception during the check is answered as 0, so the client library treats the pointer as not
// live.
DB_EXPORT int32_t cs_ctx_live(const HalContext* context) {
    return guarded(0, [&] { return isContextSlot(context) ? 1 : 0; });
}

// The reporter sets the result length to HAL_UNUSED after an exception too, matching the failures
// convert answers itself.
DB_EXPORT int32_t cs_convert(HalContext* context, const HalDataFormat* sourceFormat,
                             const void* source, const HalDataFormat* destinationFormat,
                             void* destination, int32_t* resultLength) {
    return guarded(
        HAL_FAIL,
        [&] {
            return convert(context, sourceFormat, source, destinationFormat, destination,
                           resultLength);
        },
        [&](EntryFault) { failConversion(resultLength); });
}

DB_EXPORT int32_t cs_dt_crack(HalContext* context, int32_t datatype, const void* value,
                              HalDateRecord* date) {
    return guarded(HAL_FAIL, [&] { return crack(context, datatype, value, date); });
}

}  // extern "C"
