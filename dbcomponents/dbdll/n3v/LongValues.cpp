// LongValues.cpp - the long values of a record read back from the memo files: a memo as a text
// of the legacy heap, a blob as a movable global memory block; and the end of a table's query,
// which takes its memo files with it.
#include <cstdint>
#include <cstring>

#include "LegacyHeap.h"
#include "MemoFile.h"
#include "RowsetRecords.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LongValueRef.h"
#include "olddb/RowsetRecord.h"
#include "platform/GlobalMemory.h"

namespace {

// Movable, zeroed and shareable: how blobs cross to the caller.
constexpr uint32_t kBlobBlockFlags =
    platform::kGlobalShare | platform::kGlobalZeroInit | platform::kGlobalMovable;
// A memo value keeps at most this many bytes before its terminator.
constexpr uint32_t kMemoValueBytes = 65534;

// A new unlocked block holding a copy of the bytes; null for no bytes or when memory runs out.
platform::GlobalHandle CopyToGlobalBlock(const void* bytes, uint32_t length) {
    if (bytes == nullptr || length == 0) return nullptr;
    platform::GlobalHandle block = GlobalAllocate(kBlobBlockFlags, length);
    if (block == nullptr) return nullptr;
    void* copy = platform::lockGlobal(block);
    if (copy == nullptr) {
        platform::freeGlobal(block);
        return nullptr;
    }
    std::memcpy(copy, bytes, length);
    platform::unlockGlobal(block);
    return block;
}

LegacyStatus readMemo(MemoFile& memo, const LongValueRef& reference, void** value) {
    *value = nullptr;
    const uint32_t length = reference.length;
    if (length == UINT32_MAX) return kLegacyOutOfMemory;
    char* text = static_cast<char*>(HeapAllocate(size_t{length} + 1));
    if (text == nullptr) return kLegacyOutOfMemory;
    *value = text;
    text[length] = '\0';
    uint32_t read = 0;
    if (!memo.ReadAt(text, length, reference.offset, &read)) {
        HeapRelease(text);
        *value = nullptr;
        return kLegacyOk;
    }
    text[read > kMemoValueBytes ? kMemoValueBytes : read] = '\0';
    return kLegacyOk;
}

LegacyStatus readBlob(MemoFile& memo, const LongValueRef& reference, void** value) {
    *value = nullptr;
    const uint32_t length = reference.length;
    platform::GlobalHandle scratch = GlobalAllocate(kBlobBlockFlags, length);
    if (scratch == nullptr) return kLegacyOutOfMemory;
    void* bytes = platform::lockGlobal(scratch);
    uint32_t read = 0;
    LegacyStatus status = kLegacyOk;
    if (bytes != nullptr && memo.ReadAt(bytes, length, reference.offset, &read)) {
        *value = CopyToGlobalBlock(bytes, length);
        // A blob that was read but cannot be handed over is no empty value.
        if (*value == nullptr) status = kLegacyOutOfMemory;
    }
    platform::unlockGlobal(scratch);
    platform::freeGlobal(scratch);
    return status;
}

}  // namespace

LegacyStatus DB_API SQLReadLongValue(TableHandle* table, LongValueRef* reference, void** value,
                                     ErrorTextBuffer error) {
    (void)error;
    if (reference == nullptr || value == nullptr) return kLegacyBadArgument;
    const LongValueRef named = *reference;
    const RowsetRecord* rowset = table != nullptr ? table->rowset : nullptr;
    if (rowset == nullptr || named.column == 0 || named.column > rowset->selectedCount)
        return kLegacyOk;
    MemoFile* memo = rowset->memoFiles[named.column - 1];
    if (memo == nullptr || named.length == 0) return kLegacyOk;
    if (rowset->selectedColumns[named.column - 1].valueType == kLegacyMemo)
        return readMemo(*memo, named, value);
    return readBlob(*memo, named, value);
}

LegacyStatus DB_API SQLFreeLongValue(TableHandle* table, void** value, ErrorTextBuffer error) {
    (void)table;
    (void)error;
    if (value == nullptr || *value == nullptr) return kLegacyOk;
    HeapRelease(*value);
    *value = nullptr;
    return kLegacyOk;
}

LegacyStatus DB_API SQLCloseQuery(TableHandle* table, ErrorTextBuffer error) {
    (void)error;
    ReleaseRowsetRecord(table);
    return kLegacyOk;
}
