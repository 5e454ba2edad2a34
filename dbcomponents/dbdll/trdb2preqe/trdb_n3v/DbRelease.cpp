// DbRelease.cpp - the release family: the host hands back every record, list, text, value buffer,
// blob and binding the driver gave it. Each accepts null and answers 0.
#include "DbBindingHandle.h"
#include "DbExportGuard.h"
#include "HostRecords.h"
#include "platform/GlobalMemory.h"

namespace {

// A list the host received with its count: a null array is nothing to free, and a count below 1
// leaves only the array.
template <typename Record>
void freeList(int32_t count, Record** array) {
    if (array == nullptr) return;
    DestroyRecordArray(count > 0 ? static_cast<uint32_t>(count) : 0, array);
}

template <typename Record>
DbError releaseRecord(Record* record) {
    return GuardDbExport([&] {
        DestroyRecord(record);
        return kDbOk;
    });
}

template <typename Record>
DbError releaseList(int32_t count, Record** array) {
    return GuardDbExport([&] {
        freeList(count, array);
        return kDbOk;
    });
}

}  // namespace

extern "C" {

DB_EXPORT DbError DB_API DbFreeBlob(void* block) {
    return GuardDbExport([&] {
        platform::freeGlobal(block);
        return kDbOk;
    });
}

DB_EXPORT DbError DB_API DbFreeFieldBinding(DbBindingHandle* binding) {
    return GuardDbExport([&] {
        delete binding;
        return kDbOk;
    });
}

DB_EXPORT DbError DB_API DbFreeFieldList(int32_t count, FieldInfo** fields) {
    return releaseList(count, fields);
}

DB_EXPORT DbError DB_API DbFreeForeignKeyInfoList(int32_t count, ForeignKeyInfo** keys) {
    return releaseList(count, keys);
}

DB_EXPORT DbError DB_API DbFreeLogonInfo(LogonInfo* info) {
    return releaseRecord(info);
}

DB_EXPORT DbError DB_API DbFreeParametersList(int32_t count, ParameterInfo** parameters) {
    return releaseList(count, parameters);
}

DB_EXPORT DbError DB_API DbFreePropertyCollection(PropertyCollection* collection) {
    return releaseRecord(collection);
}

DB_EXPORT DbError DB_API DbFreeServerFunctionInfo(ServerFunctionInfo* info) {
    return releaseRecord(info);
}

DB_EXPORT DbError DB_API DbFreeString(char16_t* text) {
    return GuardDbExport([&] {
        hostFree(text);
        return kDbOk;
    });
}

// One function under both names: a field value in a buffer of the driver's is freed as a text is.
DB_EXPORT DbError DB_API DbFreeFieldValue(void* value) noexcept
    __attribute__((alias(DB_API_SYMBOL(DbFreeString, 4))));

DB_EXPORT DbError DB_API DbFreeTableInfo(TableInfo* table) {
    return releaseRecord(table);
}

DB_EXPORT DbError DB_API DbFreeTableList(int32_t* count, TableInfo** tables) {
    return GuardDbExport([&] {
        // Without a count only the array can go.
        freeList(count != nullptr ? *count : 0, tables);
        return kDbOk;
    });
}

}  // extern "C"
