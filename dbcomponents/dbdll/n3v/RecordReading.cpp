// RecordReading.cpp - one record of a statement read table by table: the first table fetches the
// row, each table reads its selected columns into its row buffer, the last also its key columns
// and, when asked, the query's computed columns; long values go to the columns' memo files.
#include <cstring>

#include "ConnectionRecord.h"
#include "ExecuteOptionsCopy.h"
#include "KeyedReading.h"
#include "LegacyText.h"
#include "MemoFile.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LongValueRef.h"
#include "olddb/QueryRecords.h"
#include "olddb/RowsetRecord.h"

namespace {

// Long values are read in pieces of this many bytes, into a buffer with room for a terminator.
constexpr uint32_t kLongChunkBytes = 4098;
constexpr size_t kLongChunkBuffer = kLongChunkBytes + 2;
// A memo column stops reading once this many bytes are stored.
constexpr uint32_t kMemoReadLimit = 65535;

// One column of the current row and where its value goes.
struct ColumnRead {
    uint16_t resultColumn = 0;
    uint16_t valueType = 0;
    uint16_t datatype = 0;
    uint16_t capacity = 0;  // of a text value, terminator included
    char* value = nullptr;
};

// A selected or key column of the rowset record, its value at its offset in `buffer`.
ColumnRead columnOf(const RowsetColumn& entry, char* buffer) {
    ColumnRead column;
    column.resultColumn = entry.resultColumn;
    column.valueType = entry.valueType;
    column.datatype = entry.serverDatatype;
    column.capacity = entry.bufferLength;
    column.value = buffer + entry.bufferOffset;
    return column;
}

enum class ReadOutcome { Value, Null, NotRead };

template <typename Value>
ReadOutcome stored(bool read, const Value& value, char* destination, size_t bytes = sizeof(Value)) {
    if (!read) return ReadOutcome::Null;
    std::memcpy(destination, &value, bytes);
    return ReadOutcome::Value;
}

// Reads a value of any but the long types. A value that is not read leaves the bytes as they
// were, but for a text, which is emptied.
ReadOutcome readValue(CommandRecord& command, const ColumnRead& column) {
    const uint16_t at = column.resultColumn;
    char* destination = column.value;
    switch (column.valueType) {
        case kLegacyInt8: {
            int16_t value = 0;
            const bool read = command.ReadTwoByteColumn(at, &value) == 1;
            return stored(read, static_cast<uint8_t>(value), destination);
        }
        case kLegacyInt16: {
            int16_t value = 0;
            return stored(command.ReadTwoByteColumn(at, &value) == 1, value, destination);
        }
        case kLegacyInt32: {
            int32_t value = 0;
            return stored(command.ReadFourByteColumn(at, &value) == 1, value, destination);
        }
        case kLegacyNumber:
        case kLegacyCurrency: {
            double value = 0.0;
            return stored(command.ReadNumberColumn(at, column.datatype, &value, 0) == 1, value,
                          destination);
        }
        case kLegacyBoolean: {
            uint8_t bit = 0;
            const bool read = command.ReadOneByteColumn(at, &bit) == 1;
            return stored(read, static_cast<uint16_t>(bit != 0 ? 1 : 0), destination);
        }
        case kLegacyDate: {
            uint32_t day = 0;
            return stored(command.ReadDateColumn(at, column.datatype, &day, nullptr) == 1, day,
                          destination);
        }
        case kLegacyString:
            if (command.GetTextColumn(destination, at, static_cast<int16_t>(column.datatype),
                                      column.capacity) != 1) {
                destination[0] = '\0';
                return ReadOutcome::Null;
            }
            TrimTrailingBlanks(destination);
            return ReadOutcome::Value;
        case kLegacyDateTime: {
            uint32_t dayAndSeconds[2] = {};
            return stored(command.ReadDateTimeColumn(at, column.datatype, dayAndSeconds, nullptr) == 1,
                          dayAndSeconds, destination);
        }
        case kLegacyInt64: {
            int64_t value = 0;
            return stored(command.ReadBigIntColumn(at, &value) == 1, value, destination);
        }
        case kLegacyUInt64: {
            uint64_t value = 0;
            return stored(command.ReadUBigIntColumn(at, &value) == 1, value, destination);
        }
        default:
            // No column is described with another value type: nothing to read.
            return ReadOutcome::NotRead;
    }
}

void readInto(CommandRecord& command, const ColumnRead& column, uint16_t& nullWord) {
    nullWord = 0;
    if (readValue(command, column) == ReadOutcome::Null) nullWord = 1;
}

// The long value of selected column `position` (1-based) appended to its memo file in pieces;
// its LongValueRef in the row buffer, or null when nothing was stored.
LegacyStatus readLongValue(TableHandle& table, uint16_t position, const ColumnRead& column,
                           uint16_t& nullWord, ErrorTextBuffer error) {
    nullWord = 0;
    MemoFile* memo = table.rowset->memoFiles[position - 1];
    if (memo == nullptr) return kLegacyBadArgument;
    CommandRecord& command = *table.command;
    // UTF-16 long text is counted in its units, which take two bytes each as they arrive.
    const uint32_t unitBytes = column.datatype == HAL_DT_UNITEXT ? 2 : 1;
    char piece[kLongChunkBuffer];
    uint32_t total = 0;
    uint32_t start = 0;
    while (true) {
        uint32_t received = 0;
        if (command.ReadLongChunk(column.resultColumn, column.datatype, piece, &received,
                                  kLongChunkBytes) != 1)
            return table.connection->ReportFailure(error);
        const bool last = received * unitBytes < command.LongChunkAsked();
        uint32_t written = 0;
        uint32_t offset = 0;
        // A piece that is not stored is missing from the value; nothing stored reads as null.
        memo->Append(piece, command.LongChunkBytes(), &written, &offset);
        if (total == 0) start = offset;
        total += written;
        if (last || (column.valueType == kLegacyMemo && total >= kMemoReadLimit)) break;
    }
    if (total == 0) {
        nullWord = 1;
        return kLegacyOk;
    }
    LongValueRef reference;
    reference.length = total;
    reference.offset = start;
    reference.column = position;
    std::memcpy(column.value, &reference, sizeof reference);
    return kLegacyOk;
}

LegacyStatus readSelectedColumns(TableHandle& table, char* row, uint16_t* nulls,
                                 ErrorTextBuffer error) {
    const RowsetRecord& rowset = *table.rowset;
    if (rowset.selectedCount > 0 && (row == nullptr || nulls == nullptr)) return kLegacyBadArgument;
    for (uint16_t i = 0; i < rowset.selectedCount; ++i) {
        const ColumnRead column = columnOf(rowset.selectedColumns[i], row);
        uint16_t nullWord = 0;
        if (IsLongValueType(column.valueType)) {
            const LegacyStatus status =
                readLongValue(table, static_cast<uint16_t>(i + 1), column, nullWord, error);
            if (status != kLegacyOk) return status;
        } else {
            readInto(*table.command, column, nullWord);
        }
        nulls[i] = nullWord;
    }
    return kLegacyOk;
}

LegacyStatus readKeyColumns(TableHandle& table, char* key, uint16_t* keyNulls) {
    const RowsetRecord& rowset = *table.rowset;
    if (rowset.keyCount > 0 && (key == nullptr || keyNulls == nullptr)) return kLegacyBadArgument;
    for (uint16_t i = 0; i < rowset.keyCount; ++i) {
        const ColumnRead column = columnOf(rowset.keyColumns[i], key);
        uint16_t nullWord = 0;
        // Long columns are never keys.
        if (!IsLongValueType(column.valueType)) readInto(*table.command, column, nullWord);
        keyNulls[i] = nullWord;
    }
    return kLegacyOk;
}

// The computed items of the list, in order, packed one after the other into `values`, the k-th
// with the k-th null word. Each is read from its result column as the server describes it.
LegacyStatus readComputedColumns(TableHandle& table, SummaryItem** items, uint16_t count,
                                 char* values, uint16_t* nulls, ErrorTextBuffer error) {
    if (values == nullptr || nulls == nullptr) return kLegacyBadArgument;
    size_t offset = 0;
    uint16_t computed = 0;
    for (uint16_t i = 0; i < count; ++i) {
        if (items[i] == nullptr || !IsComputedItem(*items[i])) continue;
        const SummaryItem& item = *items[i];
        ColumnRead column;
        column.resultColumn = item.position;
        column.valueType = item.valueType;
        column.capacity = item.valueLength;
        column.value = values + offset;
        HalDataFormat format{};
        const LegacyStatus described = table.connection->DescribeColumnOrError(
            static_cast<int16_t>(column.resultColumn), &format, error);
        if (described != kLegacyOk) return described;
        column.datatype = static_cast<uint16_t>(format.datatype);
        uint16_t& nullWord = nulls[computed++];
        // A computed long value has no memo file: the builder refuses such items.
        if (IsLongValueType(column.valueType)) {
            nullWord = 0;
        } else {
            uint16_t word = 0;
            readInto(*table.command, column, word);
            nullWord = word;
        }
        offset += item.valueLength;
    }
    return kLegacyOk;
}

// A statement sent asynchronously is still to be collected before its first row: the driver
// interface hands the host the rowset at once, so the first read waits for the server, one poll
// after another, as a repeated execute with the wait flag would. Its kept text goes with it.
LegacyStatus collectPendingStatement(ConnectionRecord& connection, CommandRecord& command,
                                     ErrorTextBuffer error) {
    LegacyStatus status = kLegacyStillExecuting;
    while (status == kLegacyStillExecuting) status = connection.WaitForStatement(error, command);
    return status;
}

}  // namespace

LegacyStatus DB_API SQLReadRecordEx(ConnectionRecord* connection, TableHandle* table, void* row,
                                    uint16_t* nulls, void* key, uint16_t* keyNulls,
                                    uint16_t* recordRead, uint32_t* unused,
                                    SummaryItem** computed, uint16_t computedCount,
                                    ExecuteOptions* options, ErrorTextBuffer error) {
    (void)connection;
    if (recordRead != nullptr) *recordRead = 0;
    if (unused != nullptr) *unused = 0;
    if (table == nullptr || table->rowset == nullptr || table->command == nullptr ||
        table->connection == nullptr)
        return kLegacyBadArgument;
    if (table->firstTable != 0) {
        if (table->command->StatementPending()) {
            const LegacyStatus collected =
                collectPendingStatement(*table->connection, *table->command, error);
            if (collected != kLegacyOk) return collected;
        }
        uint16_t rows = 0;
        // A failed fetch is no end of the rows: its message goes to the caller.
        const LegacyStatus fetched = table->connection->FetchRowOrError(&rows, error);
        if (fetched != kLegacyOk || rows == 0) return fetched;
    }
    table->rowset->recordsRead += 1;
    LegacyStatus status = readSelectedColumns(*table, static_cast<char*>(row), nulls, error);
    if (status != kLegacyOk) return status;
    if (table->lastTable != 0) {
        status = readKeyColumns(*table, static_cast<char*>(key), keyNulls);
        if (status != kLegacyOk) return status;
    }
    if (options != nullptr) {
        const ExecuteOptions copied = CopyExecuteOptions(options);
        if (copied.computedValuesFlag != 0 && computed != nullptr && computedCount != 0) {
            status = readComputedColumns(*table, computed, computedCount,
                                         static_cast<char*>(copied.computedValues),
                                         copied.computedNulls, error);
            if (status != kLegacyOk) return status;
        }
    }
    if (recordRead != nullptr) *recordRead = 1;
    return kLegacyOk;
}

LegacyStatus DB_API SQLReadRecord(ConnectionRecord* connection, TableHandle* table, void* row,
                                  uint16_t* nulls, void* key, uint16_t* keyNulls,
                                  uint16_t* recordRead, uint32_t* unused, ErrorTextBuffer error) {
    return SQLReadRecordEx(connection, table, row, nulls, key, keyNulls, recordRead, unused,
                           nullptr, 0, nullptr, error);
}

LegacyStatus DB_API SQLReadRecordByKey(ConnectionRecord* connection, TableHandle* table,
                                       const void* keyValue, uint32_t keyLength, uint16_t keyType,
                                       int16_t requery, void* row, uint16_t* nulls, void* key,
                                       uint16_t* keyNulls, uint16_t* recordRead,
                                       ErrorTextBuffer error) {
    (void)keyLength;
    (void)keyType;
    if (recordRead != nullptr) *recordRead = 0;
    if (requery != 0 && (table == nullptr || BuildKeyLookup(*table, keyValue, error) != kLegacyOk))
        return kLegacyFailed;
    uint32_t unused = 0;
    return SQLReadRecord(connection, table, row, nulls, key, keyNulls, recordRead, &unused, error);
}
