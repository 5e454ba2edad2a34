// QueryArguments.h - the query options of `n3vhost query` as the host reads them: tables with
// their aliases, the fields to read (table columns and SQL expressions), links between tables, the
// record selection and the sort.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DbInterface.h"

namespace host {

// The usage text of the query options.
extern const char* const kQueryOptionsUsage;

// A column of a query table, written alias.column.
struct ColumnName {
    std::string alias;
    std::string column;
    bool operator==(const ColumnName&) const = default;
};

struct TableArgument {
    std::string name;  // the name handed to the server: database.owner.table
    std::string alias;
};

// A field the query reads: a table column, or a named SQL expression of a value type.
struct FieldArgument {
    bool expression = false;
    ColumnName column;       // of a column field
    std::string name;        // of an expression
    DbValueType valueType = kDbTypeNone;  // of an expression
    uint32_t byteSize = 0;                // of an expression
    std::string sql;                      // of an expression
};

// A link between two tables: one field pair or more, all equalities, of one join kind.
struct LinkArgument {
    uint32_t joinKind = 1;
    std::vector<std::pair<ColumnName, ColumnName>> pairs;
};

// A literal operand: a text, an integer (int32) or a decimal number (currency, ten-thousandths).
struct Literal {
    DbValueType type = kDbTypeNone;
    std::u16string text;
    int32_t integer = 0;
    int64_t currency = 0;
};

// One condition of the record selection; all of them must hold.
struct ConditionArgument {
    ColumnName column;
    uint32_t op = 1;  // the selection operator
    std::optional<Literal> operand;  // none for the null tests
};

// A sort key: a column, or an expression field by its name (alias empty).
struct SortArgument {
    ColumnName column;
    bool ascending = true;
};

struct QueryArguments {
    std::vector<TableArgument> tables;
    std::vector<FieldArgument> fields;
    std::vector<LinkArgument> links;
    std::vector<ConditionArgument> conditions;
    std::vector<SortArgument> sorts;
};

enum class QueryTaken { No, Yes, Refused };

// Takes the query option at arguments[i] with its value (`i` then at the value): No for an
// argument that is no query option, Refused with `why` for one that cannot be read.
QueryTaken takeQueryArgument(const std::vector<std::string>& arguments, size_t& i,
                             QueryArguments& parsed, std::string& why);

// Why the query cannot run as given (no table, no field, a column of an unknown alias), or none.
std::optional<std::string> checkQueryArguments(const QueryArguments& parsed);

}  // namespace host
