// ProcParameters.h - a stored procedure's parameters as the server's catalog lists them: the
// catalog query, the map from the catalog's type codes to SQL types, and the reader that both
// the parameter entry and the input prompt walk the rows with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "olddb/LegacyTypes.h"

class ConnectionRecord;

// One parameter row of the catalog, its type mapped to an SQL type.
struct CatalogParameter {
    std::string name;         // as the catalog has it, "@" included
    int16_t catalogType = 0;  // the server's type number
    int16_t sqlType = 0;
    uint32_t precision = 0;  // the map's for the types it fixes, else the catalog's (0 for null)
    uint16_t scale = 0;
    uint16_t length = 0;  // the catalog's length (0 for null)
};

// The SQL type of a catalog type code (kSqlUnknown for a code the map has no row for). For the
// types whose precision and scale the map fixes, `precision` and `scale` are replaced with them;
// for the others they stay the catalog's.
int16_t SqlTypeOfCatalogType(int16_t catalogType, uint32_t& precision, uint16_t& scale);

// The catalog query of the parameters of `procedure` (its quotes doubled inside the literal).
std::string ProcParametersQuery(const char* procedure);

// Sends the catalog query for `procedure` on the connection and hands each row in order to
// `take`, which answers kLegacyOk to go on. kLegacyOk at the end of the rows; a failure of the
// query, a binding or a fetch answers the connection's diagnostics, and a failure of `take` its
// status; after any failure the command is dropped.
LegacyStatus ReadProcParameters(ConnectionRecord& connection, const char* procedure,
                                const std::function<LegacyStatus(const CatalogParameter&)>& take,
                                ErrorTextBuffer error);
