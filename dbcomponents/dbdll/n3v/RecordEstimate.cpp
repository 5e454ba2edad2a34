// RecordEstimate.cpp - the COUNT(*) form of the query, summed over its rows, and the question
// shown when the sum passes the threshold.
#include "RecordEstimate.h"

#include <algorithm>
#include <new>
#include <string>

#include "WaitCursor.h"
#include "olddb/RowsetRecord.h"
#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"

namespace {

// The select list of the count: with the assembly's own blanks it reads "SELECT  COUNT(*)  FROM".
constexpr const char* kCountSelectList = " COUNT(*) ";

// A record estimate is a 16-bit count.
constexpr int64_t kMaxRecordEstimate = 65535;

bool estimateWanted(const LegacyLogonRecord* logon, uint16_t layout) {
    if (layout != 0 || logon == nullptr) return false;
    const LegacyQueryOptions* options = logon->queryOptions;
    return options != nullptr && options->estimateRecords != 0;
}

// The count statement: the query's clauses with COUNT(*) as select list and without GROUP BY,
// no DISTINCT. Empty when the query has no FROM list.
std::string countStatement(const QueryClauses& clauses, const SqlClauseAdditions* additions) {
    QueryClauses count = clauses;
    count.select = kCountSelectList;
    count.groupBy.clear();
    SqlTextRecord unused{};
    ExecutedStatement statement;
    if (AssembleStatement(count, additions, unused, 0, nullptr, statement) != kLegacyOk) return {};
    return statement.text;
}

// Runs the count and adds up the first column of its rows; false when it cannot be run.
bool countRows(ConnectionRecord& connection, const std::string& sql, int64_t& total,
               ErrorTextBuffer error) {
    const LegacyStatus sent = connection.ExecuteSql(sql.c_str(), error, 0);
    connection.Command().ReleaseText();
    if (sent != kLegacyOk) return false;
    int32_t value = 0;
    if (connection.BindTypedOrError(1, &value, HAL_DT_INT, error) != kLegacyOk) return false;
    total = 0;
    while (true) {
        uint16_t rows = 0;
        value = 0;
        if (connection.Command().FetchRow(&rows) != 1 || rows == 0) return true;
        total += value;
    }
}

// Whether the user goes on with `total` records.
bool userProceeds(int64_t total) {
    const std::string text =
        "Warning: " + std::to_string(total) + " records will be returned.\nProceed?";
    return platform::messageBox(platform::activeWindow(), text.c_str(), kEstimateCaption,
                                platform::MB_YESNO | platform::MB_ICONQUESTION) !=
           platform::IDNO;
}

}  // namespace

LegacyStatus EstimateRecordCount(ConnectionRecord& connection, const LegacyLogonRecord* logon,
                                 TableHandle** tables, uint16_t tableCount,
                                 const QueryClauses& clauses, const SqlClauseAdditions* additions,
                                 uint16_t layout, ErrorTextBuffer error) {
    WaitCursor wait;
    if (!estimateWanted(logon, layout)) return kLegacyOk;
    const int32_t threshold = logon->queryOptions->estimateThreshold;
    int64_t total = 0;
    try {
        const std::string sql = countStatement(clauses, additions);
        if (sql.empty() || !countRows(connection, sql, total, error)) {
            // The query goes on without an estimate: what the count left to say is no failure.
            if (error != nullptr) error[0] = u'\0';
            return kLegacyOk;
        }
        if (total > threshold && !userProceeds(total)) return kLegacyCancelled;
    } catch (const std::bad_alloc&) {
        return kLegacyOk;
    }
    const uint16_t estimate = static_cast<uint16_t>(std::clamp<int64_t>(total, 0, kMaxRecordEstimate));
    for (uint16_t i = 0; i < tableCount; ++i) {
        if (tables[i] != nullptr && tables[i]->rowset != nullptr)
            tables[i]->rowset->recordEstimate = estimate;
    }
    return kLegacyOk;
}
