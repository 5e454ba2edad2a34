// ProcedureExecution.h - the execute entry's path for a query over one stored procedure: the
// procedure's rows read from the results its description left on the command, and its call
// written as text for the display record or the command.
#pragma once

#include <cstdint>

#include "olddb/ExtParamList.h"
#include "olddb/FieldList.h"
#include "olddb/LegacyTypes.h"
#include "olddb/QueryRecords.h"
#include "olddb/TableHandle.h"

// Prepares the rows of the procedure `table` (its name without the "Proc(" wrapper) described
// by `fields` and writes its call with the values of `parameters` (may be null): into `record`
// in the display layout (its keyword texts released first, the GROUP BY keyword kept), else onto
// the command, which sends it unless `statementRunning` says it already runs. The handle is the
// first and the last table of its query. The clause additions are not used.
// kLegacyOk; kLegacyBadArgument for a missing table, description or display record, or a value
// the call cannot hold (nothing sent); kLegacyOutOfMemory; kLegacyFailed with the connection's
// message when the send fails. Every failure after the rows were prepared closes them again.
LegacyStatus ExecuteProcedure(ConnectionRecord* connection, TableHandle* table,
                              FieldList* fields, ExtParamList* parameters, uint16_t layout,
                              int16_t statementRunning, const SqlClauseAdditions* additions,
                              SqlTextRecord* record, ErrorTextBuffer error);

// The procedure's RowsetRecord on the handle, in place of any before it: the list's four query
// words and its field count; for each selected field its entry (result column and field position
// both the position + 1, the declared length in word 6) and a memo file for a long column; for
// each key field its entry likewise, with the declared length + 1 as its length.
// kLegacyOk; kLegacyOutOfMemory or kLegacyBadArgument (more fields marked than the list counts)
// with no record left on the handle.
LegacyStatus BuildProcedureRowset(TableHandle& table, const FieldList& fields);

// The call: the handle's name, then each value of `parameters` (may be null) written by the
// checked value writer under the call's rules, the first after " " and the others after ", ".
// Display layout: "EXEC " and the call become the record's first text (the text there before is
// not released). Otherwise the call becomes the kept text of the handle's command.
// kLegacyOk; kLegacyBadArgument for a refused value, a handle without name, a missing display
// record or (executed layout) a handle without command; kLegacyOutOfMemory. On failure the
// query's rows are closed and nothing is written. The clause additions are not used.
LegacyStatus BuildExecText(TableHandle& table, const ExtParamList* parameters,
                           const SqlClauseAdditions* additions, SqlTextRecord* record,
                           uint16_t layout, ErrorTextBuffer error);
