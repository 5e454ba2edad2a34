// RowsetRecords.h - making and releasing the RowsetRecord of a table handle: the columns record
// reading works from and the memo files of the table's long columns.
#pragma once

#include "olddb/FieldList.h"
#include "olddb/LegacyTypes.h"
#include "olddb/RowsetRecord.h"
#include "olddb/TableHandle.h"

// A new record for `list`: its four query words copied, a zeroed selected-column array and a
// memo-file array (all null) of one entry a selected column, and a zeroed key-column array of one
// entry a key column, as the list counts them. Null when memory runs out (nothing is left
// allocated).
RowsetRecord* CreateRowsetRecord(const FieldList& list);

// Fills `column` for the field at `position` (from 0) of its list, as result column
// `resultColumn`: a selected entry (its selected-row offset and buffer length) or a key entry (its
// key-row offset and declared length + 1), with the field's value type and server datatype.
void FillRowsetColumn(RowsetColumn& column, const FieldDescription& field, uint16_t position,
                      bool key, uint16_t resultColumn);

// A new memo file for selected entry `entry` of the record: kLegacyOk, or kLegacyOutOfMemory.
LegacyStatus MakeMemoFile(RowsetRecord& record, uint16_t entry);

// Fills the record's selected entries, or with `keys` its key entries, one for each field the
// list marks, in field order: `fill(field, position, column)` fills the entry of the field at
// `position` (from 0), and with `memoFiles` each long selected column gets its memo file.
// kLegacyOk; kLegacyBadArgument for more marked fields than the record has entries;
// kLegacyOutOfMemory.
template <typename Fill>
LegacyStatus FillRowsetColumns(const FieldList& list, RowsetRecord& record, bool keys,
                               bool memoFiles, Fill fill) {
    RowsetColumn* columns = keys ? record.keyColumns : record.selectedColumns;
    const uint16_t capacity = keys ? record.keyCount : record.selectedCount;
    uint16_t entry = 0;
    for (uint16_t position = 0; position < list.fieldCount; ++position) {
        const FieldDescription& field = list.fields[position];
        if ((keys ? field.keyField : field.selected) == 0) continue;
        if (entry >= capacity) return kLegacyBadArgument;
        fill(field, position, columns[entry]);
        if (!keys && memoFiles && IsLongValueType(field.valueType)) {
            const LegacyStatus made = MakeMemoFile(record, entry);
            if (made != kLegacyOk) return made;
        }
        ++entry;
    }
    return kLegacyOk;
}

// Destroys the handle's record: its memo files (their scratch files closed and gone), the
// memo-file, selected-column and key-column arrays, the key text, the key field copy and the
// record, and clears the handle's pointer. A null handle or one without a record is left alone.
void ReleaseRowsetRecord(TableHandle* table);
