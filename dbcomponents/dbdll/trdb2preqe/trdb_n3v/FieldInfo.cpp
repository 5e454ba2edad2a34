// FieldInfo.cpp - the fields of tables, stored-procedure results and queries: size-versioned
// copies that keep pointing at the same table record, and their release.
#include "HostRecords.h"

namespace {

// Smallest source sizes from which a copy takes the trailing fields.
constexpr uint32_t kFieldSizeWithFourthText = 48;
constexpr uint32_t kFieldSizeWithFurtherWord = 52;
static_assert(kFieldSizeWithFourthText >= HOST_FIELD_END(FieldInfo, fourthText));
static_assert(kFieldSizeWithFurtherWord >= HOST_FIELD_END(FieldInfo, furtherWord));

}  // namespace

bool CopyInto(FieldInfo& target, const FieldInfo& source) {
    target.table = source.table;
    target.fieldKind = source.fieldKind;
    bool whole = CopyText(target.name, source.name);
    whole &= CopyText(target.secondName, source.secondName);
    target.summaryKind = source.summaryKind;
    whole &= CopyText(target.thirdText, source.thirdText);
    target.valueType = source.valueType;
    target.byteSize = source.byteSize;
    target.word36 = source.word36;
    target.columnWord = source.columnWord;
    if (source.size >= kFieldSizeWithFourthText) whole &= CopyText(target.fourthText, source.fourthText);
    if (source.size >= kFieldSizeWithFurtherWord) target.furtherWord = source.furtherWord;
    return whole;
}

FieldInfo* CopyRecord(const FieldInfo* source) {
    bool whole = false;
    return NewCopy(source, whole);
}

void DestroyRecord(FieldInfo* field) {
    if (field == nullptr) return;
    hostFree(field->name);
    hostFree(field->secondName);
    hostFree(field->thirdText);
    hostFree(field->fourthText);
    hostFree(field);
}
