// ValueTypes.h - what each value-type code occupies: the bytes of a stored value, the bytes a
// host buffer adopted for a binding must have, and which types have a fixed size.
#pragma once

#include <cstdint>

#include "DbInterface.h"

// The bytes of a stored value: 0 for texts (11, 12, 13), for 255 and for unknown codes.
uint32_t ValueTypeSize(DbValueType type);

// The bytes a host buffer adopted by a binding must have: a date or a time is its 4-byte word, a
// date-time its day and seconds, a decimal arrives as an 8-byte double.
uint32_t BoundValueSize(DbValueType type);

// Every type but the texts (11, 13) and the blob (14). Inline: every value read asks.
inline bool IsFixedSizeType(DbValueType type) {
    return type != kDbTypeString && type != kDbTypeMemo && type != kDbTypeBlob;
}

// The integers of 8 to 64 bits, signed and unsigned (0-5, 17, 18).
bool IsIntegerType(DbValueType type);
