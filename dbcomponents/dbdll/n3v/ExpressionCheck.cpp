// ExpressionCheck.cpp - the server's answer to what an SQL expression over a query's tables
// returns: the expression selected from the tables with a condition that holds for no row, and
// its one result column described.
#include <new>
#include <string>

#include "ColumnDescription.h"
#include "ConnectionRecord.h"
#include "LegacyMessages.h"
#include "TableAliases.h"
#include "olddb/LegacyEntryPoints.h"

namespace {

// "SELECT expression [FROM name alias, ...] WHERE 0 = 1": the rows are never wanted, only the
// description of the result.
std::string checkStatement(const char* expression, uint16_t tableCount, char** names,
                           char** aliases) {
    std::string sql = std::string("SELECT ") + expression;
    if (tableCount == 0) return sql;
    const char aliasCharacter = AliasCharacter();
    sql += " FROM ";
    for (uint16_t i = 0; i < tableCount; ++i) {
        if (i > 0) sql += ", ";
        sql += names[i] != nullptr ? names[i] : "";
        char* alias = aliases != nullptr ? aliases[i] : nullptr;
        // A table without alias is named alone.
        if (alias == nullptr) continue;
        sql += " ";
        sql += MakeAliasInPlace(alias, aliasCharacter);
    }
    sql += " WHERE 0 = 1";
    return sql;
}

LegacyStatus describeResult(ConnectionRecord& connection, uint16_t* valueType, uint16_t* length,
                            ErrorTextBuffer error) {
    uint32_t columns = 0;
    LegacyStatus status = connection.ColumnCountOrError(&columns, error);
    if (status != kLegacyOk) return status;
    if (columns > 1) {
        LoadLanguageString(kStringExpressionColumns, error, kErrorTextChars);
        return kLegacyFailed;
    }
    HalDataFormat format{};
    status = connection.DescribeColumnOrError(1, &format, error);
    if (status != kLegacyOk) return status;
    ColumnDescription description;
    description.SetDateOption(kDateAsDateTime);
    description.MapServerType(static_cast<uint32_t>(format.datatype));
    description.SetDeclaredLength(static_cast<uint32_t>(format.maxLength));
    *valueType = description.GetValueType();
    *length = static_cast<uint16_t>(description.GetDeclaredLength());
    return kLegacyOk;
}

}  // namespace

LegacyStatus DB_API SQLParseExpression(ConnectionRecord* connection, const char* expression,
                                       uint16_t tableCount, char** names, char** aliases,
                                       uint16_t* valueType, uint16_t* length,
                                       ErrorTextBuffer error) {
    if (connection == nullptr || connection->handle() == nullptr) return kLegacyLogonRefused;
    if (valueType == nullptr || length == nullptr) return kLegacyBadArgument;
    *valueType = kLegacyUnknownType;
    *length = 0;
    if (expression == nullptr || (tableCount > 0 && names == nullptr)) return kLegacyBadArgument;
    try {
        const std::string sql = checkStatement(expression, tableCount, names, aliases);
        const LegacyStatus sent = connection->ExecuteSql(sql.c_str(), error, 0);
        connection->Command().ReleaseText();
        if (sent != kLegacyOk) return sent;
    } catch (const std::bad_alloc&) {
        return kLegacyOutOfMemory;
    }
    return describeResult(*connection, valueType, length, error);
}
