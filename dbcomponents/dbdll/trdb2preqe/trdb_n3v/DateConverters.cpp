// DateConverters.cpp - conversion into date records: the other date records copied, numbers
// taken whole as the day number or the seconds.
#include "DecimalInteger.h"
#include "ValueConverters.h"
#include "ValueTypes.h"
#include "olddb/ValueBytes.h"
#include "platform/NumericConversion.h"

namespace {

constexpr DbError kConverted = kDbOk;
constexpr DbError kNotConverted = kDbConversionNotSupported;

constexpr DateRecord kEmptyRecord{kNoDay, kNoTime, 0};

bool isDateRecord(DbValueType type) {
    return type == kDbTypeDate || type == kDbTypeTime || type == kDbTypeDateTime;
}

// The whole number of a numeric source as the low 32 bits of a record word: integers of 0-5, 17
// and 18 as they are, doubles cut toward zero, currency divided by 10000, a decimal's integer
// part. A double or decimal beyond i64 answers 600.
DbError wordOf(const void* source, DbValueType type, int32_t& word) {
    int64_t whole = 0;
    IntegerValue integer;
    switch (type) {
        case kDbTypeNumber:
            if (!TruncateDouble(LoadValue<double>(source), whole)) return kNotConverted;
            break;
        case kDbTypeCurrency:
            whole = LoadValue<int64_t>(source) / platform::kCurrencyUnit;
            break;
        case kDbTypeDecimal:
            if (DecimalIntegerPart(LoadValue<DecimalRecord>(source), whole) !=
                DecimalIntegerFit::Fits)
                return kNotConverted;
            break;
        default:
            if (!IsIntegerType(type) || !ReadIntegerSource(source, type, integer))
                return kNotConverted;
            whole = static_cast<int64_t>(integer.bits());
    }
    word = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
    return kConverted;
}

DbError dateTimeOf(const void* source, DbValueType type, DateRecord& record) {
    record = kEmptyRecord;
    if (isDateRecord(type)) {
        record = LoadValue<DateRecord>(source);
        return kConverted;
    }
    return wordOf(source, type, record.day);
}

}  // namespace

DbError ValueToDateTime(const void* source, DbValueType sourceType, void* target) {
    DateRecord record;
    if (DbError code = dateTimeOf(source, sourceType, record); code != kConverted) return code;
    StoreValue(target, record);
    return kConverted;
}

DbError ValueToDate(const void* source, DbValueType sourceType, void* target) {
    DateRecord record;
    if (DbError code = dateTimeOf(source, sourceType, record); code != kConverted) return code;
    record.seconds = kNoTime;
    record.nanoseconds = 0;
    StoreValue(target, record);
    return kConverted;
}

DbError ValueToTime(const void* source, DbValueType sourceType, void* target) {
    DateRecord record = kEmptyRecord;
    if (sourceType == kDbTypeDate) {
        record.seconds = 0;
    } else if (isDateRecord(sourceType)) {
        record = LoadValue<DateRecord>(source);
        record.day = kNoDay;
    } else if (DbError code = wordOf(source, sourceType, record.seconds); code != kConverted) {
        return code;
    }
    StoreValue(target, record);
    return kConverted;
}
