// ProcedureExecution.h - the execute entry's path for a query over one stored procedure: the
// procedure's rows read from the results its description left on the command.
#pragma once

#include <cstdint>

#include "olddb/ExtParamList.h"
#include "olddb/FieldList.h"
#include "olddb/LegacyTypes.h"
#include "olddb/QueryRecords.h"
#include "olddb/TableHandle.h"

// Prepares the rows of the procedure `table` (its name without the "Proc(" wrapper) described
// by `fields` and writes its call with the values of `parameters` (may be null): into `record`
// in the display layout, else onto the command, which sends it unless `statementRunning` says
// it already runs. The clause additions are not used.
// Not provided yet: kLegacyNotSupported, and nothing is touched.
LegacyStatus ExecuteProcedure(ConnectionRecord* connection, TableHandle* table,
                              FieldList* fields, ExtParamList* parameters, uint16_t layout,
                              int16_t statementRunning, const SqlClauseAdditions* additions,
                              SqlTextRecord* record, ErrorTextBuffer error);
