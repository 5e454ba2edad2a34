// FieldValueForms.h - a field's value as the host receives it, made from the legacy form its row
// buffer holds: numbers and currency out of hundredths, day numbers and times as date records,
// narrow text widened; or the legacy form kept for a buffer the host handed over for the binding.
#pragma once

#include <cstdint>

#include "DbInterface.h"
#include "olddb/LegacyTypes.h"

// The legacy driver's value types are the host's, but for its long text, read as memo. Inline:
// every value read asks.
inline DbValueType FromLegacyFieldType(uint32_t legacyType) {
    return legacyType == kLegacyLongText ? kDbTypeMemo : legacyType;
}

// The bytes of `count` characters of a value of `type`: doubled for UTF-16 strings (11).
uint32_t BytesForChars(uint32_t count, DbValueType type);

// Which form a value takes: the host's own (a buffer of the driver's, or one the host passes per
// read), or the legacy form a buffer adopted by a binding receives.
enum class ValueForm { Host, Adopted };

// Writes the value of `type` whose legacy form lies at `rowValue` into `target` (`size` bytes, at
// least what the form needs; texts are cut to size / 2 - 1 characters and terminated). Narrow text
// is widened in `codePage`. Memo and blob values are not in the row buffer and are not written.
void CopyFieldValue(const void* rowValue, DbValueType type, ValueForm form, void* target,
                    uint32_t size, uint32_t codePage);
