// RowsetHandle.cpp - a rowset's statements from opening to closing: each query table opened and
// described, the query's fields bound to their columns, the reading mode chosen, the query
// converted into the legacy records and run through the best execute entry the legacy driver
// offers, and everything released again.
#include "RowsetHandle.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "ConvertShared.h"
#include "CurrentCodePage.h"
#include "FieldConversion.h"
#include "HostMemory.h"
#include "LegacyQueryRecords.h"
#include "LinkConversion.h"
#include "ListConversion.h"
#include "Logger.h"
#include "MessageResources.h"
#include "NarrowStrings.h"
#include "PreQEN3VDll.h"
#include "SelectionConversion.h"
#include "ServerHandle.h"
#include "TextConversion.h"
#include "ValueText.h"
#include "olddb/FieldList.h"
#include "olddb/IndexList.h"
#include "olddb/QueryRecords.h"
#include "olddb/SelectionRecords.h"
#include "olddb/TableHandle.h"
#include "platform/WideFormat.h"

using MorlibKQ500::SWCharString;

namespace {

constexpr const char* kAssertSource = "RowsetHandle";
constexpr int32_t kFieldNotFoundLine = 334;

// The largest selected row or key buffer the legacy records can describe (16-bit sizes).
constexpr uint32_t kMaxRowBytes = 0xFFFF;

bool isEmptyName(const char* name) { return name == nullptr || name[0] == '\0'; }

// Accepts a null field because it serves as the predicate of any_of and count_if over the query's
// raw field array.
bool isComputed(const FieldInfo* field) { return field != nullptr && IsComputedField(*field); }

// Space a column takes in the row buffer. The buffer length wins over the declared length when it
// is set, and a string gets one byte more for its terminator: a string with buffer length 0 and
// declared length 20 takes 21 bytes.
uint32_t rowBytesOf(const FieldDescription& column) {
    const uint32_t length = column.bufferLength != 0 ? column.bufferLength : column.declaredLength;
    return length + (column.valueType == kLegacyString ? 1 : 0);
}

// The bytes of a key value in its legacy form: the row form of the fixed types, a string's
// declared length and its terminator.
uint32_t keyValueBytes(const FieldDescription& column) {
    switch (column.valueType) {
    case kLegacyNumber:
    case kLegacyCurrency:
    case kLegacyDateTime:
    case kLegacyInt64:
    case kLegacyUInt64:
        return 8;
    case kLegacyInt32:
    case kLegacyDate:
        return 4;
    case kLegacyInt16:
    case kLegacyBoolean:
        return 2;
    default:
        // Widened before the addition so that the terminator's byte cannot wrap a 16-bit length. A
        // declared length of 20 gives 21 bytes.
        return static_cast<uint32_t>(column.declaredLength) + 1;
    }
}

// The converted items of a selection, released with the holder.
struct SelectionItems {
    // Filled through the addresses of both members by ConvertRecordSelection. Copying is disabled
    // because two holders would free the same array twice.
    SelectionItem** items = nullptr;
    uint32_t count = 0;
    SelectionItems() = default;
    SelectionItems(const SelectionItems&) = delete;
    SelectionItems& operator=(const SelectionItems&) = delete;
    ~SelectionItems() {
        const int32_t n = static_cast<int32_t>(count);
        FreePointerArray(items, &n);
    }
    // The item that keyed reading looks at; null when the conversion gave none.
    const SelectionItem* last() const { return count != 0 ? items[count - 1] : nullptr; }
};

// Whether `node` gives the selection conversion at least one item.
bool givesItems(const SelectionNode* node) {
    // Runs a trial conversion and throws its items away when the holder goes out of scope. A
    // failed conversion counts as giving no items.
    SelectionItems converted;
    return ConvertRecordSelection(node, &converted.items, &converted.count,
                                  g_preQEN3VDll.GetIndexSupport(), nullptr) == kLegacyOk &&
           converted.count != 0;
}

// The key column of an index entry: the description column at its first field number.
FieldDescription* keyColumnOf(const FieldList& description, const IndexDescription& entry) {
    // Returns a pointer into the description, not a copy. Field numbers are used as positions from
    // 0, so with five columns the number 4 is the last valid one and 5 gives null.
    if (entry.fieldNumbers == nullptr || description.fields == nullptr) return nullptr;
    const uint16_t position = entry.fieldNumbers[0];
    return position < description.fieldCount ? &description.fields[position] : nullptr;
}

// The legacy records of one execute, released on every way out.
struct ExecuteRecords {
    // Members start out null or zero, so the destructor can run after any step of execute,
    // including one that left by an exception. The selection items release themselves through
    // their own holder.
    SortList* sort = nullptr;
    GroupList* group = nullptr;
    SelectionItems selection;
    LinkRecord** links = nullptr;
    uint16_t linkCount = 0;
    SqlClauseAdditions additions;
    ExpressionItem** expressions = nullptr;
    uint32_t expressionCount = 0;

    ExecuteRecords() = default;
    ExecuteRecords(const ExecuteRecords&) = delete;
    ExecuteRecords& operator=(const ExecuteRecords&) = delete;
    ~ExecuteRecords() {
        DeleteSortList(sort);
        DeleteGroupList(group);
        FreeLinkArray(&links, linkCount);
        FreeClauseAdditions(&additions);
        const int32_t count = static_cast<int32_t>(expressionCount);
        FreeNameRecordArray(expressions, &count);
    }
};

// Carries a legacy status out of nested steps as an exception. Callers must run below
// buildAndExecute, which catches it and turns it back into a status.
[[noreturn]] void fail(LegacyStatus status) { throw static_cast<OLD_DB::PhysDbError>(status); }

void check(LegacyStatus status) {
    if (status != kLegacyOk) fail(status);
}

// A driver message into the error buffer, cut to the buffer.
void writeMessage(ErrorTextBuffer error, const SWCharString& message) {
    CopyWideBoundedTerminated(error, message.c_str(), kErrorTextChars);
}

}  // namespace

// Marks the server as having an open rowset; the destructor takes the mark back. The owner is held
// as a plain pointer and must outlive the rowset.
DbRowsetHandle::DbRowsetHandle(DbServerHandle* owner) : owner_(owner) {
    if (owner_ != nullptr) owner_->setRowsetOpen(true);
}

DbRowsetHandle::~DbRowsetHandle() {
    if (owner_ != nullptr) owner_->setRowsetOpen(false);
    // Done while the descriptions still exist, because the saved names are written back into them.
    // Closing them first would leave nothing valid to write to.
    restoreTableNames();
    char16_t error[kErrorTextChars] = {};
    // Runs over the vectors' real size and not statementCount, which is set before they are sized.
    // A query with three tables but a null table array leaves the count at 3 and the vectors
    // empty.
    for (uint32_t i = 0; i < tableHandles.size(); ++i) {
        // The query's row records and memo files go before their table.
        if (tableHandles[i] != nullptr && g_preQEN3VDll.SQLCloseQuery != nullptr)
            g_preQEN3VDll.SQLCloseQuery(tableHandles[i], error);
        if (owner_ == nullptr) continue;
        // The buffer is emptied before each call so that a message from the previous step does not
        // carry over. Statuses are ignored here, as a destructor has no one to report them to.
        error[0] = u'\0';
        owner_->closeTableAndDescription(&tableHandles[i], &descriptions[i], error);
        error[0] = u'\0';
        if (indexLists[i] != nullptr) owner_->freeIndexList(&indexLists[i], error);
    }
    // The array has one entry for each query field, so fieldCount must still be the value it was
    // built with.
    FreeSummaryItems(&summaryItems, fieldCount);
    hostFree(columnMap);
    // The options record is packed: its tree pointer is copied out, never pointed at.
    SelectionTreeNode* tree = executeOptions.selectionTree;
    FreeLegacyNodeTree(&tree);
    executeOptions.selectionTree = nullptr;
}

ConnectionRecord* DbRowsetHandle::connection() const {
    return owner_ != nullptr ? owner_->connection() : nullptr;
}

SWCharString DbRowsetHandle::language() const {
    return owner_ != nullptr ? owner_->language() : SWCharString();
}

// Must run before bindFields, which takes a column already marked as selected to be read by an
// earlier field. A mark left standing would leave a field without its column entry.
void DbRowsetHandle::clearFieldFlags(FieldList* description) {
    description->selectedCount = 0;
    description->keySize = 0;
    description->keyFieldCount = 0;
    for (uint16_t i = 0; i < description->fieldCount && description->fields != nullptr; ++i) {
        FieldDescription& column = description->fields[i];
        column.selected = 0;
        column.selectedOffset = 0;
        column.keyField = 0;
        column.keyOffset = 0;
    }
}

// Gives each description its own table name back and frees the alias copy that stood in for it.
// The list is cleared at the end, so the second call, from the destructor, finds nothing to free
// again.
void DbRowsetHandle::restoreTableNames() {
    for (const SavedTableName& name : savedTableNames_) {
        if (descriptions[name.statement] != nullptr)
            descriptions[name.statement]->tablePart = name.saved;
        hostFree(name.aliasCopy);
    }
    savedTableNames_.clear();
}

LegacyStatus DbRowsetHandle::prepareStatements(QueryDescription* query, ExtParamList** parameters,
                                               void** extendedParameters, ErrorTextBuffer error) {
    // Both parameter lists stay empty until queries read stored procedures.
    (void)parameters;
    (void)extendedParameters;
    statementCount = query->tableCount;
    if (statementCount == 0 || query->tables == nullptr) return kLegacyBadArgument;
    // All per-statement vectors are sized together, before any table is opened. The destructor and
    // the read functions index them in parallel.
    tableHandles.assign(statementCount, nullptr);
    descriptions.assign(statementCount, nullptr);
    indexLists.assign(statementCount, nullptr);
    rowBuffers.assign(statementCount, {});
    keyBuffers.assign(statementCount, {});
    nullIndicators.assign(statementCount, {});
    keyNullIndicators.assign(statementCount, {});
    fieldCount = query->fieldCount;
    if (fieldCount == 0 || query->fields == nullptr) return kLegacyBadArgument;
    // Fields without a column entry, such as computed ones, keep statement number 0 and a null
    // entry.
    statementNumbers.assign(fieldCount, 0);
    columnEntries.assign(fieldCount, nullptr);
    // Needed before the statements are prepared for execution decisions, since a computed field
    // rules out keyed reading.
    hasComputedFields_ = std::any_of(query->fields, query->fields + fieldCount, isComputed);
    // Stops at the first failure. Tables opened so far stay in the vectors and are closed by the
    // destructor.
    for (uint32_t i = 0; i < statementCount; ++i) {
        const LegacyStatus status = prepareStatement(query, i, error);
        if (status != kLegacyOk) return status;
    }
    return kLegacyOk;
}

LegacyStatus DbRowsetHandle::prepareStatement(QueryDescription* query, uint32_t statement,
                                              ErrorTextBuffer error) {
    const TableInfo* table = query->tables[statement];
    if (table == nullptr) return kLegacyBadArgument;
    // Added before any step that can fail, so that the alias sits at the same position as its
    // statement, which bindFields relies on.
    tableAliases.emplace_back(table->alias);
    // Stored procedures join queries with their parameters.
    if (table->tableType == kTableTypeProcedure) return kLegacyNotSupported;

    char* aliasCopy = NarrowCopy(table->alias, GetCurrentCodePage());
    const LegacyStatus opened = owner_->openTableAndDescribe(table, &tableHandles[statement],
                                                             &descriptions[statement], error);
    if (opened != kLegacyOk) {
        // The copy is not yet in savedTableNames_, so it has to be freed here; from the next step
        // on restoreTableNames takes care of it.
        hostFree(aliasCopy);
        return opened;
    }
    FieldList* description = descriptions[statement];
    // The original pointer is saved before it is overwritten. While the query is being built the
    // description goes by its alias, which is what findKeyCondition compares with the selection
    // items.
    savedTableNames_.push_back(SavedTableName{statement, description->tablePart, aliasCopy});
    description->tablePart = aliasCopy;

    clearFieldFlags(description);
    // One flag for each described column, selected or not.
    nullIndicators[statement].assign(description->fieldCount, 0);
    const LegacyStatus bound = bindFields(query->fields, fieldCount, statement, description, error);
    if (bound != kLegacyOk) return bound;
    // selectedRowSize has just been set by bindFields, so the row buffer cannot be sized any
    // earlier.
    rowBuffers[statement].assign(description->selectedRowSize, 0);
    keyNullIndicators[statement].assign(description->fieldCount, 0);
    // A driver without index lists is no failure: the list stays null and the statement is read
    // sequentially.
    if (g_preQEN3VDll.SQLGetIndexList == nullptr) return kLegacyOk;
    const LegacyStatus indexed = g_preQEN3VDll.SQLGetIndexList(
        tableHandles[statement], description, &indexLists[statement], error);
    if (indexed != kLegacyOk) return indexed;
    // A fresh list starts without a chosen key; findKeyCondition sets keyFound later if the
    // selection fits an index.
    if (IndexList* indexes = indexLists[statement]; indexes != nullptr) {
        indexes->defaultEntry = 0;
        indexes->keyFound = 0;
    }
    return kLegacyOk;
}

// Matches the query fields of one table to its columns and lays the chosen columns out one after
// another in the row buffer. Fields of other tables are passed over, so each statement fills its
// own part of statementNumbers and columnEntries.
LegacyStatus DbRowsetHandle::bindFields(FieldInfo* const* fields, uint32_t count,
                                        uint32_t statement, FieldList* description,
                                        ErrorTextBuffer error) {
    const uint32_t codePage = GetCurrentCodePage();
    const SWCharString& alias = tableAliases[statement];
    std::vector<SWCharString> columnNames;
    for (uint16_t c = 0; c < description->fieldCount; ++c)
        columnNames.push_back(WideString(description->fields[c].name, codePage));

    uint32_t offset = 0;
    for (uint32_t j = 0; j < count; ++j) {
        const FieldInfo* field = fields[j];
        if (field == nullptr || field->fieldKind != kFieldKindDatabase || field->table == nullptr ||
            SWCharString(field->table->alias).collate(alias) != 0)
            continue;
        const SWCharString name(field->name);
        std::optional<uint16_t> found;
        // The first pass takes equal names, the second also a column whose name begins the field's
        // name. With columns City and CityName, the field CityName finds the second column in the
        // first pass; allowing prefixes at once would have stopped at City.
        for (int pass = 0; pass < 2 && !found; ++pass) {
            // Takes one turn more than there are columns, for the unnamed computed columns. The
            // counter is wider than fieldCount, so it can reach the count even at 65535.
            for (uint32_t c = 0; c <= description->fieldCount && !found; ++c) {
                if (c == description->fieldCount) {
                    // A computed column without a name is asked for as "Expr" and 1000 plus
                    // its position.
                    const int32_t position = ParseExprColumnIndex(name);
                    // In a table of five columns, Expr1002 gives position 2 and matches just if
                    // that column has no name. The range is tested before the column is looked at.
                    if (position >= 0 && position < description->fieldCount &&
                        isEmptyName(description->fields[position].name))
                        found = static_cast<uint16_t>(position);
                    // Skips the comparison below, which would read columnNames one past its end.
                    continue;
                }
                // An empty column name is kept out of the prefix test, because it would be a
                // prefix of every field name.
                if (name.collate(columnNames[c]) == 0 ||
                    (pass == 1 && columnNames[c].getLength() != 0 &&
                     StringStartsWith(name, columnNames[c], false)))
                    found = static_cast<uint16_t>(c);
            }
        }
        // One field without a column fails the whole query, with the field and the server's table
        // name handed to the message.
        if (!found) {
            LogAssertIfEnabled(kAssertSource, kFieldNotFoundLine, "FALSE");
            const SWCharString message = LoadDriverMessage(kMessageFieldNotFound, language());
            platform::formatWide(error, kErrorTextChars, 0, message.c_str(), name.c_str(),
                                 field->table->serverName);
            return kLegacyFailed;
        }
        FieldDescription& column = description->fields[*found];
        // A field with a summary, or on a column an earlier field reads, has no column entry.
        if (field->summaryKind != 0 || column.selected != 0) continue;
        // Columns are packed without gaps. A string of 21 bytes followed by an 8-byte number gives
        // offsets 0 and 21 and a row size of 29.
        column.selected = 1;
        column.selectedOffset = static_cast<uint16_t>(offset);
        statementNumbers[j] = statement;
        columnEntries[j] = &column;
        offset += rowBytesOf(column);
        ++description->selectedCount;
        // Checked after each addition, so the offset is known to fit 16 bits before the next
        // column or the row size is narrowed to that width.
        if (offset > kMaxRowBytes) return kLegacyNotSupported;
    }
    description->selectedRowSize = static_cast<uint16_t>(offset);
    return kLegacyOk;
}

// Allows one table without computed fields whose selection is a single condition, or an AND in
// which the last child that gives items is a plain condition.
bool DbRowsetHandle::keyedReadingAllowed(const SelectionNode* selection) const {
    if (statementCount != 1 || hasComputedFields_ || selection == nullptr) return false;
    if (selection->kind == kSelectionCondition) return true;
    if (selection->kind != kSelectionAll || selection->children == nullptr) return false;
    // The last condition the conversion lists comes from the last child that gives any.
    for (uint32_t i = selection->childCount; i-- > 0;) {
        const SelectionNode* child = selection->children[i];
        if (child != nullptr && givesItems(child)) return child->kind == kSelectionCondition;
    }
    return false;
}

// Looks for an index that can answer the selection's last condition. Finding none is no error:
// keyFound stays 0 and execute keeps to sequential reading.
void DbRowsetHandle::findKeyCondition(const SelectionNode* selection) {
    if (!keyedReadingAllowed(selection)) return;
    SelectionItems converted;
    ConvertRecordSelection(selection, &converted.items, &converted.count,
                           g_preQEN3VDll.GetIndexSupport(), nullptr);
    const SelectionItem* item = converted.last();
    IndexList* indexes = indexLists.empty() ? nullptr : indexLists[0];
    // Just one included range with the same lower and upper bound can serve as a key. The bounds
    // are compared as pointers, so one value must stand at both ends; two null bounds also pass
    // here and are turned down later by updateKeyFromFilter.
    if (item == nullptr || indexes == nullptr || indexes->entries == nullptr ||
        item->include == 0 || item->rangeCount != 1 || item->ranges == nullptr ||
        item->ranges[0].lower != item->ranges[0].upper)
        return;
    const FieldList& description = *descriptions[0];
    // The description carries the alias at this moment, so the test is alias against alias, with
    // null taken as empty.
    if (CompareStringsNullSafe(item->tableAlias != nullptr ? item->tableAlias : "",
                               description.tablePart != nullptr ? description.tablePart : "") != 0)
        return;
    // Takes the first index whose leading column is the condition's field. Later columns of an
    // index do not count, and the name must match exactly, case included.
    for (uint16_t e = 0; e < indexes->count; ++e) {
        const FieldDescription* column = keyColumnOf(description, indexes->entries[e]);
        if (column == nullptr || column->name == nullptr || item->fieldName == nullptr ||
            std::strcmp(column->name, item->fieldName) != 0)
            continue;
        indexes->keyFound = 1;
        // Remembers which index was chosen and makes room for its key. The bytes stay zero until
        // updateKeyFromFilter puts the value in.
        indexes->keyEntry = e;
        keyValue.assign(keyValueBytes(*column), 0);
        keyDatatype = column->serverDatatype;
        return;
    }
}

// Converts the value of the selection's last condition into the key buffer for the next keyed
// read. A null selection is accepted and leaves the rowset without a key.
LegacyStatus DbRowsetHandle::updateKeyFromFilter(const SelectionNode* selection,
                                                 ErrorTextBuffer error) {
    // Set first and lowered only at the end, so each early return leaves the key marked as
    // missing.
    keyNullWord = 1;
    if (selection == nullptr) return kLegacyOk;
    SelectionItems converted;
    ConvertRecordSelection(selection, &converted.items, &converted.count,
                           g_preQEN3VDll.GetIndexSupport(), nullptr);
    if (sequentialMode != 0) return kLegacyNotSupported;
    // A key inside an OR, or beside a deeper condition, is no key of every row the host selects.
    if (!keyedReadingAllowed(selection)) return kLegacyBadArgument;
    const SelectionItem* item = converted.last();
    IndexList* indexes = indexLists.empty() ? nullptr : indexLists[0];
    // An empty keyValue means that findKeyCondition never settled on an index, so keyEntry has no
    // meaning yet.
    if (item == nullptr || item->rangeCount != 1 || item->ranges == nullptr ||
        indexes == nullptr || indexes->entries == nullptr || keyValue.empty())
        return kLegacyBadArgument;
    // The lower bound is used when there is one, otherwise the upper.
    const void* value = item->ranges[0].lower != nullptr ? item->ranges[0].lower
                                                          : item->ranges[0].upper;
    FieldDescription* column = keyColumnOf(*descriptions[0], indexes->entries[indexes->keyEntry]);
    if (value == nullptr || column == nullptr) return kLegacyBadArgument;
    // The driver's own conversion is preferred. The other branches are for drivers without that
    // entry and write the key bytes directly.
    if (g_preQEN3VDll.SQLConvertKeyValue != nullptr) {
        const LegacyStatus status = g_preQEN3VDll.SQLConvertKeyValue(
            tableHandles[0], value, column->valueType, column->bufferLength, column,
            keyValue.data(), error);
        if (status != kLegacyOk) return status;
    } else if (column->valueType == kLegacyString) {
        CopyMbcsBounded(reinterpret_cast<char*>(keyValue.data()), static_cast<const char*>(value),
                        keyValue.size(), GetCurrentCodePage());
        // The buffer is one byte longer than the declared length, so this is its last byte: with a
        // length of 20 it has 21 bytes and the terminator goes to index 20.
        keyValue[column->declaredLength] = 0;
    } else {
        // The value has its legacy form, as the key column has.
        std::memcpy(keyValue.data(), value, keyValue.size());
    }
    keyNullWord = 0;
    // Makes the next readByKey tell the driver that the key has changed. Raised after the bytes
    // are in place, so no read sees the mark with a half-written key.
    newKeyFlag = 1;
    return kLegacyOk;
}

// Without an owner or a cancel entry there is nothing to call, and that counts as success.
LegacyStatus DbRowsetHandle::cancel(ErrorTextBuffer error) {
    if (g_preQEN3VDll.SQLCancelQuery == nullptr || owner_ == nullptr) return kLegacyOk;
    return g_preQEN3VDll.SQLCancelQuery(owner_->connection(), owner_->logonRecord(),
                                        tableHandles.data(), descriptions.data(),
                                        static_cast<uint16_t>(statementCount), 0, error);
}

// The boundary for the exceptions thrown by fail and check: below it errors travel as exceptions,
// above it as statuses. Running out of memory gets its own status.
LegacyStatus DbRowsetHandle::buildAndExecute(QueryDescription* query, const BuildOptions* options,
                                             uint16_t layout, SqlTextRecord* record,
                                             ErrorTextBuffer error) {
    LegacyStatus result = kLegacyOk;
    try {
        result = execute(query, options, layout, record, error);
    } catch (OLD_DB::PhysDbError status) {
        result = status;
    } catch (const std::bad_alloc&) {
        result = kLegacyOutOfMemory;
    }
    // Reached after success and after both caught failures, so the alias names do not stay in the
    // descriptions beyond the execute call.
    restoreTableNames();
    return result;
}

// Opens and binds the tables, picks the reading mode, converts selection, sort, group and links,
// and then calls the best execute entry. The converted records live until this function ends, the
// selection tree and summary items as long as the rowset.
LegacyStatus DbRowsetHandle::execute(QueryDescription* query, const BuildOptions* options,
                                     uint16_t layout, SqlTextRecord* record,
                                     ErrorTextBuffer error) {
    ExtParamList* parameters = nullptr;
    void* extendedParameters = nullptr;
    check(prepareStatements(query, &parameters, &extendedParameters, error));

    // Sequential reading is the default. Keyed reading needs both the host's request and an index
    // found for the selection.
    sequentialMode = 1;
    if (options->keyedReading != 0) {
        findKeyCondition(query->recordSelection);
        if (!indexLists.empty() && indexLists[0] != nullptr && indexLists[0]->keyFound != 0)
            sequentialMode = 0;
    }
    const uint16_t indexSupport = g_preQEN3VDll.GetIndexSupport();
    ExecuteRecords records;
    // In keyed reading no items are passed to the driver, so the item count is 0; the condition
    // takes effect through the key value set after the execute.
    if (sequentialMode != 0 && query->recordSelection != nullptr) {
        SelectionTreeNode* tree = nullptr;
        ConvertRecordSelection(query->recordSelection, &records.selection.items,
                               &records.selection.count, indexSupport, &tree);
        // Handed to the options record, which keeps it after this call; the destructor frees it
        // there. It must not be freed with the other converted records.
        executeOptions.selectionTree = tree;
    }
    if (query->sortCount > 0) {
        // Left null when the query sorts by nothing. Once made, the list belongs to records, so a
        // failure further on releases it.
        records.sort = NewSortList(static_cast<uint16_t>(query->sortCount));
        if (records.sort == nullptr) fail(kLegacyOutOfMemory);
        ConvertSortList(query->sortCount, query->sortItems, records.sort);
    }
    if (query->groupCount > 0) {
        records.group = NewGroupList(static_cast<uint16_t>(query->groupCount));
        if (records.group == nullptr) fail(kLegacyOutOfMemory);
        ConvertGroupList(query->groupCount, query->groupItems, records.group);
    }
    // Links join tables, so a tree over a single table is passed over.
    if (query->linkTree != nullptr && statementCount > 1) {
        uint16_t tooMany = 0;
        check(ConvertTablesAndLinks(query->linkTree, descriptions.data(),
                                    static_cast<uint16_t>(statementCount), tableAliases.data(),
                                    &records.links, &records.linkCount, nullptr, nullptr,
                                    &tooMany));
        // Too many links is reported through its own flag and not as a status, so it needs a test
        // and a message of its own.
        if (tooMany != 0) {
            writeMessage(error, LoadDriverMessage(kMessageTooManyLinks, language()));
            fail(kLegacyFailed);
        }
        check(MarkLinkKeyFields(records.links, records.linkCount));
        // Key sizes were zeroed in clearFieldFlags and are read here after the link keys are
        // marked. A table with no key bytes keeps an empty buffer, which the read functions pass
        // as null.
        for (uint32_t i = 0; i < statementCount; ++i)
            if (descriptions[i]->keySize != 0) keyBuffers[i].assign(descriptions[i]->keySize, 0);
    }
    ConvertClauseTexts(options->clauseTexts, &records.additions);

    ConnectionRecord* connection = owner_->connection();
    LegacyLogonRecord* logon = owner_->logonRecord();
    const auto tableCount = static_cast<uint16_t>(statementCount);
    const auto itemCount = static_cast<uint16_t>(records.selection.count);
    LegacyStatus result = kLegacyNotSupported;
    if (g_preQEN3VDll.SQLExecuteQueryEx != nullptr || g_preQEN3VDll.SQLExecuteQueryEx2 != nullptr) {
        // Fills summaryItems and the computed buffers that the call below takes; it leaves by an
        // exception if a conversion fails.
        prepareComputedFields(query, options);
        check(ConvertExpressionItems(query->fields, fieldCount, &records.expressions,
                                     &records.expressionCount));
        const auto expressionCount = static_cast<uint16_t>(records.expressionCount);
        // The summary array has one entry for each query field, so its count is fieldCount;
        // readNext passes the same count.
        const auto summaryCount = static_cast<uint16_t>(fieldCount);
        // The two entries take the same arguments but for the form of the parameter list.
        const auto run = [&](auto entry, auto parameterList) {
            return entry(connection, logon, tableHandles.data(), descriptions.data(), parameterList,
                         records.sort, 0, indexLists.data(), tableCount, records.selection.items,
                         itemCount, records.links, records.linkCount,
                         static_cast<int16_t>(sequentialMode), layout, &records.additions, record,
                         0, summaryItems, summaryCount, records.group, records.expressions,
                         expressionCount, &executeOptions, error);
        };
        // The newer entry wins when both are present. At least one is non-null here because of the
        // test above.
        result = g_preQEN3VDll.SQLExecuteQueryEx2 != nullptr
                     ? run(g_preQEN3VDll.SQLExecuteQueryEx2, &extendedParameters)
                     : run(g_preQEN3VDll.SQLExecuteQueryEx, &parameters);
    } else if (g_preQEN3VDll.SQLExecuteQuery != nullptr) {
        // This entry takes a sort list but no summary items, groups or expressions, so the summary
        // records are marked as not built.
        summaryRecordsBuilt = 0;
        // The older entry reads the leading parts of both records, which they share.
        result = g_preQEN3VDll.SQLExecuteQuery(
            connection, logon, tableHandles.data(), descriptions.data(), nullptr, records.sort, 0,
            indexLists.data(), tableCount, records.selection.items, itemCount, records.links,
            records.linkCount, static_cast<int16_t>(sequentialMode), layout,
            reinterpret_cast<OlderClauseAdditions*>(&records.additions),
            reinterpret_cast<OlderSqlTextRecord*>(record), error);
    } else if (g_preQEN3VDll.SQLExecuteQueryLegacy != nullptr) {
        summaryRecordsBuilt = 0;
        // The last choice takes neither sort nor group list; links, selection items and clause
        // additions still go in.
        result = g_preQEN3VDll.SQLExecuteQueryLegacy(
            connection, logon, tableHandles.data(), descriptions.data(), indexLists.data(),
            tableCount, records.selection.items, itemCount, records.links, records.linkCount,
            static_cast<int16_t>(sequentialMode), layout, &records.additions, record, error);
    } else {
        fail(kLegacyNotSupported);
    }
    // The key is filled in only after the driver has accepted the query, and a failure there
    // becomes the result of the whole execute.
    if (sequentialMode == 0 && result == kLegacyOk)
        result = updateKeyFromFilter(query->recordSelection, error);
    return result;
}

// Builds one summary item for each field and lays out one shared buffer for the computed values.
// The options record gets pointers into the rowset's vectors, so those must not be resized while
// the rowset reads.
void DbRowsetHandle::prepareComputedFields(QueryDescription* query, const BuildOptions* options) {
    summaryRecordsBuilt = 1;
    check(ConvertResultFields(query->fields, fieldCount, &summaryItems));
    executeOptions.waitFlag = static_cast<int16_t>(options->wait);
    executeOptions.buildOption = options->handedOn;
    executeOptions.distinct = query->distinct;
    computedCount = static_cast<uint32_t>(
        std::count_if(query->fields, query->fields + fieldCount, isComputed));
    // Without computed fields the value buffers are not needed and the options keep their pointers
    // as they were.
    if (computedCount == 0) return;
    computedFieldIndexes.clear();
    computedNulls.assign(computedCount, 0);
    uint32_t total = 0;
    for (uint32_t i = 0; i < fieldCount; ++i) {
        if (!isComputed(query->fields[i])) continue;
        SummaryItem& item = *summaryItems[i];
        // Values are packed one after another: lengths of 8 and 21 give offsets 0 and 8 and a
        // total of 29. The limit below is tested before the next offset is narrowed to 16 bits.
        item.valueOffset = static_cast<uint16_t>(total);
        total += item.valueLength;
        if (total > kMaxRowBytes) fail(kLegacyNotSupported);
        // Maps a computed value's place to its field: if fields 1 and 3 are computed, the list is
        // 1, 3.
        computedFieldIndexes.push_back(i);
    }
    // Sized once the total is known and before its address is taken, because a later resize could
    // move the buffer and leave the driver with an old pointer.
    computedValues.assign(total, 0);
    executeOptions.computedValues = computedValues.data();
    executeOptions.computedNulls = computedNulls.data();
}
