// TableInfo.cpp - the tables, views and stored procedures of table lists and queries, and the
// request record of DbFetchTableInfoEx: their size-versioned copies and their release.
#include "HostRecords.h"

namespace {

// Smallest source sizes from which a copy takes each trailing field of a table.
constexpr uint32_t kTableSizeWithFurtherText1 = 40;
// Each figure is compared with the size the source states. A source of 42 bytes therefore gives
// furtherText1 and furtherWord1 but not furtherText2, which needs 48.
constexpr uint32_t kTableSizeWithFurtherWord1 = 42;
constexpr uint32_t kTableSizeWithFurtherText2 = 48;
constexpr uint32_t kTableSizeWithExtraBytes = 58;
constexpr uint32_t kTableSizeWithSecondQualifiers = 64;
constexpr uint32_t kTableSizeWithFurtherWord2 = 66;
constexpr uint32_t kTableSizeWithFurtherWord3 = 68;
constexpr uint32_t kTableSizeWithProperties = 76;
// A threshold below the end of its field would let a copy read past a short source record, so a
// change of the record's layout that breaks this stops the build.
static_assert(kTableSizeWithFurtherText1 >= HOST_FIELD_END(TableInfo, furtherText1));
static_assert(kTableSizeWithFurtherWord1 >= HOST_FIELD_END(TableInfo, furtherWord1));
static_assert(kTableSizeWithFurtherText2 >= HOST_FIELD_END(TableInfo, furtherText2));
static_assert(kTableSizeWithExtraBytes >= HOST_FIELD_END(TableInfo, extraLength));
static_assert(kTableSizeWithSecondQualifiers >= HOST_FIELD_END(TableInfo, secondQualifiers));
static_assert(kTableSizeWithFurtherWord2 >= HOST_FIELD_END(TableInfo, furtherWord2));
static_assert(kTableSizeWithFurtherWord3 >= HOST_FIELD_END(TableInfo, furtherWord3));
static_assert(kTableSizeWithProperties >= HOST_FIELD_END(TableInfo, properties));

constexpr uint32_t kTableInfoHeaderSizeWithWord8 = 10;
static_assert(kTableInfoHeaderSizeWithWord8 >= HOST_FIELD_END(DbTableInfoHeader, word8));

// These fields are read without looking at the source's size, so the smallest source record must
// already hold all of them.
void copyLeadingFields(TableInfo& copy, const TableInfo& source) {
    copy.displayName = DupWideString(source.displayName);
    copy.secondName = DupWideString(source.secondName);
    copy.serverName = DupWideString(source.serverName);
    // This one count serves both qualifier arrays: the trailing copy sizes secondQualifiers by it,
    // and DestroyRecord frees both arrays with it.
    copy.qualifierCount = source.qualifierCount;
    copy.qualifiers = CopyTextArray(source.qualifierCount, source.qualifiers);
    copy.tableType = source.tableType;
    copy.alias = DupWideString(source.alias);
    copy.flag = source.flag;
    copy.linkable = source.linkable;
}

// A field the source is too small for keeps the value NewRecord gave it. With a size of 48, the
// copy takes everything up to furtherText2 and leaves the extra bytes, second qualifiers, later
// words and properties at their defaults. The copy's own size field is not taken from the source.
void copyTrailingFields(TableInfo& copy, const TableInfo& source) {
    const uint32_t size = source.size;
    if (size >= kTableSizeWithFurtherText1) copy.furtherText1 = DupWideString(source.furtherText1);
    if (size >= kTableSizeWithFurtherWord1) copy.furtherWord1 = source.furtherWord1;
    if (size >= kTableSizeWithFurtherText2) copy.furtherText2 = DupWideString(source.furtherText2);
    if (size >= kTableSizeWithExtraBytes) {
        copy.extraBytes = CopyBytes(source.extraBytes, source.extraLength);
        // The length follows the bytes actually copied, so a failed allocation cannot leave a
        // length that describes a null block.
        copy.extraLength = copy.extraBytes != nullptr ? source.extraLength : 0;
    }
    if (size >= kTableSizeWithSecondQualifiers)
        copy.secondQualifiers = CopyTextArray(source.qualifierCount, source.secondQualifiers);
    if (size >= kTableSizeWithFurtherWord2) copy.furtherWord2 = source.furtherWord2;
    if (size >= kTableSizeWithFurtherWord3) copy.furtherWord3 = source.furtherWord3;
    // The copy normally has an empty collection from NewRecord already, so the source's entries
    // are added to it. Replacing the pointer would lose that collection; a new one is made only
    // when NewRecord could not allocate its own.
    if (size >= kTableSizeWithProperties && source.properties != nullptr) {
        if (copy.properties != nullptr)
            copy.properties->addAll(source.properties);
        else
            copy.properties = CopyRecord(source.properties);
    }
}

}  // namespace

// A table starts with a property collection of its own. When only the collection cannot be
// allocated, the table is still returned with null properties, so users of the field must check
// it.
template <>
TableInfo* NewRecord<TableInfo>() {
    auto* table = NewRecordWithDefaults<TableInfo>();
    if (table == nullptr) return nullptr;
    table->properties = NewRecord<PropertyCollection>();
    return table;
}

// A null source gives a fresh default record; a null result means that the record itself could not
// be allocated.
TableInfo* CopyRecord(const TableInfo* source) {
    TableInfo* copy = NewRecord<TableInfo>();
    if (copy == nullptr || source == nullptr) return copy;
    copyLeadingFields(*copy, *source);
    copyTrailingFields(*copy, *source);
    return copy;
}

// The record goes last, because the pointers, the qualifier count and the ownership flag are all
// read from it while its parts are released.
void DestroyRecord(TableInfo* table) {
    if (table == nullptr) return;
    hostFree(table->displayName);
    hostFree(table->secondName);
    hostFree(table->serverName);
    FreeTextArray(table->qualifierCount, table->qualifiers);
    hostFree(table->alias);
    hostFree(table->furtherText1);
    hostFree(table->furtherText2);
    // Only a table marked as owner frees these bytes; without the mark they are left alone.
    if (table->ownsExtraBytes != 0) hostFree(table->extraBytes);
    FreeTextArray(table->qualifierCount, table->secondQualifiers);
    DestroyRecord(table->properties);
    hostFree(table);
}

DbTableInfoHeader* CopyRecord(const DbTableInfoHeader* source) {
    DbTableInfoHeader* copy = NewRecord<DbTableInfoHeader>();
    if (copy == nullptr || source == nullptr) return copy;
    copy->tableType = source->tableType;
    // A header whose stated size is below 10 bytes keeps the default word8.
    if (source->size >= kTableInfoHeaderSizeWithWord8) copy->word8 = source->word8;
    return copy;
}

void DestroyRecord(DbTableInfoHeader* header) {
    hostFree(header);
}
