// SqlClauses.cpp - columns are always written alias "." name; the select list, FROM and link
// writers alias the caller's table names in place, the ORDER BY and GROUP BY writers alias
// copies.
#include "SqlClauses.h"

#include <string>

#include "LanguageModule.h"
#include "LegacyMessages.h"
#include "RowsetRecords.h"
#include "TableAliases.h"
#include "platform/Resources.h"

namespace {

// The highest lookup type BuildLinkText accepts. The type is added to a string number in
// linkOperator, so a larger one would load some other string.
constexpr uint16_t kLastLookupType = kLookupNotEqual;

// Indexed by a summary's aggregate kind, so the order must follow the kinds: 0 opens nothing, 1
// gives "SUM (" and 5 "COUNT (". The closing parenthesis is written by writeSummaries.
const char* kAggregateOpenings[] = {"", "SUM (", "AVG (", "MAX (", "MIN (", "COUNT ("};

// The running state of one select list.
struct SelectListState {
    uint16_t resultColumns = 0;  // written so far, over all tables
    bool columnWritten = false;
    char aliasCharacter = '_';
};

void writeColumn(SelectListState& state, const char* alias, const char* column,
                 ClauseOutput& out) {
    // The flag lives in the state shared by all tables, so the comma also separates the last
    // column of one table from the first of the next.
    if (state.columnWritten) out.append(", ");
    state.columnWritten = true;
    AppendColumnReference(out, alias, column);
}

// The selected columns of one table, or the key columns of the last, into its record's entries.
LegacyStatus writeColumns(const FieldList& list, RowsetRecord& record, bool keys,
                          SelectListState& state, ClauseOutput& out) {
    // A stored procedure's column is numbered by its place in the field list, so the field at
    // position 4 is result column 5 whatever is selected before it. Other tables take the running
    // count: after 3 and 2 selected columns, the first key column of the last table is result
    // column 6.
    const bool procedure = list.tableKind == kTableKindProcedure;
    // Memo files are made only when the output is really written; a measuring pass fills the
    // column entries without them.
    return FillRowsetColumns(
        list, record, keys, !out.measuring(),
        [&](const FieldDescription& field, uint16_t position, RowsetColumn& column) {
            writeColumn(state, list.tablePart, field.name, out);
            // Counted before the entry is filled, so result columns start at 1.
            ++state.resultColumns;
            FillRowsetColumn(column, field, position, keys,
                             procedure ? static_cast<uint16_t>(position + 1) : state.resultColumns);
        });
}

LegacyStatus writeTable(TableHandle& table, FieldList& list, bool first, bool last,
                        SelectListState& state, ClauseOutput& out) {
    table.firstTable = first ? 1 : 0;
    table.lastTable = last ? 1 : 0;
    // The handle may still own a record from an earlier pass over the same table; creating a new
    // one over it would lose the old arrays and memo files.
    ReleaseRowsetRecord(&table);
    if (list.fieldCount > 0 && list.fields == nullptr) return kLegacyBadArgument;
    table.rowset = CreateRowsetRecord(list);
    if (table.rowset == nullptr) return kLegacyOutOfMemory;
    // Must come before the columns, which use this text as their alias.
    MakeAliasInPlace(list.tablePart, state.aliasCharacter);
    LegacyStatus status = writeColumns(list, *table.rowset, false, state, out);
    // The key columns follow the selected columns of every table, because only the last table
    // writes them and it does so after its own selected ones.
    if (status == kLegacyOk && last) status = writeColumns(list, *table.rowset, true, state, out);
    // A table is either described whole by its record or has none.
    if (status != kLegacyOk) ReleaseRowsetRecord(&table);
    return status;
}

// The summary items that are computed columns, after the columns of the tables.
LegacyStatus writeSummaries(const QueryParts& query, SelectListState& state, ClauseOutput& out) {
    // Suppressed summaries or a missing array are no error: the list then ends with the tables'
    // columns.
    if (query.suppressSummaries != 0 || query.summaries == nullptr) return kLegacyOk;
    for (uint16_t i = 0; i < query.summaryCount; ++i) {
        SummaryItem* item = query.summaries[i];
        // Items that are not computed columns are passed over and keep their `position`.
        if (item == nullptr || !IsComputedItem(*item)) continue;
        const uint16_t aggregate = item->aggregateKind;
        // Checked before the kind is used as an index into the openings. Long values are refused
        // even without an aggregate.
        if (aggregate > kAggregateCount || IsLongValueType(item->valueType))
            return kLegacyNotSupported;
        // Tests the output, not the state, so a list made of summaries alone starts without a
        // separator.
        if (!out.empty()) out.append(ListSeparator(query));
        out.append(kAggregateOpenings[aggregate]);
        // The operand is an expression's text when the item is flagged as one, or when it has an
        // aggregate but no table; otherwise it is a column, whose table alias is changed in the
        // item itself.
        if (item->expressionFlag != 0 || (item->tableAlias == nullptr && aggregate != 0)) {
            const char* expression = query.expressionText(item->fieldName);
            out.append(expression != nullptr ? expression : "");
        } else {
            AppendColumnReference(out, MakeAliasInPlace(item->tableAlias, state.aliasCharacter),
                                  item->fieldName);
        }
        if (aggregate != kAggregateNone) out.append(")");
        // The summary's result column, counted on from the tables' columns: after 6 of those the
        // first summary gets 7.
        item->position = ++state.resultColumns;
    }
    return kLegacyOk;
}

// A query without tables passes, whatever its array pointers are; its select list can still
// consist of summaries.
bool tablesGiven(const QueryParts& query) {
    return query.tableCount == 0 || (query.tables != nullptr && query.fieldLists != nullptr);
}

// The comparison of a lookup type, read 8-bit from the language's resources.
std::string linkOperator(uint16_t lookupType) {
    // The operator strings must be numbered in the order of the lookup types, since the type is
    // simply added to the first number. The buffer has one character more than kLoadedStringChars
    // for the terminator.
    char loaded[kLoadedStringChars + 1] = {};
    platform::loadString(CurrentLanguageModule(), kStringLinkOperators + lookupType, loaded,
                         sizeof loaded);
    return loaded;
}

// Tests each pointer itself, because the sort and group writers do not go through tablesGiven.
bool firstTableIsProcedure(const QueryParts& query) {
    return query.tableCount > 0 && query.tables != nullptr && query.tables[0] != nullptr &&
           query.tables[0]->tableKind == kTableKindProcedure;
}

// One sort or group entry's operand: the named expression's text for an entry without table,
// else alias "." field on an aliased copy of the entry's table text.
void writeEntryOperand(const QueryParts& query, const char* fieldName, const char* tableAlias,
                       char aliasCharacter, ClauseOutput& out) {
    if (tableAlias == nullptr) {
        const char* expression = query.expressionText(fieldName);
        out.append(expression != nullptr ? expression : "");
        return;
    }
    // The aliased copy is a temporary that lives until the call returns, so its text must not be
    // kept beyond it.
    AppendColumnReference(out, AliasOf(tableAlias, aliasCharacter).c_str(), fieldName);
}

// The entries of a sort or group list, the list separator between them, each its operand and
// then what `after` writes behind it; nothing without a list or when the first table is a stored
// procedure.
template <typename List, typename After>
LegacyStatus writeEntryList(const QueryParts& query, const List* list, ClauseOutput& out,
                            After after) {
    // No list, or a procedure as first table, gives an empty clause, which the assembly then
    // leaves out. A list that counts entries but has no array is an error.
    if (list == nullptr || firstTableIsProcedure(query)) return kLegacyOk;
    if (list->count > 0 && list->entries == nullptr) return kLegacyBadArgument;
    const char aliasCharacter = AliasCharacter();
    for (uint16_t i = 0; i < list->count; ++i) {
        const auto& entry = list->entries[i];
        if (i > 0) out.append(ListSeparator(query));
        writeEntryOperand(query, entry.fieldName, entry.tableAlias, aliasCharacter, out);
        after(entry);
    }
    return kLegacyOk;
}

}  // namespace

// Writing the list also changes the caller's tables: their first and last flags, their records and
// their alias texts. When a later table fails, the earlier ones keep the records made for them.
LegacyStatus WriteSelectList(const QueryParts& query, ClauseOutput& out) {
    if (!tablesGiven(query)) return kLegacyBadArgument;
    SelectListState state;
    state.aliasCharacter = AliasCharacter();
    for (uint16_t t = 0; t < query.tableCount; ++t) {
        TableHandle* table = query.tables[t];
        FieldList* list = query.fieldLists[t];
        if (table == nullptr || list == nullptr) return kLegacyBadArgument;
        // A single table is both first and last, so it writes its selected and its key columns.
        const LegacyStatus status =
            writeTable(*table, *list, t == 0, t + 1 == query.tableCount, state, out);
        if (status != kLegacyOk) return status;
    }
    return writeSummaries(query, state, out);
}

// The alias is made from the same table text as in the select list, so the references there match
// the names declared here. Each entry is the handle's table name, a blank and the alias.
LegacyStatus WriteFromList(const QueryParts& query, ClauseOutput& out) {
    if (!tablesGiven(query)) return kLegacyBadArgument;
    const char aliasCharacter = AliasCharacter();
    for (uint16_t t = 0; t < query.tableCount; ++t) {
        const TableHandle* table = query.tables[t];
        FieldList* list = query.fieldLists[t];
        if (table == nullptr || list == nullptr) return kLegacyBadArgument;
        if (t > 0) out.append(ListSeparator(query));
        out.append(table->name != nullptr ? table->name : "");
        out.append(" ");
        const char* alias = MakeAliasInPlace(list->tablePart, aliasCharacter);
        out.append(alias != nullptr ? alias : "");
    }
    return kLegacyOk;
}

LegacyStatus BuildLinkText(const LinkRecord& link, const QueryParts& query, ClauseOutput& out,
                           bool& first) {
    FieldList* from = link.fromTable;
    FieldList* to = link.toTable;
    const uint16_t pairs = link.pairCount;
    // The pair count is checked before the field arrays are read up to it, and the lookup type
    // before it selects a string.
    if (from == nullptr || to == nullptr || pairs > kMaxLinkFieldPairs ||
        link.lookupType > kLastLookupType)
        return kLegacyBadArgument;
    // A link without pairs writes nothing and leaves `first` alone, so the next link does not
    // begin with a connector.
    if (pairs == 0) return kLegacyOk;
    if (from->fields == nullptr || to->fields == nullptr) return kLegacyBadArgument;
    const char aliasCharacter = AliasCharacter();
    const char* fromAlias = MakeAliasInPlace(from->tablePart, aliasCharacter);
    const char* toAlias = MakeAliasInPlace(to->tablePart, aliasCharacter);
    const std::string comparison = linkOperator(link.lookupType);
    for (uint16_t i = 0; i < pairs; ++i) {
        const uint16_t fromField = link.fromFields[i];
        const uint16_t toField = link.toFields[i];
        // Checked pair by pair, so earlier pairs may already be in `out` when this fails; the text
        // is only usable after kLegacyOk.
        if (fromField >= from->fieldCount || toField >= to->fieldCount) return kLegacyBadArgument;
        // `first` belongs to the caller and spans all links: a link of 2 pairs followed by one of
        // 1 gives three comparisons with two connectors.
        if (!first) out.append(AndConnector(query));
        first = false;
        AppendColumnReference(out, fromAlias, from->fields[fromField].name);
        // Appended just as loaded, so any blanks around the operator have to come from the
        // resource string.
        out.append(comparison);
        AppendColumnReference(out, toAlias, to->fields[toField].name);
    }
    return kLegacyOk;
}

LegacyStatus WriteLinks(const QueryParts& query, ClauseOutput& out) {
    if (query.linkCount > 0 && query.links == nullptr) return kLegacyBadArgument;
    bool first = true;
    for (uint16_t i = 0; i < query.linkCount; ++i) {
        const LinkRecord* link = query.links[i];
        // A null link is skipped, whereas a null table or field list makes the select and FROM
        // writers fail.
        if (link == nullptr) continue;
        const LegacyStatus status = BuildLinkText(*link, query, out, first);
        if (status != kLegacyOk) return status;
    }
    return kLegacyOk;
}

LegacyStatus WriteOrderBy(const QueryParts& query, ClauseOutput& out) {
    return writeEntryList(query, query.sort, out, [&out](const SortEntry& entry) {
        // The direction is written for ascending entries too, right behind the operand and before
        // the next separator.
        out.append(entry.ascending != 0 ? " ASC" : " DESC");
    });
}

LegacyStatus WriteGroupBy(const QueryParts& query, ClauseOutput& out) {
    // Group entries have no direction, so nothing is written behind the operand.
    return writeEntryList(query, query.group, out, [](const GroupEntry&) {});
}
