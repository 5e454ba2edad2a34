// SelectionText.cpp - ranges become comparisons on the field, equal bounds an equality or a LIKE
// pattern, the null range a null test. The caller's ranges are only read: an inclusive date-time
// upper bound is widened on a copy, so that a bound shared by both ends of an equality stays
// put.
#include "SelectionText.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "LegacyText.h"
#include "SqlLiterals.h"
#include "TableAliases.h"
#include "halden/client.h"
#include "olddb/ValueBytes.h"

namespace {

constexpr uint32_t kLastSecondOfDay = 86399;
constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kSecondsPerMinute = 60;
// The last day whose next day a date-time still holds: at 23:59:59 of it no bound grows.
constexpr uint32_t kLastWidenableDay = 5373483;

struct DateTimeValue {
    uint32_t day = 0;
    uint32_t seconds = 0;
};

// One bound as it is written: its value (a copy for date-times), and whether it includes it.
struct Bound {
    const void* value = nullptr;
    bool inclusive = false;
    DateTimeValue dateTime;
};

DateTimeValue readDateTime(const void* value) {
    const auto* words = static_cast<const unsigned char*>(value);
    return DateTimeValue{LoadValue<uint32_t>(words), LoadValue<uint32_t>(words + 4)};
}

// The next second: true when the value could grow.
bool widenToNextSecond(DateTimeValue& value) {
    if (value.seconds != kLastSecondOfDay) {
        ++value.seconds;
        return true;
    }
    if (value.day >= kLastWidenableDay) return false;
    ++value.day;
    value.seconds = 0;
    return true;
}

// A small date-time bound with seconds, at the whole minute below it or above it.
void toWholeMinute(DateTimeValue& value, bool up) {
    const uint32_t remainder = value.seconds % kSecondsPerMinute;
    if (remainder == 0) return;
    value.seconds -= remainder;
    if (!up) return;
    value.seconds += kSecondsPerMinute;
    if (value.seconds < kSecondsPerDay) return;
    if (value.day >= kLastWidenableDay) {
        value.seconds -= kSecondsPerMinute;
        return;
    }
    ++value.day;
    value.seconds -= kSecondsPerDay;
}

// A date-time range as it is written. An inclusive upper bound becomes an exclusive bound one
// second later. For a small date-time column a bound with seconds goes to the whole minute that
// admits more rows: up for the upper bound of an including range once it is exclusive and for
// the lower bound of an excluding one, down for every other.
void prepareDateTimeBounds(Bound& lower, Bound& upper, bool include, int16_t datatype) {
    if (lower.value != nullptr) {
        lower.dateTime = readDateTime(lower.value);
        lower.value = &lower.dateTime;
    }
    if (upper.value != nullptr) {
        upper.dateTime = readDateTime(upper.value);
        upper.value = &upper.dateTime;
        if (upper.inclusive && widenToNextSecond(upper.dateTime)) upper.inclusive = false;
    }
    // Small date-times hold whole minutes, and their literals have no seconds.
    if (datatype != HAL_DT_SMALLDATETIME) return;
    if (lower.value != nullptr) toWholeMinute(lower.dateTime, !include);
    if (upper.value != nullptr) toWholeMinute(upper.dateTime, include && !upper.inclusive);
}

// The server datatype of the item's field: that of the field of this name in the FieldList of
// the item's table (compared as aliases, without regard to case); 0 when there is none.
int16_t datatypeOf(const SelectionItem& item, const QueryParts& query, char aliasCharacter) {
    if (item.tableAlias == nullptr || item.fieldName == nullptr || query.fieldLists == nullptr)
        return 0;
    for (uint16_t t = 0; t < query.tableCount; ++t) {
        const FieldList* list = query.fieldLists[t];
        if (list == nullptr || list->fields == nullptr) continue;
        const std::string alias = AliasOf(list->tablePart, aliasCharacter);
        if (SafeStrCmpI(alias.c_str(), item.tableAlias) != 0) continue;
        for (uint16_t f = 0; f < list->fieldCount; ++f) {
            const FieldDescription& field = list->fields[f];
            if (field.name != nullptr && std::strcmp(field.name, item.fieldName) == 0)
                return static_cast<int16_t>(field.serverDatatype);
        }
        return 0;
    }
    return 0;
}

void writeComparison(ClauseOutput& out, const std::string& operand, const char* comparison,
                     const std::string& literal) {
    out.append(operand);
    out.append(comparison);
    out.append(literal);
}

// One range that has at least one bound.
LegacyStatus writeRange(const SelectionItem& item, const SelectionRange& range, int16_t datatype,
                        const std::string& operand, const QueryParts& query, ClauseOutput& out) {
    const bool include = item.include != 0;
    Bound lower{range.lower, range.lowerInclusive != 0, {}};
    Bound upper{range.upper, range.upperInclusive != 0, {}};
    if (item.valueType == kLegacyDateTime) prepareDateTimeBounds(lower, upper, include, datatype);

    std::string lowerLiteral;
    std::string upperLiteral;
    if (lower.value != nullptr) {
        const LegacyStatus status = LiteralText(item.valueType, datatype, lower.value, lowerLiteral);
        if (status != kLegacyOk) return status;
    }
    if (upper.value != nullptr) {
        const LegacyStatus status = LiteralText(item.valueType, datatype, upper.value, upperLiteral);
        if (status != kLegacyOk) return status;
    }

    const bool both = lower.value != nullptr && upper.value != nullptr;
    if (both && lower.inclusive && upper.inclusive && !lowerLiteral.empty() &&
        lowerLiteral == upperLiteral) {
        std::string pattern;
        if (LikePatternText(lowerLiteral, pattern) != 0) {
            writeComparison(out, operand, include ? " LIKE " : " NOT LIKE ", pattern);
        } else {
            writeComparison(out, operand, include ? " = " : " <> ", lowerLiteral);
        }
        return kLegacyOk;
    }

    const bool parenthesised = both && (item.rangeCount > 1 || !include);
    if (parenthesised) out.append("(");
    if (lower.value != nullptr) {
        const char* comparison = include ? (lower.inclusive ? " >= " : " > ")
                                         : (lower.inclusive ? " < " : " <= ");
        writeComparison(out, operand, comparison, lowerLiteral);
    }
    if (both) out.append(include ? AndConnector(query) : OrConnector(query));
    if (upper.value != nullptr) {
        const char* comparison = include ? (upper.inclusive ? " <= " : " < ")
                                         : (upper.inclusive ? " > " : " >= ");
        writeComparison(out, operand, comparison, upperLiteral);
    }
    if (parenthesised) out.append(")");
    return kLegacyOk;
}

// Appends the conditions joined by `connector`.
void appendJoined(ClauseOutput& out, const std::vector<ClauseOutput>& conditions,
                  const char* connector) {
    for (size_t i = 0; i < conditions.size(); ++i) {
        if (i > 0) out.append(connector);
        out.append(conditions[i]);
    }
}

LegacyStatus writeNode(const SelectionTreeNode* node, const QueryParts& query, ClauseOutput& out) {
    if (node == nullptr) return kLegacyBadArgument;
    if (node->kind == kSelectionLeaf) {
        if (node->countOrItem >= query.itemCount || query.items == nullptr)
            return kLegacyBadArgument;
        SelectionItem* item = query.items[node->countOrItem];
        if (item == nullptr) return kLegacyBadArgument;
        return BuildFieldRanges(*item, query, out);
    }
    if (node->kind != kSelectionAnd && node->kind != kSelectionOr) return kLegacyBadArgument;
    if (node->countOrItem > 0 && node->children == nullptr) return kLegacyBadArgument;

    std::vector<ClauseOutput> conditions;
    bool childWithoutCondition = false;
    for (uint16_t i = 0; i < node->countOrItem; ++i) {
        ClauseOutput condition = out.scratch();
        const LegacyStatus status = writeNode(node->children[i], query, condition);
        if (status != kLegacyOk) return status;
        if (condition.empty()) {
            childWithoutCondition = true;
        } else {
            conditions.push_back(std::move(condition));
        }
    }
    if (node->kind == kSelectionAnd) {
        appendJoined(out, conditions, AndConnector(query));
        return kLegacyOk;
    }
    // An OR holds for every row once one of its children does.
    if (childWithoutCondition || conditions.empty()) return kLegacyOk;
    out.append("(");
    appendJoined(out, conditions, OrConnector(query));
    out.append(")");
    return kLegacyOk;
}

LegacyStatus writeItemsJoined(const QueryParts& query, ClauseOutput& out) {
    if (query.itemCount > 0 && query.items == nullptr) return kLegacyBadArgument;
    std::vector<ClauseOutput> conditions;
    for (uint16_t i = 0; i < query.itemCount; ++i) {
        SelectionItem* item = query.items[i];
        if (item == nullptr) return kLegacyBadArgument;
        ClauseOutput condition = out.scratch();
        const LegacyStatus status = BuildFieldRanges(*item, query, condition);
        if (status != kLegacyOk) return status;
        if (!condition.empty()) conditions.push_back(std::move(condition));
    }
    appendJoined(out, conditions, AndConnector(query));
    return kLegacyOk;
}

}  // namespace

LegacyStatus WriteSelection(const QueryParts& query, ClauseOutput& out) {
    const ExecuteOptions* options = query.options;
    if (options != nullptr && options->size >= kExecuteOptionsWithTree &&
        options->selectionTree != nullptr)
        return writeNode(options->selectionTree, query, out);
    return writeItemsJoined(query, out);
}

LegacyStatus BuildFieldRanges(SelectionItem& item, const QueryParts& query, ClauseOutput& out) {
    if (item.rangeCount == 0) return kLegacyOk;
    if (item.ranges == nullptr) return kLegacyBadArgument;
    const char aliasCharacter = AliasCharacter();
    std::string operand;
    if (item.tableAlias == nullptr) {
        const char* expression = query.expressionText(item.fieldName);
        operand = expression != nullptr ? expression : "";
    } else {
        operand = MakeAliasInPlace(item.tableAlias, aliasCharacter);
        operand += '.';
        operand += item.fieldName != nullptr ? item.fieldName : "";
    }
    const int16_t datatype = datatypeOf(item, query, aliasCharacter);
    const bool include = item.include != 0;

    const bool parenthesised = item.rangeCount > 1;
    if (parenthesised) out.append("(");
    for (uint16_t i = 0; i < item.rangeCount; ++i) {
        if (i > 0) out.append(include ? OrConnector(query) : AndConnector(query));
        const SelectionRange& range = item.ranges[i];
        if (range.lower == nullptr && range.upper == nullptr) {
            out.append(operand);
            out.append(include ? " IS NULL" : " IS NOT NULL");
            continue;
        }
        const LegacyStatus status = writeRange(item, range, datatype, operand, query, out);
        if (status != kLegacyOk) return status;
    }
    if (parenthesised) out.append(")");
    return kLegacyOk;
}
