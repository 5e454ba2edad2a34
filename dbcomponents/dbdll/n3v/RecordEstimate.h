// RecordEstimate.h - counting the rows a query will return before it runs, and asking the user
// whether to go on when they are more than the logon's query options allow.
#pragma once

#include <cstdint>

#include "ConnectionRecord.h"
#include "SqlAssembly.h"
#include "olddb/LegacyLogonRecord.h"
#include "olddb/LegacyTypes.h"
#include "olddb/QueryRecords.h"
#include "olddb/TableHandle.h"

// The caption and text of the question; the text's number is the count.
inline constexpr const char* kEstimateCaption = "Estimating Results from Server";

// With the estimate asked for by the logon's query options (and the executed layout), runs the
// query's FROM, link, selection and ORDER BY texts with the clause additions as a COUNT(*)
// statement and adds up its rows. Above the threshold the user is asked whether to go on: No
// answers kLegacyCancelled. Otherwise every table's rowset record gets the count, at most 65535,
// as its record estimate. The estimate's own failures are not reported: kLegacyOk, and the
// query runs without an estimate.
LegacyStatus EstimateRecordCount(ConnectionRecord& connection, const LegacyLogonRecord* logon,
                                 TableHandle** tables, uint16_t tableCount,
                                 const QueryClauses& clauses, const SqlClauseAdditions* additions,
                                 uint16_t layout, ErrorTextBuffer error);
