// ConvertShared.h - what the conversions of a host query into the legacy records share, and the
// small helpers the rest of the driver interface uses with them: "Expr" column names, the
// value-type and table-kind maps, narrow copies in one code page, and the conversions' fault report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>

#include "morlib/SWCharString.h"
#include "olddb/LegacyTypes.h"
#include "trdb_n3v/DbInterface.h"
#include "trdb_n3v/HostRecords.h"

// Answers of the conversions beside the legacy statuses they share (kLegacyOutOfMemory,
// kLegacyBadArgument, kLegacyNotSupported).
inline constexpr LegacyStatus kConvertOutOfMemory = 10;
inline constexpr LegacyStatus kConvertBadInput = 11;
inline constexpr LegacyStatus kConvertMissingRecord = 12;

// Reports a fault that a conversion met, as an assertion record naming `condition`, when the
// logging library has assertions on. The conversion goes on along its safe path either way.
void ReportConvertFault(const char* condition,
                        std::source_location where = std::source_location::current());

// The column position an "Expr" name stands for: when the name's first four characters are
// exactly "Expr" and more follow, the number of the decimal digits after them (0 without any)
// less 1000; -1 for every other name.
int32_t ParseExprColumnIndex(const MorlibKQ500::SWCharString& name);

// A field's size in characters: its byte size halved for a string (11), else the byte size.
uint32_t CharsForBytes(uint32_t byteSize, uint32_t valueType);

// The bytes of a narrow text, 0 for null.
size_t NarrowLength(const char* text);

// The legacy driver takes every value-type code of the host as it is.
uint32_t ToLegacyFieldType(uint32_t valueType);

// The table kind the legacy driver opens a TableInfo's table as: a stored procedure (5) as a
// procedure, everything else as a table.
uint16_t LegacyTableKindOf(uint32_t tableType);

// For a count of at least 1, *array becomes a zeroed array of *count pointers (10 when it cannot
// be allocated, *array then null); a count below 1 does nothing. The array is freed with hostFree.
template <typename Element>
LegacyStatus AllocPointerArray(Element*** array, const int32_t* count) {
    if (*count < 1) return kLegacyOk;
    *array = NewPointerArray<Element>(static_cast<size_t>(*count));
    return *array != nullptr ? kLegacyOk : kConvertOutOfMemory;
}

// A heap copy (hostAlloc) of `text` narrowed in `codePage`; null for a null text and when the
// text does not convert or memory runs out.
char* NarrowCopy(const char16_t* text, uint32_t codePage);

// The narrow copies of one conversion, all in the code page it took once at its start; it
// remembers whether a text that was there gave no copy, which a record that needs every text
// answers as memory run out.
class NarrowCopier {
  public:
    explicit NarrowCopier(uint32_t codePage) : codePage_(codePage) {}

    // NarrowCopy of `text`.
    char* copy(const char16_t* text);
    // The narrow alias of the field's table, by which the legacy records name the table of a
    // column; null for an expression field, a field without table and an empty alias, which the
    // legacy records all read as the name of an expression.
    char* aliasOf(const FieldInfo& field);

    bool failed() const { return failed_; }
    uint32_t codePage() const { return codePage_; }

  private:
    uint32_t codePage_;
    bool failed_ = false;
};

inline bool IsExpressionField(const FieldInfo& field) {
    return field.fieldKind == kFieldKindExpression;
}
