// LongValueRef.h - where a long value (memo or blob) of one record lies: the row buffer of a
// memo or blob column holds this reference into the column's memo file instead of the value.
// Packed.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct LongValueRef {
    uint32_t length = 0;  // bytes of the value in the memo file
    uint32_t offset = 0;  // of its first byte in the memo file
    uint16_t column = 0;  // 1-based among the table's selected columns: its RowsetColumn and memo file
};

#pragma pack(pop)

static_assert(sizeof(LongValueRef) == 10);
static_assert(offsetof(LongValueRef, offset) == 4);
static_assert(offsetof(LongValueRef, column) == 8);
