// ConvertShared.cpp - the helpers the conversions of a host query share: "Expr" names, the type
// and kind maps, narrow copies in the code page of one conversion, and the fault report.
#include "ConvertShared.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "olddb/TableHandle.h"
#include "trdb_n3v/Logger.h"
#include "trdb_n3v/TextConversion.h"

namespace {

constexpr const char* kAssertSource = "convert";

constexpr char16_t kExprPrefix[] = u"Expr";
constexpr uint32_t kExprPrefixLength = 4;
// "Expr1000" names the first column.
constexpr int64_t kExprNumberBase = 1000;

}  // namespace

void ReportConvertFault(const char* condition, std::source_location where) {
    LogAssertIfEnabled(kAssertSource, static_cast<int32_t>(where.line()), condition);
}

int32_t ParseExprColumnIndex(const MorlibKQ500::SWCharString& name) {
    const char16_t* text = name.c_str();
    if (name.getLength() <= kExprPrefixLength ||
        std::char_traits<char16_t>::compare(text, kExprPrefix, kExprPrefixLength) != 0)
        return -1;
    // Digits past what a column position can be saturate rather than wrap into a small one.
    int64_t number = 0;
    for (const char16_t* c = text + kExprPrefixLength; *c >= u'0' && *c <= u'9'; ++c)
        number = std::min<int64_t>(number * 10 + (*c - u'0'), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(number - kExprNumberBase);
}

uint32_t CharsForBytes(uint32_t byteSize, uint32_t valueType) {
    return valueType == kDbTypeString ? byteSize / 2 : byteSize;
}

size_t NarrowLength(const char* text) {
    return text != nullptr ? std::strlen(text) : 0;
}

uint32_t ToLegacyFieldType(uint32_t valueType) {
    return valueType;
}

uint16_t LegacyTableKindOf(uint32_t tableType) {
    return tableType == kTableTypeProcedure ? kTableKindProcedure : kTableKindTable;
}

char* NarrowCopy(const char16_t* text, uint32_t codePage) {
    try {
        std::optional<std::string> narrow = NarrowText(text, codePage);
        return narrow ? DupString(narrow->c_str()) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

char* NarrowCopier::copy(const char16_t* text) {
    char* narrow = NarrowCopy(text, codePage_);
    if (narrow == nullptr && text != nullptr) failed_ = true;
    return narrow;
}

char* NarrowCopier::aliasOf(const FieldInfo& field) {
    if (IsExpressionField(field) || field.table == nullptr) return nullptr;
    const char16_t* alias = field.table->alias;
    if (alias == nullptr || alias[0] == u'\0') return nullptr;
    return copy(alias);
}
