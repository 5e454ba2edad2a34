// ProcValueSql.cpp - parameter values written into SQL: the statement's null rules, then the
// value's text by its type, checked for what the type's literal may hold before it is written.
#include "ProcValueSql.h"

#include <cstring>

#include "LegacyText.h"
#include "ParamValueText.h"
#include "ParamValues.h"
#include "olddb/ParamSqlTypes.h"

namespace {

constexpr const char* kNull = "NULL";
constexpr const char* kQuotedNull = "'NULL'";

// The types whose values are written between single quotes.
bool isQuoted(int16_t sqlType) {
    switch (sqlType) {
        case kSqlLongVarChar:
        case kSqlChar:
        case kSqlVarChar:
        case kSqlDate:
        case kSqlTime:
        case kSqlTimestamp:
            return true;
        default:
            return false;
    }
}

bool isBinary(int16_t sqlType) {
    return sqlType == kSqlLongVarBinary || sqlType == kSqlVarBinary || sqlType == kSqlBinary;
}

bool isDecimal(int16_t sqlType) {
    return sqlType == kSqlNumeric || sqlType == kSqlDecimal;
}

bool hasForm(int16_t sqlType) {
    return FixedValueSize(sqlType) != 0 || IsTextSqlType(sqlType);
}

// A present value whose bytes, up to the terminator and within the length, read `word` in any
// case.
bool readsAs(const ProcValue& value, const char* word) {
    if (value.value == nullptr) return false;
    const char* bytes = static_cast<const char*>(value.value);
    const size_t length = strnlen(bytes, value.length);
    return length == std::strlen(word) &&
           SafeStrCmpI(std::string(bytes, length).c_str(), word) == 0;
}

// A present value that stands for null: the null marker, or a text that reads as it.
bool holdsMarker(const ProcValue& value) {
    if (value.value == nullptr) return false;
    if (IsNullMarker(value.sqlType, value.value, value.length)) return true;
    return IsTextSqlType(value.sqlType) && readsAs(value, kNullMarker);
}

// What the statement's null rules write for the value; null when they leave it to its type.
const char* nullRuleText(const ProcValue& value, ProcValueRules rules) {
    if (rules == ProcValueRules::Call && value.null) return kNull;
    const bool marker = holdsMarker(value);
    if (rules != ProcValueRules::Call && value.sqlType == kSqlTimestamp &&
        (value.value == nullptr || value.length == 0 || marker || readsAs(value, kNull)))
        return kNull;
    if (!marker) return nullptr;
    if (rules == ProcValueRules::DescribeProcedure) return kNull;
    return isQuoted(value.sqlType) ? kQuotedNull : kNull;
}

}  // namespace

ProcValue ProcValueOf(const ParamValue& value) {
    return ProcValue{value.sqlType, value.value, value.length, false};
}

ProcValue ProcValueOf(const ExtParamInfo& parameter) {
    return ProcValue{parameter.sqlType, parameter.value, parameter.length, parameter.null != 0};
}

LegacyStatus AppendProcValueSql(std::string& sql, const ProcValue& value, ProcValueRules rules) {
    if (const char* text = nullRuleText(value, rules)) {
        sql += text;
        return kLegacyOk;
    }
    if (!hasForm(value.sqlType)) {
        if (value.value != nullptr && value.length > 0) return kLegacyBadArgument;
        sql += kNull;
        return kLegacyOk;
    }
    std::string text;
    if (!ParamValueText(value.sqlType, value.value, value.length, text)) return kLegacyBadArgument;
    if (isDecimal(value.sqlType) && !IsDecimalNumeral(text.c_str())) return kLegacyBadArgument;
    if (isBinary(value.sqlType)) {
        if (!IsHexDigits(text.c_str())) return kLegacyBadArgument;
        sql.append("0x").append(text);
    } else if (isQuoted(value.sqlType)) {
        AppendSqlStringLiteral(sql, text.c_str());
    } else {
        sql += text;
    }
    return kLegacyOk;
}

namespace {

template <typename Record, typename Count>
LegacyStatus appendAll(std::string& sql, Record* const* items, Count count, ProcValueRules rules) {
    std::string arguments;
    for (Count i = 0; i < count; ++i) {
        if (items[i] == nullptr) return kLegacyBadArgument;
        arguments += i == 0 ? " " : ", ";
        const LegacyStatus status = AppendProcValueSql(arguments, ProcValueOf(*items[i]), rules);
        if (status != kLegacyOk) return status;
    }
    sql += arguments;
    return kLegacyOk;
}

}  // namespace

LegacyStatus AppendProcArguments(std::string& sql, const ParamArray& values, ProcValueRules rules) {
    return appendAll(sql, values.items, values.count, rules);
}

LegacyStatus AppendProcArguments(std::string& sql, const ExtParamList& parameters,
                                 ProcValueRules rules) {
    return appendAll(sql, parameters.items, parameters.count, rules);
}
