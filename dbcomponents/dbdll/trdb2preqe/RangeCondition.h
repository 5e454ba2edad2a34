// RangeCondition.h - one condition of a record selection as a legacy SelectionItem: whether the
// server can be given it, its ranges by operator, and the legacy form of its values.
#pragma once

#include <cstdint>

#include "olddb/LegacyTypes.h"
#include "olddb/SelectionRecords.h"
#include "trdb_n3v/DbInterface.h"

// Operators of a selection condition.
inline constexpr uint32_t kSelectEqual = 1;  // one value, one of a list, or within a range
inline constexpr uint32_t kSelectNotEqual = 2;
inline constexpr uint32_t kSelectLess = 3;
inline constexpr uint32_t kSelectGreaterOrEqual = 4;
inline constexpr uint32_t kSelectGreater = 5;
inline constexpr uint32_t kSelectLessOrEqual = 6;
inline constexpr uint32_t kSelectLike = 7;
inline constexpr uint32_t kSelectNotLike = 8;
inline constexpr uint32_t kSelectStartsWith = 9;
inline constexpr uint32_t kSelectNotStartsWith = 10;
inline constexpr uint32_t kSelectIsNull = 11;
inline constexpr uint32_t kSelectIsNotNull = 12;

// Whether the server can evaluate the condition as the host does (*ok 1) or the host must filter
// it itself (*ok 0). Not for the server: patterns (7 to 10) without index support; a comparison
// with another field or a procedure parameter; for operators 1 to 10, a field of a type without
// an SQL literal, a pattern on a field that holds no text, a value that does not convert to the
// field's type, a range without either bound and a list longer than an item holds. Answers 0;
// 12 for a null condition; 10 when memory runs out while a value is tried.
LegacyStatus CanPushDownCondition(const SelectionCondition* condition, uint16_t indexSupport,
                                  uint16_t* ok);

// The condition as a new SelectionItem (released with DestroySelectionItem) in *record, its
// texts narrowed in `codePage`, its values converted to the field's type; *record null for a
// condition that the server is not given. Answers 0; 11 for a condition without a field, an
// operand the operator does not take, a missing range or list, an operator outside 1 to 12 and a
// value without a legacy form; 10 when memory runs out.
LegacyStatus ConvertRangeCondition(const SelectionCondition* condition, uint16_t indexSupport,
                                   uint32_t codePage, SelectionItem** record);

// For a time condition (value type 10), the bounds of its first range become the 4-byte seconds
// of the day they hold. Answers 0 (other types unchanged); 12 for a time condition without
// ranges; 10 when memory runs out, the record unchanged.
LegacyStatus NarrowTimeOperands(SelectionItem* record);

// The legacy form of a value, a new block the selection item frees: a narrow copy of the text for
// 11 and 13; for 6 and 7 an 8-byte double of the value (currency in units), times 100 when
// `scale` is set; for the other types a copy of the value. Null for a null value, for a number or
// currency that is no scalar, and when the text does not convert or memory runs out.
void* ToLegacyValue(const PropertyValue* value, uint16_t scale, uint32_t codePage);
