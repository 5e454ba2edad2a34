// ProcValueSql.h - the one writer of stored-procedure parameter values into SQL text: the values
// of the call that runs a procedure for its rows and of the statements that describe its result.
// Each statement has its null rules; what a value of its type cannot be is refused, so no value
// ever changes what the statement does.
#pragma once

#include <cstdint>
#include <string>

#include "olddb/ExtParamList.h"
#include "olddb/LegacyTypes.h"
#include "olddb/TableHandle.h"

// The statement the values go into. Its null rules come first, and what they write stands:
enum class ProcValueRules : uint8_t {
    // The call of a procedure run for its rows, from an ExtParamList. A set null flag is NULL. A
    // null marker is the text NULL, quoted as the type quotes its values: 'NULL' for the
    // character, date and time types, NULL for the others.
    Call,
    // The describe statement of a procedure whose values the user typed (the table handle's
    // ParamArray). A null marker is the text NULL, quoted as its type quotes values, except a
    // timestamp's. A timestamp that holds the marker, has no value or whose value is the text
    // NULL (any case) is NULL.
    DescribeTable,
    // The describe statement of a procedure run with the caller's values: as DescribeTable, but a
    // null marker of any type is NULL.
    DescribeProcedure,
};

// One value as the writer reads it; the bytes are never read past `length`.
struct ProcValue {
    int16_t sqlType = 0;
    const void* value = nullptr;  // null: none
    uint32_t length = 0;
    bool null = false;  // the null flag of an ExtParamInfo (read by the call's rules only)
};

ProcValue ProcValueOf(const ParamValue& value);
ProcValue ProcValueOf(const ExtParamInfo& parameter);

// Appends one value, after its statement's null rules: a character, date or time value between
// single quotes with its quotes doubled (LVARCHAR, CHAR, VARCHAR, DATE, TIME, TIMESTAMP); binary
// as "0x" and its hexadecimal digits; numbers and decimal texts bare. Missing values are written
// as their type's text of no value ("0", "0.0", the date masks quoted, an empty text), and a
// missing (or empty) value of a type without a form (0) as NULL. Refused with kLegacyBadArgument, `sql`
// unchanged: a NUMERIC or DECIMAL text that is not one numeral, a binary text of anything but
// hexadecimal digits, a value of a type without a form, a fixed-size value shorter than its type.
LegacyStatus AppendProcValueSql(std::string& sql, const ProcValue& value, ProcValueRules rules);

// Appends the arguments of a call after the procedure's name: " " and the first value, ", " and
// each other. kLegacyOk, or kLegacyBadArgument when a value is refused (or a list's record is
// missing), `sql` then unchanged.
LegacyStatus AppendProcArguments(std::string& sql, const ParamArray& values, ProcValueRules rules);
LegacyStatus AppendProcArguments(std::string& sql, const ExtParamList& parameters,
                                 ProcValueRules rules);
