// RowsetRecords.cpp - records on the legacy heap, the memo files as objects of their own.
#include "RowsetRecords.h"

#include <new>

#include "LegacyHeap.h"
#include "MemoFile.h"

namespace {

// Builds and frees the rowset record that a table handle points to. CreateRowsetRecord takes sizes
// and counts from a field list and allocates the arrays, FillRowsetColumn describes one column,
// and MakeMemoFile adds one memo file. Both a half-built record and ReleaseRowsetRecord end in
// destroyRecord, which deletes the memo files as C++ objects before their array and returns the
// rest to the legacy heap.
void destroyRecord(RowsetRecord* record) {
    MemoFile** memoFiles = record->memoFiles;
    if (memoFiles != nullptr) {
        const uint16_t count = record->selectedCount;
        for (uint16_t i = 0; i < count; ++i) delete memoFiles[i];
    }
    HeapRelease(memoFiles);
    HeapRelease(record->selectedColumns);
    HeapRelease(record->keyColumns);
    HeapRelease(record->keyText);
    HeapRelease(record->keyField);
    HeapRelease(record);
}

}  // namespace

RowsetRecord* CreateRowsetRecord(const FieldList& list) {
    RowsetRecord* record = HeapNew<RowsetRecord>();
    if (record == nullptr) return nullptr;
    record->selectedRowSize = list.selectedRowSize;
    // Also the number of memo slots destroyRecord walks, so it must keep matching the array's
    // size.
    record->selectedCount = list.selectedCount;
    record->keyRowSize = list.keySize;
    record->keyCount = list.keyFieldCount;
    record->selectedColumns = HeapNewArray<RowsetColumn>(list.selectedCount);
    record->keyColumns = HeapNewArray<RowsetColumn>(list.keyFieldCount);
    record->memoFiles = HeapNewArray<MemoFile*>(list.selectedCount);
    if (record->selectedColumns == nullptr || record->keyColumns == nullptr ||
        record->memoFiles == nullptr) {
        destroyRecord(record);
        return nullptr;
    }
    return record;
}

void FillRowsetColumn(RowsetColumn& column, const FieldDescription& field, uint16_t position,
                      bool key, uint16_t resultColumn) {
    column.resultColumn = resultColumn;
    column.fieldPosition = static_cast<uint16_t>(position + 1);
    column.bufferOffset = key ? field.keyOffset : field.selectedOffset;
    // A key's length gains one byte for the terminator: a declared length of 10 gives 11.
    column.bufferLength = key ? static_cast<uint16_t>(field.declaredLength + 1) : field.bufferLength;
    column.valueType = field.valueType;
    column.serverDatatype = field.serverDatatype;
}

LegacyStatus MakeMemoFile(RowsetRecord& record, uint16_t entry) {
    MemoFile** memoFiles = record.memoFiles;
    // The entry counts from 0, while readLongValue's position counts from 1.
    memoFiles[entry] = new (std::nothrow) MemoFile();
    return memoFiles[entry] != nullptr ? kLegacyOk : kLegacyOutOfMemory;
}

void ReleaseRowsetRecord(TableHandle* table) {
    if (table == nullptr || table->rowset == nullptr) return;
    destroyRecord(table->rowset);
    table->rowset = nullptr;
}
