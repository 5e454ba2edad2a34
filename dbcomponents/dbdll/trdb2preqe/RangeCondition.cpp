// RangeCondition.cpp - one selection condition judged for the server and built into the ranges
// of a legacy SelectionItem, each value first converted to the type of the field it is compared
// with, so that the SQL builder reads every bound in the form the item's type says.
#include "RangeCondition.h"

#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "ConvertShared.h"
#include "LegacyQueryRecords.h"
#include "trdb_n3v/TextConversion.h"
#include "trdb_n3v/TypedValue.h"
#include "trdb_n3v/ValueConversion.h"

namespace {

// Numbers and currency reach the legacy driver in hundredths.
constexpr uint16_t kScaleToHundredths = 1;
constexpr double kHundredths = 100.0;
constexpr double kCurrencyUnit = 10000.0;

constexpr uint32_t kMaxRanges = std::numeric_limits<uint16_t>::max();

bool isPattern(uint32_t op) {
    return op >= kSelectLike && op <= kSelectNotStartsWith;
}

// Operators that compare the field with values.
bool comparesValues(uint32_t op) {
    return op >= kSelectEqual && op <= kSelectNotStartsWith;
}

// The types the SQL builder writes a literal for.
bool hasSqlLiteral(uint32_t type) {
    return type <= kDbTypeDate || type == kDbTypeString || type == kDbTypeMemo ||
           type == kDbTypeDateTime || type == kDbTypeInt64 || type == kDbTypeUInt64;
}

bool isText(uint32_t type) {
    return type == kDbTypeString || type == kDbTypeMemo;
}

// A scalar converted to `type`, in a block of ConvertValueAlloc that it frees again.
class ConvertedScalar {
  public:
    ConvertedScalar(const PropertyValue& scalar, uint32_t type) : type_(type) {
        code_ = scalar.kind == kValueScalar
                    ? ConvertValueAlloc(scalar.data, scalar.valueType, 0, &block_, type)
                    : kDbConversionNotSupported;
    }
    ~ConvertedScalar() {
        if (block_ == nullptr) return;
        if (isText(type_))
            FreeConvertedValue(block_);
        else
            FreeTypedValue(block_, type_);
    }
    ConvertedScalar(const ConvertedScalar&) = delete;
    ConvertedScalar& operator=(const ConvertedScalar&) = delete;

    DbError code() const { return code_; }
    // The converted value as a scalar of the field's type.
    PropertyValue value() const {
        PropertyValue value;
        value.kind = kValueScalar;
        value.valueType = type_;
        value.data = block_;
        return value;
    }

  private:
    uint32_t type_;
    void* block_ = nullptr;
    DbError code_;
};

// Whether a scalar converts to the field's type: 0 with *ok cleared when it does not, 10 when
// memory runs out.
LegacyStatus judgeScalar(const PropertyValue* scalar, uint32_t fieldType, uint16_t* ok) {
    if (scalar == nullptr || scalar->kind != kValueScalar) return kLegacyOk;  // malformed: 11 later
    const ConvertedScalar converted(*scalar, fieldType);
    if (converted.code() == kDbOutOfMemory) return kConvertOutOfMemory;
    if (converted.code() != kDbOk) *ok = 0;
    return kLegacyOk;
}

// A range without either bound would become the null range, "IS NULL": not for the server.
LegacyStatus judgeRange(const PropertyValue& operand, uint32_t fieldType, uint16_t* ok) {
    const auto* range = static_cast<const RangeValue*>(operand.data);
    if (range == nullptr) return kLegacyOk;  // malformed: 11 later
    if (!range->hasLowerBound() && !range->hasUpperBound()) {
        ReportConvertFault("rangeValue->hasLowerBound() || rangeValue->hasUpperBound()");
        *ok = 0;
        return kLegacyOk;
    }
    LegacyStatus status = kLegacyOk;
    if (range->hasLowerBound()) status = judgeScalar(range->lower, fieldType, ok);
    if (status == kLegacyOk && *ok != 0 && range->hasUpperBound())
        status = judgeScalar(range->upper, fieldType, ok);
    return status;
}

LegacyStatus judgeOperandValue(const PropertyValue* value, uint32_t fieldType, uint16_t* ok) {
    if (value == nullptr) return kLegacyOk;
    if (value->kind == kValueRange) return judgeRange(*value, fieldType, ok);
    return judgeScalar(value, fieldType, ok);
}

LegacyStatus judgeOperand(const PropertyValue* operand, uint32_t fieldType, uint16_t* ok) {
    if (operand == nullptr || operand->kind != kValueArray)
        return judgeOperandValue(operand, fieldType, ok);
    const auto* list = static_cast<const PropertyValueArray*>(operand->data);
    if (list == nullptr || list->values == nullptr) return kLegacyOk;
    // An item holds at most this many ranges; a longer list cut short would select fewer rows.
    if (list->count > kMaxRanges) {
        *ok = 0;
        return kLegacyOk;
    }
    for (uint32_t i = 0; i < list->count && *ok != 0; ++i) {
        const LegacyStatus status = judgeOperandValue(list->values[i], fieldType, ok);
        if (status != kLegacyOk) return status;
    }
    return kLegacyOk;
}

// ToLegacyValue with the reason when there is no legacy form: 11 for a value that has none, 10
// when memory runs out.
LegacyStatus legacyFormOf(const PropertyValue* value, uint16_t scale, uint32_t codePage,
                          void*& legacy) {
    legacy = nullptr;
    if (value == nullptr) {
        ReportConvertFault("FALSE");
        return kConvertBadInput;
    }
    const uint32_t type = value->valueType;
    if (isText(type)) {
        try {
            const std::optional<std::string> narrow =
                NarrowText(value->getText().c_str(), codePage);
            if (!narrow) return kConvertBadInput;
            legacy = DupString(narrow->c_str());
        } catch (const std::bad_alloc&) {
            return kConvertOutOfMemory;
        }
        return legacy != nullptr ? kLegacyOk : kConvertOutOfMemory;
    }
    if (value->kind != kValueScalar || value->data == nullptr) return kConvertBadInput;
    if (type != kDbTypeNumber && type != kDbTypeCurrency) {
        if (!IsCopyableValueType(type)) return kConvertBadInput;
        legacy = CopyTypedValue(value->data, type);
        return legacy != nullptr ? kLegacyOk : kConvertOutOfMemory;
    }
    double number = 0;
    if (type == kDbTypeNumber) {
        std::memcpy(&number, value->data, sizeof number);
    } else {
        int64_t currency = 0;
        std::memcpy(&currency, value->data, sizeof currency);
        number = static_cast<double>(currency) / kCurrencyUnit;
    }
    if (scale != 0) number *= kHundredths;
    auto* block = static_cast<double*>(hostAlloc(sizeof(double)));
    if (block == nullptr) return kConvertOutOfMemory;
    *block = number;
    legacy = block;
    return kLegacyOk;
}

// Builds the ranges of one condition's item, which owns what it holds at every step, so that a
// failure releases the item and everything in it.
class RangeBuilder {
  public:
    RangeBuilder(SelectionItem& item, const FieldInfo& field, uint32_t codePage)
        : item_(item), fieldType_(field.valueType), codePage_(codePage) {}

    LegacyStatus build(uint32_t op, const PropertyValue* operand) {
        switch (op) {
            case kSelectEqual:
            case kSelectNotEqual:
                item_.include = op == kSelectEqual ? 1 : 0;
                return addValues(operand, true);
            case kSelectLess:
            case kSelectGreaterOrEqual:
            case kSelectGreater:
            case kSelectLessOrEqual:
                return addOneSided(op, operand);
            case kSelectLike:
            case kSelectNotLike:
            case kSelectStartsWith:
            case kSelectNotStartsWith:
                item_.include = op == kSelectLike || op == kSelectStartsWith ? 1 : 0;
                marker_ = op <= kSelectNotLike ? kLikeMarker : kStartsWithMarker;
                return addValues(operand, false);
            case kSelectIsNull:
            case kSelectIsNotNull:
                item_.include = op == kSelectIsNull ? 1 : 0;
                if (!allocRanges(1)) return kConvertOutOfMemory;
                append({nullptr, 1, nullptr, 1});
                return kLegacyOk;
            default:
                ReportConvertFault("FALSE");
                return kConvertBadInput;
        }
    }

  private:
    // A scalar, a range (equalities only) or a list of them: one range a value. A pattern is
    // built for every value when `equality` is clear.
    LegacyStatus addValues(const PropertyValue* operand, bool equality) {
        if (operand == nullptr) {
            ReportConvertFault("FALSE");
            return kConvertBadInput;
        }
        if (operand->kind != kValueArray) {
            if (!allocRanges(1)) return kConvertOutOfMemory;
            return addValue(operand, equality);
        }
        const auto* list = static_cast<const PropertyValueArray*>(operand->data);
        if (list == nullptr) {
            ReportConvertFault("multipleValues != NULL");
            return kConvertBadInput;
        }
        if (list->count > 0 && list->values == nullptr) return kConvertBadInput;
        if (!allocRanges(list->count)) return kConvertOutOfMemory;
        for (uint32_t i = 0; i < list->count; ++i) {
            const PropertyValue* element = list->values[i];
            if (element == nullptr) return kConvertBadInput;
            const LegacyStatus status = addValue(element, equality);
            if (status != kLegacyOk) return status;
        }
        return kLegacyOk;
    }

    LegacyStatus addValue(const PropertyValue* value, bool equality) {
        if (value->kind == kValueScalar) return equality ? addEquality(*value) : addPattern(*value);
        if (equality && value->kind == kValueRange) return addRange(*value);
        return kConvertBadInput;
    }

    LegacyStatus addEquality(const PropertyValue& scalar) {
        void* legacy = nullptr;
        const LegacyStatus status = legacyValue(&scalar, legacy);
        if (status == kLegacyOk) append({legacy, 1, legacy, 1});
        return status;
    }

    LegacyStatus addRange(const PropertyValue& operand) {
        const auto* range = static_cast<const RangeValue*>(operand.data);
        if (range == nullptr) {
            ReportConvertFault("rangeValue != NULL");
            return kConvertBadInput;
        }
        void* lower = nullptr;
        void* upper = nullptr;
        LegacyStatus status = range->hasLowerBound() ? legacyValue(range->lower, lower) : kLegacyOk;
        if (status == kLegacyOk && range->hasUpperBound()) status = legacyValue(range->upper, upper);
        if (status != kLegacyOk) {
            hostFree(lower);
            return status;
        }
        append({lower, static_cast<int16_t>(range->lowerFlag), upper,
                static_cast<int16_t>(range->upperFlag)});
        return kLegacyOk;
    }

    LegacyStatus addOneSided(uint32_t op, const PropertyValue* operand) {
        if (operand == nullptr || operand->kind != kValueScalar) {
            ReportConvertFault("FALSE");
            return kConvertBadInput;
        }
        if (!allocRanges(1)) return kConvertOutOfMemory;
        void* value = nullptr;
        const LegacyStatus status = legacyValue(operand, value);
        if (status != kLegacyOk) return status;
        switch (op) {
            case kSelectLess: append({nullptr, 0, value, 0}); break;
            case kSelectGreaterOrEqual: append({value, 1, nullptr, 0}); break;
            case kSelectGreater: append({value, 0, nullptr, 0}); break;
            default: append({nullptr, 0, value, 1}); break;
        }
        return kLegacyOk;
    }

    // The marker and the value's text, one text for both bounds.
    LegacyStatus addPattern(const PropertyValue& scalar) {
        void* text = nullptr;
        const LegacyStatus status = legacyValue(&scalar, text);
        // A value without legacy text makes no pattern: 10, as when the pattern cannot be had.
        if (status != kLegacyOk) return status == kConvertBadInput ? kConvertOutOfMemory : status;
        char* pattern = joinedText(marker_, static_cast<const char*>(text));
        hostFree(text);
        if (pattern == nullptr) return kConvertOutOfMemory;
        append({pattern, 1, pattern, 1});
        return kLegacyOk;
    }

    static char* joinedText(std::string_view marker, const char* text) {
        const size_t textBytes = std::strlen(text);
        auto* joined = static_cast<char*>(hostAlloc(marker.size() + textBytes + 1));
        if (joined == nullptr) return nullptr;
        std::memcpy(joined, marker.data(), marker.size());
        std::memcpy(joined + marker.size(), text, textBytes + 1);
        return joined;
    }

    // The legacy form of `scalar` in the field's type: 11 when there is none.
    LegacyStatus legacyValue(const PropertyValue* scalar, void*& legacy) {
        legacy = nullptr;
        const ConvertedScalar converted(*scalar, fieldType_);
        if (converted.code() == kDbOutOfMemory) return kConvertOutOfMemory;
        if (converted.code() != kDbOk) return kConvertBadInput;
        const PropertyValue value = converted.value();
        return legacyFormOf(&value, kScaleToHundredths, codePage_, legacy);
    }

    bool allocRanges(uint32_t count) {
        if (count == 0) return true;
        auto* ranges = static_cast<SelectionRange*>(hostAlloc(count * sizeof(SelectionRange)));
        if (ranges == nullptr) return false;
        for (uint32_t i = 0; i < count; ++i) new (ranges + i) SelectionRange{};
        item_.ranges = ranges;
        return true;
    }

    // The next range of the array made for the operand; the item owns its values from here on.
    void append(const SelectionRange& range) {
        const uint16_t filled = item_.rangeCount;
        SelectionRange* ranges = item_.ranges;
        ranges[filled] = range;
        item_.rangeCount = static_cast<uint16_t>(filled + 1);
    }

    SelectionItem& item_;
    uint32_t fieldType_;
    uint32_t codePage_;
    std::string_view marker_;
};

}  // namespace

LegacyStatus CanPushDownCondition(const SelectionCondition* condition, uint16_t indexSupport,
                                  uint16_t* ok) {
    *ok = 1;
    if (condition == nullptr) return kConvertMissingRecord;
    const uint32_t op = condition->op;
    const PropertyValue* operand = condition->operand;
    if ((indexSupport == 0 && isPattern(op)) ||
        (operand != nullptr && (operand->kind == kValueField || operand->kind == kValueParameter))) {
        *ok = 0;
        return kLegacyOk;
    }
    // Null tests write no value; a condition without a field is refused by its conversion.
    if (!comparesValues(op) || condition->field == nullptr) return kLegacyOk;
    const uint32_t fieldType = condition->field->valueType;
    if (!hasSqlLiteral(fieldType) || (isPattern(op) && !isText(fieldType))) {
        *ok = 0;
        return kLegacyOk;
    }
    return judgeOperand(operand, fieldType, ok);
}

LegacyStatus ConvertRangeCondition(const SelectionCondition* condition, uint16_t indexSupport,
                                   uint32_t codePage, SelectionItem** record) {
    *record = nullptr;
    if (condition == nullptr || condition->field == nullptr) {
        ReportConvertFault("FALSE");
        return kConvertBadInput;
    }
    uint16_t ok = 1;
    LegacyStatus status = CanPushDownCondition(condition, indexSupport, &ok);
    if (status != kLegacyOk || ok == 0) return status;

    const FieldInfo& field = *condition->field;
    SelectionItem* item = NewRecordWithDefaults<SelectionItem>();
    if (item == nullptr) return kConvertOutOfMemory;
    NarrowCopier narrow(codePage);
    item->fieldName = narrow.copy(field.name);
    item->tableAlias = narrow.aliasOf(field);
    item->valueType = static_cast<uint16_t>(field.valueType);
    item->length = static_cast<uint16_t>(CharsForBytes(field.byteSize, field.valueType));
    item->include = 1;
    status = RangeBuilder(*item, field, codePage).build(condition->op, condition->operand);
    if (status == kLegacyOk && narrow.failed()) status = kConvertOutOfMemory;
    if (status != kLegacyOk) {
        DestroySelectionItem(item);
        return status;
    }
    *record = item;
    return kLegacyOk;
}

LegacyStatus NarrowTimeOperands(SelectionItem* record) {
    if (record == nullptr) return kConvertMissingRecord;
    if (record->valueType != kDbTypeTime) return kLegacyOk;
    SelectionRange* ranges = record->ranges;
    if (record->rangeCount == 0 || ranges == nullptr) return kConvertMissingRecord;
    SelectionRange range = ranges[0];
    // The seconds of the day: the second word of the date record.
    auto secondsOf = [](const void* value) -> void* {
        if (value == nullptr) return nullptr;
        auto* seconds = static_cast<int32_t*>(hostAlloc(sizeof(int32_t)));
        if (seconds != nullptr) *seconds = static_cast<const DateRecord*>(value)->seconds;
        return seconds;
    };
    void* lower = secondsOf(range.lower);
    void* upper = range.upper == range.lower ? lower : secondsOf(range.upper);
    if ((range.lower != nullptr && lower == nullptr) || (range.upper != nullptr && upper == nullptr)) {
        hostFree(lower);
        if (upper != lower) hostFree(upper);
        return kConvertOutOfMemory;
    }
    hostFree(range.lower);
    if (range.upper != range.lower) hostFree(range.upper);
    range.lower = lower;
    range.upper = upper;
    ranges[0] = range;
    return kLegacyOk;
}

void* ToLegacyValue(const PropertyValue* value, uint16_t scale, uint32_t codePage) {
    void* legacy = nullptr;
    legacyFormOf(value, scale, codePage, legacy);
    return legacy;
}
