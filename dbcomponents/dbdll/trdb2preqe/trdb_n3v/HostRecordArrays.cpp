// HostRecordArrays.cpp - the query engine's allocators of record arrays: every element a new
// record, and what a failure leaves freeable by the list releases.
#include "HostRecords.h"

namespace {

template <typename Record>
DbError allocRecordArray(int32_t* count, Record*** array) {
    if (*count < 1) return kDbOk;
    *array = NewPointerArray<Record>(static_cast<size_t>(*count));
    if (*array == nullptr) return kDbOutOfMemory;
    for (int32_t i = 0; i < *count; ++i) {
        (*array)[i] = NewRecord<Record>();
        if ((*array)[i] == nullptr) return kDbOutOfMemory;
    }
    return kDbOk;
}

}  // namespace

DbError AllocTableInfoArray(int32_t* count, TableInfo*** array) {
    return allocRecordArray(count, array);
}

DbError AllocFieldArray(int32_t* count, FieldInfo*** array) {
    return allocRecordArray(count, array);
}

DbError AllocForeignKeyInfoArray(int32_t* count, ForeignKeyInfo*** array) {
    return allocRecordArray(count, array);
}
