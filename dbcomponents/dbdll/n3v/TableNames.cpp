// TableNames.cpp - taking a name apart at its points into a TableNameInfo, stripping the "Proc("
// wrapper that marks a stored procedure, and the entries that split and free names.
#include "TableNames.h"

#include <cstring>
#include <memory>

#include "LegacyHeap.h"
#include "LegacyText.h"
#include "WaitCursor.h"
#include "olddb/LegacyEntryPoints.h"

namespace {

// The qualifiers before the table part (the text before its point): the owner alone, or the
// database and the owner when the prefix has a point of its own. False when memory runs out.
bool splitQualifiers(TableNameInfo& info, const char* name, size_t prefixLength) {
    std::unique_ptr<char, void (*)(void*)> prefix(HeapCopyText(name, prefixLength), HeapRelease);
    if (prefix == nullptr) return false;
    const char* point = FindLastChar(prefix.get(), '.');
    const uint32_t count = point != nullptr ? 2 : 1;
    char** qualifiers = HeapNewArray<char*>(count);
    if (qualifiers == nullptr) return false;
    info.qualifiers = qualifiers;
    info.qualifierCount = count;
    if (point == nullptr) {
        qualifiers[0] = prefix.release();
        return true;
    }
    qualifiers[0] = HeapCopyText(prefix.get(), static_cast<size_t>(point - prefix.get()));
    qualifiers[1] = HeapCopyText(point + 1);
    return qualifiers[0] != nullptr && qualifiers[1] != nullptr;
}

}  // namespace

void StripProcWrapper(char* name) {
    char* wrapper = FindSubstring(name, kProcWrapperPrefix.data());
    if (wrapper == nullptr) return;
    const char* close = FindLastChar(name, ')');
    if (close == nullptr || close < wrapper) return;
    const char* inner = wrapper + kProcWrapperPrefix.size();
    const size_t innerLength = static_cast<size_t>(close - inner);
    std::memmove(wrapper, inner, innerLength);
    wrapper[innerLength] = '\0';
}

TableNameInfo* SplitTableName(const char* name) {
    std::unique_ptr<TableNameInfo, TableNameInfoDeleter> info(HeapNew<TableNameInfo>());
    if (info == nullptr) return nullptr;
    info->wholeName = HeapCopyText(name);
    if (info->wholeName == nullptr) return nullptr;
    const char* point = FindLastChar(name, '.');
    info->tablePart = HeapCopyText(point != nullptr ? point + 1 : name);
    if (info->tablePart == nullptr) return nullptr;
    if (point != nullptr && !splitQualifiers(*info, name, static_cast<size_t>(point - name)))
        return nullptr;
    return info.release();
}

void FreeTableNameInfo(TableNameInfo* info) {
    if (info == nullptr) return;
    char** qualifiers = info->qualifiers;
    if (qualifiers != nullptr) {
        for (uint32_t i = 0; i < info->qualifierCount; ++i) HeapRelease(qualifiers[i]);
        HeapRelease(qualifiers);
    }
    HeapRelease(info->tablePart);
    HeapRelease(info->wholeName);
    HeapRelease(info);
}

LegacyStatus DB_API SQLGetTableInfo(ConnectionRecord* connection, const char* name,
                                    TableNameInfo** info, ErrorTextBuffer error) {
    (void)connection;
    (void)error;
    WaitCursor wait;
    if (info == nullptr) return kLegacyBadArgument;
    *info = nullptr;
    if (name == nullptr) return kLegacyBadArgument;
    *info = SplitTableName(name);
    return *info != nullptr ? kLegacyOk : kLegacyOutOfMemory;
}

LegacyStatus DB_API SQLFreeTableInfo(TableNameInfo** info, ErrorTextBuffer error) {
    (void)error;
    if (info == nullptr) return kLegacyOk;
    FreeTableNameInfo(*info);
    *info = nullptr;
    return kLegacyOk;
}
