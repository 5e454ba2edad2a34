// ListConversion.cpp - sort entries, group entries and clause additions from the host's query,
// each text a narrow heap copy in the code page taken once per conversion.
#include "ListConversion.h"

#include <algorithm>
#include <limits>

#include "ConvertShared.h"
#include "LegacyQueryRecords.h"
#include "trdb_n3v/CurrentCodePage.h"

namespace {

// The field of a sort or group item that names one; null for an item the lists leave out.
template <typename Item>
const FieldInfo* fieldOf(const Item* item) {
    return item != nullptr ? item->field : nullptr;
}

// Fills the entries from the items that name a field, in order, while entries are left: the
// number filled.
template <typename Item, typename Entry, typename Fill>
uint16_t fillEntries(uint32_t count, Item* const* items, Entry* entries, uint16_t capacity,
                     Fill fill) {
    NarrowCopier narrow(GetCurrentCodePage());
    uint16_t filled = 0;
    for (uint32_t i = 0; i < count && filled < capacity; ++i) {
        const FieldInfo* field = fieldOf(items[i]);
        if (field == nullptr) {
            ReportConvertFault("FALSE");
            continue;
        }
        Entry entry = entries[filled];
        entry.fieldName = narrow.copy(field->name);
        entry.tableAlias = narrow.aliasOf(*field);
        fill(entry, *items[i]);
        entries[filled++] = entry;
    }
    return filled;
}

ClauseAddition narrowAddition(const ClauseText& text, NarrowCopier& narrow) {
    ClauseAddition addition;
    addition.replace = static_cast<int16_t>(text.replace & 0xFFFFu);
    addition.before = narrow.copy(text.before);
    addition.after = narrow.copy(text.after);
    return addition;
}

}  // namespace

void ConvertSortList(uint32_t count, SortItem* const* items, SortList* list) {
    if (list == nullptr || (count > 0 && items == nullptr)) {
        ReportConvertFault("FALSE");
        return;
    }
    list->count = fillEntries(count, items, list->entries, list->count,
                              [](SortEntry& entry, const SortItem& item) {
                                  entry.ascending = static_cast<int16_t>(item.ascending);
                              });
}

void ConvertGroupList(uint32_t count, GroupItem* const* items, GroupList* list) {
    if (list == nullptr || (count > 0 && items == nullptr)) {
        ReportConvertFault("FALSE");
        return;
    }
    const uint16_t entries =
        static_cast<uint16_t>(std::min<uint32_t>(count, std::numeric_limits<uint16_t>::max()));
    if (!ReplaceGroupEntries(*list, entries)) {
        ReportConvertFault("FALSE");
        return;
    }
    list->count = fillEntries(count, items, list->entries, entries,
                              [](GroupEntry&, const GroupItem&) {});
}

LegacyStatus ConvertClauseTexts(const ClauseTexts* texts, SqlClauseAdditions* additions) {
    if (texts == nullptr || additions == nullptr) return kLegacyOk;
    NarrowCopier narrow(GetCurrentCodePage());
    additions->from = narrowAddition(texts->from, narrow);
    additions->where = narrowAddition(texts->where, narrow);
    additions->orderBy = narrowAddition(texts->orderBy, narrow);
    return kLegacyOk;
}
