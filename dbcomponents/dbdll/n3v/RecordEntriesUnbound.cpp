// RecordEntriesUnbound.cpp - entries of the record-reading group that no slot of the entry-point
// table holds and nothing calls: the record estimate of a table, and ranged reading and record
// positions, which the driver never provides.
#include "LegacyHeap.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/RowsetRecord.h"
#include "olddb/TableHandle.h"

// Answers each call from its arguments and, for the estimate, from the table's rowset record; no
// statement is run and the error buffer is left as it was. The estimate is the count
// EstimateRecordCount filed there. A recorded 0 counts as no estimate, so a null table, a missing
// record and a 0 all read as 1. The position entries differ: asking succeeds with 0, setting is
// refused.
LegacyStatus DB_API SQLGetRecordEstimate(TableHandle* table, uint32_t* estimate,
                                         ErrorTextBuffer error) {
    (void)error;
    if (estimate == nullptr) return kLegacyBadArgument;
    const RowsetRecord* rowset = table != nullptr ? table->rowset : nullptr;
    const uint16_t recorded = rowset != nullptr ? rowset->recordEstimate : 0;
    *estimate = recorded != 0 ? recorded : 1;
    return kLegacyOk;
}

LegacyStatus DB_API SQLReadRecordRangeEx(uintptr_t first, uintptr_t second, uintptr_t third,
                                         uintptr_t fourth, uintptr_t fifth, uintptr_t sixth,
                                         uintptr_t seventh, uintptr_t eighth, uintptr_t ninth,
                                         uintptr_t tenth, ErrorTextBuffer error) {
    (void)first;
    (void)second;
    (void)third;
    (void)fourth;
    (void)fifth;
    (void)sixth;
    (void)seventh;
    (void)eighth;
    (void)ninth;
    (void)tenth;
    (void)error;
    return kLegacyNotSupported;
}

LegacyStatus DB_API SQLReadRecordRange(uintptr_t first, uintptr_t second, uintptr_t third,
                                       uintptr_t fourth, uintptr_t fifth, uintptr_t sixth,
                                       uintptr_t seventh, ErrorTextBuffer error) {
    // The shorter form has no eighth to tenth argument, so zeros fill them and both forms share
    // one answer.
    return SQLReadRecordRangeEx(first, second, third, fourth, fifth, sixth, seventh, 0, 0, 0,
                                error);
}

LegacyStatus DB_API SQLGetRecordPosition(uintptr_t table, uint32_t* position,
                                         ErrorTextBuffer error) {
    (void)table;
    (void)error;
    // The position is optional here, unlike the estimate's pointer: null still succeeds.
    if (position != nullptr) *position = 0;
    return kLegacyOk;
}

LegacyStatus DB_API SQLFreeRecordBlock(void** block, ErrorTextBuffer error) {
    (void)error;
    if (block == nullptr) return kLegacyOk;
    // The block must come from the legacy heap. Clearing the caller's pointer afterwards keeps a
    // second call from releasing the same address again.
    HeapRelease(*block);
    *block = nullptr;
    return kLegacyOk;
}

LegacyStatus DB_API SQLSetRecordPosition(uintptr_t table, ErrorTextBuffer error) {
    (void)table;
    (void)error;
    return kLegacyNotSupported;
}
