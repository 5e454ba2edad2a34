// ProcedureExecution.cpp - the stored-procedure path of the execute entry; not provided yet.
#include "ProcedureExecution.h"

LegacyStatus ExecuteProcedure(ConnectionRecord* connection, TableHandle* table,
                              FieldList* fields, ExtParamList* parameters, uint16_t layout,
                              int16_t statementRunning, const SqlClauseAdditions* additions,
                              SqlTextRecord* record, ErrorTextBuffer error) {
    (void)connection;
    (void)table;
    (void)fields;
    (void)parameters;
    (void)layout;
    (void)statementRunning;
    (void)additions;
    (void)record;
    (void)error;
    return kLegacyNotSupported;
}
