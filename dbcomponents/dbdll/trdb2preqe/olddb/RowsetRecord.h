// RowsetRecord.h - what record reading works from for one table of a written statement: where
// each selected and key column lies in the result and in the caller's row buffers, the memo file
// of each long column, the keyed-mode key and the record estimate. Hung on the TableHandle by the
// select-list writer. Packed.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoFile;
struct FieldDescription;

#pragma pack(push, 1)

// One selected or key column.
struct RowsetColumn {
    // Counted from 1 over all tables of the statement; for a stored procedure the field
    // position + 1.
    uint16_t resultColumn = 0;
    uint16_t fieldPosition = 0;  // + 1
    uint16_t bufferOffset = 0;   // in the selected row, or in the key row
    uint16_t bufferLength = 0;   // selected: the buffer length; key: the declared length + 1
    uint16_t valueType = 0;
    uint16_t serverDatatype = 0;
    uint16_t declaredLength = 0;  // written for procedures only
};

// The key text of the keyed mode has room for this many bytes.
inline constexpr size_t kRowsetKeyTextBytes = 511;

struct RowsetRecord {
    uint16_t selectedRowSize = 0;  // the FieldList's words at offsets 14 to 20
    uint16_t selectedCount = 0;
    RowsetColumn* selectedColumns = nullptr;
    uint16_t keyRowSize = 0;
    uint16_t keyCount = 0;
    RowsetColumn* keyColumns = nullptr;
    uint32_t recordsRead = 0;
    uint16_t reserved20 = 0;
    char* keyText = nullptr;                 // keyed mode: alias "." key column
    FieldDescription* keyField = nullptr;    // keyed mode: a copy without name
    MemoFile** memoFiles = nullptr;          // one a selected column; null but for long columns
    uint8_t reserved34[8] = {};
    uint16_t procedureFieldCount = 0;
    uint16_t recordEstimate = 0;  // 0, or the estimated rows up to 65535
};

#pragma pack(pop)

static_assert(sizeof(RowsetColumn) == 14);
static_assert(offsetof(RowsetColumn, fieldPosition) == 2);
static_assert(offsetof(RowsetColumn, bufferOffset) == 4);
static_assert(offsetof(RowsetColumn, bufferLength) == 6);
static_assert(offsetof(RowsetColumn, valueType) == 8);
static_assert(offsetof(RowsetColumn, serverDatatype) == 10);
static_assert(offsetof(RowsetColumn, declaredLength) == 12);

static_assert(sizeof(RowsetRecord) == 46);
static_assert(offsetof(RowsetRecord, selectedCount) == 2);
static_assert(offsetof(RowsetRecord, selectedColumns) == 4);
static_assert(offsetof(RowsetRecord, keyRowSize) == 8);
static_assert(offsetof(RowsetRecord, keyCount) == 10);
static_assert(offsetof(RowsetRecord, keyColumns) == 12);
static_assert(offsetof(RowsetRecord, recordsRead) == 16);
static_assert(offsetof(RowsetRecord, reserved20) == 20);
static_assert(offsetof(RowsetRecord, keyText) == 22);
static_assert(offsetof(RowsetRecord, keyField) == 26);
static_assert(offsetof(RowsetRecord, memoFiles) == 30);
static_assert(offsetof(RowsetRecord, reserved34) == 34);
static_assert(offsetof(RowsetRecord, procedureFieldCount) == 42);
static_assert(offsetof(RowsetRecord, recordEstimate) == 44);
