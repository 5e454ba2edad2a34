// ForeignKeyInfo.cpp - the foreign keys between two tables, each with its column names, and their
// release.
#include "HostRecords.h"

template <>
ForeignKeyInfo* NewRecord<ForeignKeyInfo>() {
    auto* key = NewRecordWithDefaults<ForeignKeyInfo>();
    if (key == nullptr) return nullptr;
    key->columns = NewRecord<ForeignKeyColumns>();
    return key;
}

void DestroyRecord(ForeignKeyColumns* columns) {
    if (columns == nullptr) return;
    hostFree(columns->firstTable);
    hostFree(columns->secondTable);
    // Both arrays are freed by the one columnCount, so each must hold that many entries: a larger
    // count reads past the end, a smaller one leaks names.
    FreeTextArray(columns->columnCount, columns->firstColumns);
    FreeTextArray(columns->columnCount, columns->secondColumns);
    hostFree(columns);
}

void DestroyRecord(ForeignKeyInfo* key) {
    if (key == nullptr) return;
    hostFree(key->firstText);
    hostFree(key->secondText);
    // Null when NewRecord could not allocate the columns; such a key is still released whole.
    DestroyRecord(key->columns);
    hostFree(key);
}
