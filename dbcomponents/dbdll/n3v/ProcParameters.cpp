// ProcParameters.cpp - a procedure's parameters from the catalog, and the entries that hand them
// and the table handle's parameter values to the driver interface.
#include "ProcParameters.h"

#include <memory>

#include "ColumnDescription.h"
#include "ConnectionRecord.h"
#include "ExtParams.h"
#include "LegacyHeap.h"
#include "LegacyText.h"
#include "ParamValues.h"
#include "TableDescription.h"
#include "TableNames.h"
#include "WaitCursor.h"
#include "olddb/ExportGuard.h"
#include "olddb/FieldList.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/ParamSqlTypes.h"

namespace {

// Reads a procedure's parameters from the server's syscolumns table and hands them, or the table
// handle's parameter values, to callers of the driver interface. ReadProcParameters sends the
// query, and walkRows binds one CatalogRow, fetches into it repeatedly and passes each row to a
// callback as a CatalogParameter with its SQL type mapped. For SQLGetProcParameters that callback
// appends an ExtParamInfo to a list, next to a FieldList describing the procedure. Any failing
// step or callback ends the walk, and its status travels back to the entry, which frees both
// results. The remaining entries copy the handle's parameter values and free what was given out.
struct CatalogTypeRow {
    int16_t catalogType;
    int16_t sqlType;
    // When false, the two numbers after it are not used and the catalog's precision and scale
    // stand.
    bool fixesPrecision;
    uint32_t precision;
    uint16_t scale;
};

// The server's type numbers: the nullable forms (38 integers, 109 floats, 110 money, 111 dates)
// share the rows of their kind.
constexpr CatalogTypeRow kCatalogTypes[] = {
    {37, kSqlVarBinary, false, 0, 0},  {38, kSqlInteger, true, 10, 0},
    {39, kSqlVarChar, false, 0, 0},    {45, kSqlBinary, false, 0, 0},
    {47, kSqlChar, false, 0, 0},       {48, kSqlTinyInt, true, 3, 0},
    {50, kSqlBit, true, 1, 0},         {52, kSqlSmallInt, true, 5, 0},
    {55, kSqlDecimal, false, 0, 0},    {56, kSqlInteger, true, 10, 0},
    {58, kSqlTimestamp, true, 16, 0},  {59, kSqlReal, true, 7, 0},
    {60, kSqlNumeric, true, 19, 4},    {110, kSqlNumeric, true, 19, 4},
    {122, kSqlNumeric, true, 10, 4},   {61, kSqlTimestamp, true, 23, 3},
    {111, kSqlTimestamp, true, 23, 3}, {62, kSqlFloat, true, 15, 0},
    {109, kSqlFloat, true, 15, 0},     {63, kSqlNumeric, false, 0, 0},
    {67, kSqlUnsignedBigInt, true, 20, 0}, {191, kSqlBigInt, true, 19, 0},
};

// The catalog's columns, bound to these client datatypes.
constexpr uint16_t kNameColumn = 1;
// These numbers are positions in the select list of ProcParametersQuery (name, type, prec, scale,
// length), so the two must change together.
constexpr uint16_t kTypeColumn = 2;
constexpr uint16_t kPrecisionColumn = 3;
constexpr uint16_t kScaleColumn = 4;
constexpr uint16_t kLengthColumn = 5;

// The bound row. A catalog column that is null leaves its variable as it was, so the numbers
// are cleared before each fetch.
struct CatalogRow {
    char name[kBoundTextBytes] = {};
    int16_t type = 0;
    int32_t precision = 0;
    int16_t scale = 0;
    int16_t length = 0;
};

LegacyStatus bindRow(ConnectionRecord& connection, CatalogRow& row, ErrorTextBuffer error) {
    // The bindings keep the addresses of the row's members, so `row` must stay in place until the
    // last fetch. Each variable's width must match its client datatype: precision is a 32-bit INT,
    // the other numbers are SMALLINT. The first failure skips the remaining bindings.
    LegacyStatus status = connection.BindStringOrError(kNameColumn, row.name, error);
    if (status == kLegacyOk)
        status = connection.BindTypedOrError(kTypeColumn, &row.type, HAL_DT_SMALLINT, error);
    if (status == kLegacyOk)
        status = connection.BindTypedOrError(kPrecisionColumn, &row.precision, HAL_DT_INT, error);
    if (status == kLegacyOk)
        status = connection.BindTypedOrError(kScaleColumn, &row.scale, HAL_DT_SMALLINT, error);
    if (status == kLegacyOk)
        status = connection.BindTypedOrError(kLengthColumn, &row.length, HAL_DT_SMALLINT, error);
    return status;
}

CatalogParameter parameterOf(const CatalogRow& row) {
    CatalogParameter parameter;
    parameter.name = row.name;
    parameter.catalogType = row.type;
    parameter.precision = static_cast<uint32_t>(row.precision);
    parameter.scale = static_cast<uint16_t>(row.scale);
    parameter.length = static_cast<uint16_t>(row.length);
    // The call may replace precision and scale through its references, so both must be set before
    // it. Type 60 always leaves with 19 and 4, while type 55 with 12 and 2 in the catalog keeps
    // them.
    parameter.sqlType =
        SqlTypeOfCatalogType(parameter.catalogType, parameter.precision, parameter.scale);
    return parameter;
}

LegacyStatus walkRows(ConnectionRecord& connection, const char* procedure,
                      const std::function<LegacyStatus(const CatalogParameter&)>& take,
                      ErrorTextBuffer error) {
    LegacyStatus status = connection.ExecuteSql(ProcParametersQuery(procedure).c_str(), error, 0);
    if (status != kLegacyOk) return status;
    // Declared outside the loop because every fetch writes into this same object.
    CatalogRow row;
    status = bindRow(connection, row, error);
    if (status != kLegacyOk) return status;
    while (true) {
        row.precision = 0;
        row.scale = 0;
        row.length = 0;
        uint16_t rows = 0;
        status = connection.FetchRowOrError(&rows, error);
        if (status != kLegacyOk) return status;
        // A successful fetch of zero rows is the end of the result; a procedure without parameters
        // ends here on the first pass.
        if (rows == 0) return kLegacyOk;
        status = take(parameterOf(row));
        if (status != kLegacyOk) return status;
    }
}

// The description SQLGetProcParameters makes: the handle's kind and the procedure's table part,
// no columns.
FieldList* newParameterHeader(const TableHandle& table) {
    std::unique_ptr<FieldList, FieldListDeleter> header(HeapNew<FieldList>());
    if (header == nullptr) return nullptr;
    header->tableKind = table.tableKind;
    // Only the part after the last point is kept: "dbo.getOrders" gives "getOrders", and a name
    // without a point is copied whole.
    const char* point = FindLastChar(table.name, '.');
    header->tablePart = HeapCopyText(point != nullptr ? point + 1 : table.name);
    if (header->tablePart == nullptr) return nullptr;
    return header.release();
}

// The description of a catalog row: no value, nullable unless it is a BIT, the catalog's length
// kept for the binary types.
ExtParamInfo* describeParameter(const CatalogParameter& parameter, uint16_t dateOption) {
    ColumnDescription column;
    column.SetDateOption(dateOption);
    // The value type is derived from the server's type number, not from the mapped SQL type.
    column.MapServerType(static_cast<uint32_t>(parameter.catalogType));
    ExtParamFields fields;
    fields.sqlType = parameter.sqlType;
    // This borrows the text of `parameter`, which outlives the call below.
    fields.name = parameter.name.c_str();
    fields.precision = parameter.precision;
    fields.scale = parameter.scale;
    const bool binary = parameter.sqlType == kSqlBinary || parameter.sqlType == kSqlVarBinary;
    // A varbinary of length 16 keeps 16; a varchar of length 30 gets 0.
    fields.length = binary ? parameter.length : 0;
    fields.valueType = column.GetValueType();
    fields.nullable = parameter.sqlType == kSqlBit ? 0 : 1;
    return NewExtParamInfo(fields);
}

LegacyStatus getProcParameters(TableHandle& table, FieldList** description,
                               ExtParamList** parameters, ErrorTextBuffer error) {
    WaitCursor wait;
    // The name is stripped first because both the header and the catalog query below read it.
    StripProcWrapper(table.name);
    *description = newParameterHeader(table);
    if (*description == nullptr) return kLegacyOutOfMemory;
    // A list the caller already has is kept, and the new parameters are appended to it. Both
    // results are stored through the caller's pointers as soon as they exist, so
    // SQLGetProcParameters can find and free them after a failure.
    if (*parameters == nullptr) *parameters = NewExtParamList();
    if (*parameters == nullptr) return kLegacyOutOfMemory;
    ExtParamList& list = **parameters;
    return ReadProcParameters(
        *table.connection, table.name,
        [&](const CatalogParameter& parameter) {
            // Ownership passes to the list only when the append succeeds; until then this pointer
            // frees the record.
            std::unique_ptr<ExtParamInfo, ExtParamInfoDeleter> made(
                describeParameter(parameter, table.dateOption));
            if (made == nullptr || !AppendExtParamInfo(list, made.get())) return kLegacyOutOfMemory;
            made.release();
            return kLegacyOk;
        },
        error);
}

bool usable(const TableHandle* table) {
    return table != nullptr && table->connection != nullptr && table->name != nullptr;
}

}  // namespace

int16_t SqlTypeOfCatalogType(int16_t catalogType, uint32_t& precision, uint16_t& scale) {
    for (const CatalogTypeRow& row : kCatalogTypes) {
        if (row.catalogType != catalogType) continue;
        if (row.fixesPrecision) {
            precision = row.precision;
            scale = row.scale;
        }
        return row.sqlType;
    }
    // For an unlisted type, precision and scale keep the values the caller passed in.
    return kSqlUnknown;
}

std::string ProcParametersQuery(const char* procedure) {
    // For the procedure p the text ends in "where id = object_id('p') order by colid". Ordering by
    // colid gives the parameters in their declared order, which the lists built from the rows
    // keep.
    std::string sql = "select name, type, prec, scale, length from syscolumns where id = object_id(";
    AppendSqlStringLiteral(sql, procedure);
    sql += ") order by colid";
    return sql;
}

LegacyStatus ReadProcParameters(ConnectionRecord& connection, const char* procedure,
                                const std::function<LegacyStatus(const CatalogParameter&)>& take,
                                ErrorTextBuffer error) {
    const LegacyStatus status = walkRows(connection, procedure, take, error);
    if (status != kLegacyOk) {
        // A failure, such as one from `take` in the middle of the walk, can leave rows unread, so
        // the whole command is dropped. After a success the result was read to its end and only
        // the text is released.
        connection.Command().CmdDrop();
        return status;
    }
    connection.Command().ReleaseText();
    return kLegacyOk;
}

LegacyStatus DB_API SQLGetProcParameters(TableHandle* table, FieldList** description,
                                         ExtParamList** parameters, ErrorTextBuffer error) {
    // A handle of another kind has no procedure parameters: it succeeds before the other arguments
    // are checked, and the outputs stay untouched. A null table passes this line and is refused by
    // the next test.
    if (table != nullptr && table->tableKind != kTableKindProcedure) return kLegacyOk;
    if (!usable(table) || description == nullptr || parameters == nullptr)
        return kLegacyBadArgument;
    *description = nullptr;
    const LegacyStatus status = GuardExport(kLegacyOutOfMemory, kLegacyFailed, [&] {
        return getProcParameters(*table, description, parameters, error);
    });
    if (status != kLegacyOk) {
        // Both results are freed whichever step failed, including a list the caller passed in, so
        // the caller must not use an earlier pointer to it afterwards.
        FreeFieldList(*description);
        *description = nullptr;
        FreeExtParamList(*parameters);
        *parameters = nullptr;
    }
    return status;
}

LegacyStatus DB_API SQLFreeProcParameters(ExtParamList** parameters, ErrorTextBuffer error) {
    (void)error;
    if (parameters == nullptr) return kLegacyOk;
    // The caller's pointer is cleared after the free, so it does not go on naming a freed list.
    FreeExtParamList(*parameters);
    *parameters = nullptr;
    return kLegacyOk;
}

LegacyStatus DB_API SQLGetParamValues(TableHandle* table, ParamArray** values,
                                      ErrorTextBuffer error) {
    (void)error;
    if (table == nullptr || table->connection == nullptr || values == nullptr)
        return kLegacyBadArgument;
    const ParamArray* source = &table->parameters;
    // On a non-interactive connection an array passed in through `values` is copied instead of the
    // handle's own; otherwise the incoming pointer is ignored. In both cases it is overwritten
    // with the copy, and the array it named is not freed here.
    if (table->connection->GetNonInteractive() != 0 && *values != nullptr) source = *values;
    *values = CopyParamArray(*source);
    // The copy belongs to the caller, who gives it back through SQLFreeParamValues; when it cannot
    // be made, `*values` is left null.
    return *values != nullptr ? kLegacyOk : kLegacyOutOfMemory;
}

LegacyStatus DB_API SQLFreeParamValues(ParamArray** values, ErrorTextBuffer error) {
    (void)error;
    if (values == nullptr) return kLegacyOk;
    FreeParamArray(*values);
    *values = nullptr;
    return kLegacyOk;
}
