// QueryExecution.cpp - the execute entries: the query built into its SELECT statement, counted
// first when the logon asks for it, then sent, handed back as display text, or kept on the
// table handles for keyed reading; and cancelling what runs.
#include <cstring>
#include <memory>

#include "ConnectionRecord.h"
#include "ExecuteOptionsCopy.h"
#include "ExtParams.h"
#include "KeyedReading.h"
#include "LegacyHeap.h"
#include "LegacyMessages.h"
#include "ProcedureExecution.h"
#include "QueryText.h"
#include "RecordEstimate.h"
#include "TableNames.h"
#include "olddb/ExecuteOptions.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/OlderQueryRecords.h"

namespace {

// A statement sent asynchronously by an earlier call is still to be collected: one wait for it,
// and nothing is built. Its kept text goes once the wait knows its outcome.
bool waitsForPendingStatement(const ExecuteOptions& options, int16_t execute, uint16_t layout,
                              TableHandle** tables, uint16_t tableCount) {
    if (options.waitFlag == 0 || execute == 0 || layout != 0 || tableCount == 0) return false;
    const TableHandle* first = tables[0];
    return first != nullptr && first->command != nullptr && first->command->StatementPending();
}

bool isProcedure(const FieldList* fields) {
    return fields != nullptr && fields->tableKind == kTableKindProcedure;
}

// Every table reads through the first table's command, dropped first so that nothing of an
// earlier statement is left on it.
void shareFirstCommand(TableHandle** tables, uint16_t tableCount) {
    for (uint16_t i = 0; i < tableCount; ++i) {
        if (tables[i]->command != nullptr) tables[i]->command->CmdDrop();
        tables[i]->command = tables[0]->command;
    }
}

LegacyStatus sendStatement(ConnectionRecord& connection, const QueryTexts& texts,
                           ErrorTextBuffer error) {
    const LegacyStatus status =
        connection.ExecuteSql(texts.statement.text.c_str(), error, connection.GetAsynchronous());
    if (status == kLegacyOk) connection.Command().ReleaseText();
    return status;
}

}  // namespace

LegacyStatus DB_API SQLExecuteQueryEx(
    ConnectionRecord* connection, LegacyLogonRecord* logon, TableHandle** tables,
    FieldList** fieldLists, ExtParamList** parameters, SortList* sort, uint32_t unused,
    IndexList** indexes, uint16_t tableCount, SelectionItem** items, uint16_t itemCount,
    LinkRecord** links, uint16_t linkCount, int16_t execute, uint16_t layout,
    SqlClauseAdditions* additions, SqlTextRecord* record, int16_t suppressSummaries,
    SummaryItem** summaries, uint16_t summaryCount, GroupList* group, ExpressionItem** expressions,
    uint16_t expressionCount, ExecuteOptions* options, ErrorTextBuffer error) {
    (void)unused;
    if (connection == nullptr) return kLegacyLogonRefused;
    if (tableCount > 0 && (tables == nullptr || fieldLists == nullptr)) return kLegacyBadArgument;
    for (uint16_t i = 0; i < tableCount; ++i) {
        if (tables[i] == nullptr || fieldLists[i] == nullptr) return kLegacyBadArgument;
    }
    const ExecuteOptions copied = CopyExecuteOptions(options);
    const ExecuteOptions* given = options != nullptr ? &copied : nullptr;

    if (waitsForPendingStatement(copied, execute, layout, tables, tableCount))
        return connection->WaitForStatement(error, *tables[0]->command);

    LegacyStatus status = SetDisplayKeywords(layout, record, given);
    if (status != kLegacyOk) return status;

    if (tableCount > 0 && isProcedure(fieldLists[0])) {
        if (tableCount > 1) {
            LoadLanguageString(kStringProcedureLink, error, kErrorTextChars);
            return kLegacyFailed;
        }
        StripProcWrapper(tables[0]->name);
        // Describing the procedure ran it with the same values: its rows wait on the command.
        return ExecuteProcedure(connection, tables[0], fieldLists[0],
                                parameters != nullptr ? *parameters : nullptr, layout, 1,
                                additions, record, error);
    }

    QueryParts query;
    query.tables = tables;
    query.fieldLists = fieldLists;
    query.tableCount = tableCount;
    query.links = links;
    query.linkCount = linkCount;
    query.items = items;
    query.itemCount = itemCount;
    query.sort = sort;
    query.group = group;
    query.suppressSummaries = suppressSummaries;
    query.summaries = summaries;
    query.summaryCount = summaryCount;
    query.expressions = expressions;
    query.expressionCount = expressionCount;
    query.additions = additions;
    query.options = given;
    query.layout = layout;
    QueryTexts texts;
    status = BuildQueryTexts(query, record, texts);
    if (status != kLegacyOk) return status;

    if (execute == 0) {
        // The display layout never makes the statement a keyed lookup would run.
        if (layout != 0) return kLegacyOk;
        return PrepareKeyedReading(tables, fieldLists, indexes, tableCount, texts.statement);
    }
    status = EstimateRecordCount(*connection, logon, tables, tableCount, texts.clauses, additions,
                                 layout, error);
    if (status != kLegacyOk) return status;
    shareFirstCommand(tables, tableCount);
    if (layout != 0) {
        connection->CmdAlloc();
        return kLegacyOk;
    }
    return sendStatement(*connection, texts, error);
}

namespace {

// The GROUP BY texts of the newer record: the older record has no room for them.
void releaseGroupByTexts(SqlTextRecord& made) {
    for (SqlTextField field : {kGroupByKeywordField, kGroupByListField}) {
        HeapRelease(GetSqlText(made, field));
        SetSqlText(made, field, nullptr);
    }
}

// Every text of `made` that is not one the caller gave in `given`.
void releaseTextsNotGiven(SqlTextRecord& made, const OlderSqlTextRecord& given) {
    SqlTextRecord caller{};
    std::memcpy(static_cast<void*>(&caller), &given, sizeof given);
    for (SqlTextField field : {kSelectKeywordField, kSelectListField, kFromKeywordField,
                               kFromListField, kWhereKeywordField, kWhereTextField,
                               kOrderByKeywordField, kOrderByListField}) {
        char* text = GetSqlText(made, field);
        if (text != GetSqlText(caller, field)) HeapRelease(text);
        SetSqlText(made, field, nullptr);
    }
    releaseGroupByTexts(made);
}

}  // namespace

LegacyStatus DB_API SQLExecuteQuery(ConnectionRecord* connection, LegacyLogonRecord* logon,
                                    TableHandle** tables, FieldList** fieldLists,
                                    ParamArray** parameters, SortList* sort, uint32_t unused,
                                    IndexList** indexes, uint16_t tableCount,
                                    SelectionItem** items, uint16_t itemCount, LinkRecord** links,
                                    uint16_t linkCount, int16_t execute, uint16_t layout,
                                    OlderClauseAdditions* additions, OlderSqlTextRecord* record,
                                    ErrorTextBuffer error) {
    // The newer records begin with the older ones; their GROUP BY parts stay empty.
    SqlClauseAdditions newerAdditions{};
    if (additions != nullptr)
        std::memcpy(static_cast<void*>(&newerAdditions), additions, sizeof *additions);
    SqlTextRecord newerRecord{};
    const OlderSqlTextRecord givenRecord = record != nullptr ? *record : OlderSqlTextRecord{};
    std::memcpy(static_cast<void*>(&newerRecord), &givenRecord, sizeof givenRecord);

    std::unique_ptr<ExtParamList, ExtParamListDeleter> list;
    if (parameters != nullptr && *parameters != nullptr) {
        list.reset(ExtParamListFromArray(**parameters));
        if (list == nullptr) return kLegacyOutOfMemory;
    }
    ExtParamList* listPointer = list.get();

    const LegacyStatus status = SQLExecuteQueryEx(
        connection, logon, tables, fieldLists, &listPointer, sort, unused, indexes, tableCount,
        items, itemCount, links, linkCount, execute, layout,
        additions != nullptr ? &newerAdditions : nullptr, &newerRecord, 0, nullptr, 0, nullptr,
        nullptr, 0, nullptr, error);
    if (status == kLegacyOk && record != nullptr) {
        std::memcpy(static_cast<void*>(record), &newerRecord, sizeof *record);
        releaseGroupByTexts(newerRecord);
    } else {
        releaseTextsNotGiven(newerRecord, givenRecord);
    }
    return status;
}

LegacyStatus DB_API SQLCancelQuery(ConnectionRecord* connection, LegacyLogonRecord* logon,
                                   TableHandle** tables, FieldList** fieldLists,
                                   uint16_t tableCount, uint32_t unused, ErrorTextBuffer error) {
    (void)logon;
    (void)tables;
    (void)fieldLists;
    (void)tableCount;
    (void)unused;
    if (connection == nullptr) return kLegacyLogonRefused;
    CommandRecord& command = connection->Command();
    command.ReleaseText();
    return connection->CancelCommand(error, command.handle());
}
