// ValueConversion.h - a value of one type converted into another, the text of every type
// included: into a caller's buffer, measured for one, or into a new block.
#pragma once

#include <cstdint>

#include "DbInterface.h"

// Flag bit 0: a source of type 11 or 13 is narrow text in the C runtime's code page.
inline constexpr uint8_t kConvertNarrowSource = 0x01;

// Converts `source` of `sourceType` into `target` (`targetSize` bytes) of `targetType`. Answers
// 0; 12 for a null source or target or a target type of 14 or 255; 601 for a fixed-size target
// smaller than its type; 600 for a pair that does not convert, a text that does not read as a
// number, or a value that does not fit its target; 10 when memory runs out. Texts are cut to the
// target, never refused; 13 is read as 11 on both sides.
DbError ConvertValue(const void* source, DbValueType sourceType, uint8_t flags, void* target,
                     DbValueType targetType, uint32_t targetSize);

// The bytes to allocate for a conversion into *size: the type's size for fixed-size targets, the
// text's for text sources, else kConvertedSizeEstimate, or with `exact` the text's measured by
// converting. Answers 0, 12 as ConvertValue does, or the measuring conversion's failure.
DbError ConvertedSize(const void* source, DbValueType sourceType, uint8_t flags,
                      DbValueType targetType, uint32_t* size, uint16_t exact);

// Room for the longest text of a number, -1e75 with two decimals and its terminator.
inline constexpr uint32_t kConvertedSizeEstimate = 160;

// Converts into a new block (null when the conversion fails) that the host may free: texts with
// FreeConvertedValue, other types with FreeTypedValue. Answers as ConvertValue does.
DbError ConvertValueAlloc(const void* source, DbValueType sourceType, uint8_t flags, void** target,
                          DbValueType targetType);

// Frees a text of ConvertValueAlloc; answers 0.
DbError FreeConvertedValue(void* block);
