// ThreadSafety.cpp - whether the caller may use the driver from several threads at once: yes,
// unless the connection asked about (given, or the one a table handle was opened on) says not.
#include "ConnectionRecord.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/TableHandle.h"

namespace {

// The answer without a connection.
constexpr uint16_t kThreadSafe = 1;

}  // namespace

LegacyStatus DB_API SQLGetThreadSafety(ConnectionRecord* connection, TableHandle* table,
                                       uint16_t* answer, ErrorTextBuffer error) {
    (void)error;
    if (answer == nullptr) return kLegacyOk;
    if (connection == nullptr && table != nullptr) connection = table->connection;
    *answer = connection != nullptr ? connection->GetThreadSafety() : kThreadSafe;
    return kLegacyOk;
}
