// KeyedReading.cpp - the key column found through the index list, the statement kept with its
// condition's places, and the lookup text made from them.
#include "KeyedReading.h"

#include <new>
#include <string>

#include "ConnectionRecord.h"
#include "LegacyHeap.h"
#include "SqlLiterals.h"
#include "TableAliases.h"
#include "olddb/RowsetRecord.h"

namespace {

// Prepares tables for reading rows by key and builds the statement that looks up one key value.
// PrepareKeyedReading stores the executed statement with its condition offsets in each table, and
// the key column's qualified name and description in the table's rowset. KeyLookupText later
// combines these with a key value, and BuildKeyLookup sends the result over the table's
// connection. Preparation must come first: a lookup without the stored parts answers
// kLegacyBadArgument.
constexpr const char* kWhere = " WHERE ";
constexpr const char* kAnd = " AND ";
constexpr const char* kEquals = " = ";

// The position of the key column in the table's FieldList, or -1 when the index list names none.
int32_t keyColumnOf(const FieldList& fields, const IndexList* indexes) {
    if (fields.fieldCount == 0 || fields.fields == nullptr) return -1;
    // Without an index list the first field serves as the key. With one, the entry found for the
    // key wins over the default entry, and that entry's first field number is used.
    if (indexes == nullptr || indexes->entries == nullptr) return 0;
    const uint16_t entry = indexes->keyFound != 0 ? indexes->keyEntry : indexes->defaultEntry;
    if (entry >= indexes->count) return -1;
    const IndexDescription& index = indexes->entries[entry];
    if (index.fieldCount == 0 || index.fieldNumbers == nullptr) return -1;
    const uint16_t column = index.fieldNumbers[0];
    return column < fields.fieldCount ? column : -1;
}

LegacyStatus keepStatement(TableHandle& table, const ExecutedStatement& statement) {
    // The copy is made before the old text is released, so running out of memory leaves the
    // earlier statement and its offsets matching.
    char* copy = HeapCopyText(statement.text.c_str(), statement.text.size());
    if (copy == nullptr) return kLegacyOutOfMemory;
    HeapRelease(table.lastStatement);
    table.lastStatement = copy;
    table.lastStatementWhere = statement.whereStart == kNoWhereCondition
                                   ? kNoStatementCondition
                                   : static_cast<uint32_t>(statement.whereStart);
    table.lastStatementTail = static_cast<uint32_t>(statement.tailStart);
    return kLegacyOk;
}

LegacyStatus keepKey(RowsetRecord& rowset, FieldList& fields, const FieldDescription& column) {
    // The alias is made in place, so the caller's field list changes too. If tablePart then reads
    // T1 and the column is ID, the key text is "T1.ID".
    MakeAliasInPlace(fields.tablePart, AliasCharacter());
    const std::string keyText =
        std::string(fields.tablePart != nullptr ? fields.tablePart : "") + "." +
        (column.name != nullptr ? column.name : "");
    char* text = HeapCopyText(keyText.c_str(), keyText.size());
    FieldDescription* field = HeapNew<FieldDescription>();
    // Both allocations must succeed before either old part is replaced, so the key text and key
    // field stay a matching pair.
    if (text == nullptr || field == nullptr) {
        HeapRelease(text);
        HeapRelease(field);
        return kLegacyOutOfMemory;
    }
    *field = column;
    // The structure copy also copied the name pointer, which belongs to the field list; clearing
    // it keeps the rowset from sharing that text.
    field->name = nullptr;
    field->reserved8 = 0;
    HeapRelease(rowset.keyText);
    rowset.keyText = text;
    HeapRelease(rowset.keyField);
    rowset.keyField = field;
    return kLegacyOk;
}

LegacyStatus prepareTable(TableHandle* table, FieldList* fields, const IndexList* indexes,
                          const ExecutedStatement& statement) {
    if (table == nullptr || fields == nullptr || table->rowset == nullptr)
        return kLegacyBadArgument;
    const int32_t column = keyColumnOf(*fields, indexes);
    if (column < 0) return kLegacyBadArgument;
    const LegacyStatus kept = keepStatement(*table, statement);
    if (kept != kLegacyOk) return kept;
    return keepKey(*table->rowset, *fields, fields->fields[column]);
}

}  // namespace

LegacyStatus PrepareKeyedReading(TableHandle** tables, FieldList** fieldLists,
                                 IndexList** indexes, uint16_t tableCount,
                                 const ExecutedStatement& statement) {
    try {
        for (uint16_t i = 0; i < tableCount; ++i) {
            const LegacyStatus status = prepareTable(
                tables[i], fieldLists[i], indexes != nullptr ? indexes[i] : nullptr, statement);
            // The first failure ends the loop; tables before it stay prepared.
            if (status != kLegacyOk) return status;
        }
    } catch (const std::bad_alloc&) {
        return kLegacyOutOfMemory;
    }
    return kLegacyOk;
}

LegacyStatus KeyLookupText(const TableHandle& table, const void* keyValue, std::string& sql) {
    sql.clear();
    const RowsetRecord* rowset = table.rowset;
    if (table.lastStatement == nullptr || rowset == nullptr || rowset->keyText == nullptr ||
        rowset->keyField == nullptr)
        return kLegacyBadArgument;
    const std::string statement = table.lastStatement;
    const size_t tail = table.lastStatementTail;
    const size_t where = table.lastStatementWhere;
    const bool hasWhere = table.lastStatementWhere != kNoStatementCondition;
    // The offsets are checked before any cutting: substr throws std::out_of_range for a start past
    // the end, which BuildKeyLookup does not catch, and a condition start beyond the tail would
    // make tail - where wrap around.
    if (tail > statement.size() || (hasWhere && where > tail)) return kLegacyBadArgument;

    const FieldDescription& key = *rowset->keyField;
    std::string literal;
    const LegacyStatus written =
        LiteralText(key.valueType, static_cast<int16_t>(key.serverDatatype), keyValue, literal);
    if (written != kLegacyOk) return written;
    const std::string condition = std::string(rowset->keyText) + kEquals + literal;
    // The condition offset points just past the WHERE keyword. For "SELECT A FROM T WHERE A = 1 OR
    // B = 2 ORDER BY A", where is 22 and tail 36; key text T.A and literal 5 give "SELECT A FROM T
    // WHERE (A = 1 OR B = 2) AND T.A = 5 ORDER BY A". Without the parentheses AND would bind
    // tighter than OR, and rows with A = 1 would match whatever their key.
    if (hasWhere) {
        // The statement's own condition may hold an OR: it is kept whole in parentheses.
        sql = statement.substr(0, where) + "(" + statement.substr(where, tail - where) + ")" +
              kAnd + condition;
    } else {
        sql = statement.substr(0, tail) + kWhere + condition;
    }
    // The tail is added unchanged, so it must bring its own leading space.
    sql += statement.substr(tail);
    return kLegacyOk;
}

LegacyStatus BuildKeyLookup(TableHandle& table, const void* keyValue, ErrorTextBuffer error) {
    if (table.connection == nullptr) return kLegacyBadArgument;
    try {
        std::string sql;
        // A failure here returns before anything is sent and leaves the error text untouched; only
        // ExecuteSql is given that buffer.
        const LegacyStatus made = KeyLookupText(table, keyValue, sql);
        if (made != kLegacyOk) return made;
        return table.connection->ExecuteSql(sql.c_str(), error, 0);
    } catch (const std::bad_alloc&) {
        return kLegacyOutOfMemory;
    }
}
