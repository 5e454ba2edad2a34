// RowsetHandle.h - the rowset of one query: a legacy statement per query table (its table handle,
// description, index list, row and key buffers and null words), the query's fields bound to the
// columns they are read from, the computed fields' buffers, and the key of keyed reading.
#pragma once

#include <cstdint>
#include <vector>

#include "DbInterface.h"
#include "morlib/SWCharString.h"
#include "olddb/ExecuteOptions.h"
#include "olddb/LegacyTypes.h"

class ConnectionRecord;
class DbServerHandle;
struct ExtParamList;
struct FieldDescription;
struct FieldList;
struct IndexList;
struct SqlTextRecord;
struct SummaryItem;
struct TableHandle;

// A legacy status raised inside buildAndExecute by the step that fails, and caught there.
namespace OLD_DB {
enum PhysDbError : LegacyStatus {};
}

class DbRowsetHandle {
  public:
    // Sets the owner's rowset-open flag (when there is an owner): one rowset on a connection.
    explicit DbRowsetHandle(DbServerHandle* owner);
    // Ends each statement's query, closes its table and frees everything the rowset holds; the
    // owner's rowset-open flag is cleared.
    virtual ~DbRowsetHandle();
    DbRowsetHandle(const DbRowsetHandle&) = delete;
    DbRowsetHandle& operator=(const DbRowsetHandle&) = delete;

    // Opens and describes one statement per query table, binds the query's fields to their
    // columns and makes the row buffers. 7 for a query without tables or fields; 8 for a stored
    // procedure (not read by queries yet); 1 with a message for a field its table lacks; 8 for a
    // selected row past 65535 bytes; the server handle's open and describe statuses.
    LegacyStatus prepareStatements(QueryDescription* query, ExtParamList** parameters,
                                   void** extendedParameters, ErrorTextBuffer error);
    // Binds the query's fields that belong to `statement` to the columns of its description.
    LegacyStatus bindFields(FieldInfo* const* fields, uint32_t fieldCount, uint32_t statement,
                            FieldList* description, ErrorTextBuffer error);
    // Keyed reading, when the selection's last condition is an equality on an indexed column of
    // the first table that a one-table query without computed fields can look up: the key value
    // buffer is made and the index list's key entry set.
    void findKeyCondition(const SelectionNode* selection);
    // The whole query road: statements, reading mode, selection, sort, group, links, clause texts
    // and the execute entry the legacy driver offers. `layout` 0 runs the statement; otherwise the
    // display texts are built into `record`. Every failure is answered as a legacy status.
    LegacyStatus buildAndExecute(QueryDescription* query, const BuildOptions* options,
                                 uint16_t layout, SqlTextRecord* record, ErrorTextBuffer error);
    // Asks the legacy driver to cancel the statements; 0 without the entry.
    LegacyStatus cancel(ErrorTextBuffer error);
    // Stores the key value of `selection`'s equality for the next keyed read: 0 (also for no
    // selection); 8 in sequential reading; 7 when the selection gives no key value.
    LegacyStatus updateKeyFromFilter(const SelectionNode* selection, ErrorTextBuffer error);
    // Clears the words a query sets in a description: the selected count, key size and key-field
    // count, and each column's four words.
    static void clearFieldFlags(FieldList* description);

    DbServerHandle* owner() const { return owner_; }
    // The owner's connection, which runs the statements; null without an owner.
    ConnectionRecord* connection() const;
    // The language of the owner's logon, empty without an owner.
    MorlibKQ500::SWCharString language() const;

    // What record reading and binding read (names as the fields of the rowset handle).
    uint32_t fieldCount = 0;
    SummaryItem** summaryItems = nullptr;  // one per field, after the 25-argument execute
    std::vector<FieldDescription*> columnEntries;  // per field; null for a field not read from a column
    ExecuteOptions executeOptions;
    uint32_t computedCount = 0;
    std::vector<uint32_t> computedFieldIndexes;
    std::vector<uint32_t> statementNumbers;  // per field
    uint32_t statementCount = 0;
    std::vector<std::vector<uint8_t>> rowBuffers;
    std::vector<std::vector<uint8_t>> keyBuffers;  // empty for a table without link key fields
    std::vector<std::vector<uint16_t>> nullIndicators;
    std::vector<std::vector<uint16_t>> keyNullIndicators;
    std::vector<MorlibKQ500::SWCharString> tableAliases;
    std::vector<TableHandle*> tableHandles;
    std::vector<FieldList*> descriptions;
    std::vector<IndexList*> indexLists;
    uint32_t* columnMap = nullptr;  // hostAlloc, from BuildColumnMap
    uint16_t summaryRecordsBuilt = 1;
    uint16_t sequentialMode = 1;
    std::vector<uint8_t> keyValue;  // keyed reading only
    uint16_t keyDatatype = 0;
    uint16_t keyNullWord = 0;
    uint16_t newKeyFlag = 0;
    std::vector<uint8_t> computedValues;
    std::vector<uint16_t> computedNulls;

  private:
    // A description's table name while the statement runs: the alias copy in its place, and the
    // name it had.
    struct SavedTableName {
        uint32_t statement;
        char* saved;
        char* aliasCopy;
    };

    LegacyStatus prepareStatement(QueryDescription* query, uint32_t statement,
                                  ErrorTextBuffer error);
    void restoreTableNames();
    // Whether the query may read by key: one table, no computed field, and a selection whose
    // last condition stands at its root or directly under its root AND.
    bool keyedReadingAllowed(const SelectionNode* selection) const;
    LegacyStatus execute(QueryDescription* query, const BuildOptions* options, uint16_t layout,
                         SqlTextRecord* record, ErrorTextBuffer error);
    // The summary items of the fields, and the place of each computed field's value in the
    // computed-values buffer, for the entries that read computed columns.
    void prepareComputedFields(QueryDescription* query, const BuildOptions* options);

    DbServerHandle* owner_ = nullptr;
    std::vector<SavedTableName> savedTableNames_;
    bool hasComputedFields_ = false;
};
