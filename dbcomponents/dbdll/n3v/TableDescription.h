// TableDescription.h - describing the columns of an opened table, view or stored procedure into a
// FieldList, and freeing it; the describe entries are built on these.
#pragma once

#include "olddb/FieldList.h"
#include "olddb/LegacyTypes.h"
#include "olddb/TableHandle.h"

// The most columns, and the largest lengths and sums of lengths, that a description's 16-bit
// words hold.
inline constexpr uint32_t kMaxDescribedLength = 65535;

// Describes the columns of the current result of the handle's command into the `fieldCount`
// entries of `list` (their names null), skipping the columns no value type serves: kLegacyOk with
// the field count, the offsets and the description size set; kLegacyNoUsableColumns when every
// column was skipped; kLegacyFailed with string 122 when a length or the description size passes
// kMaxDescribedLength; kLegacyOutOfMemory; or the connection's diagnostics.
LegacyStatus DescribeColumns(TableHandle& table, FieldList& list, ErrorTextBuffer error);

// Frees a list with its table part, its column names and its entries; null is ignored.
void FreeFieldList(FieldList* list);

struct FieldListDeleter {
    void operator()(FieldList* list) const { FreeFieldList(list); }
};
