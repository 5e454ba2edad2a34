// TableHandle.h - one opened table, view or stored procedure of a connection: what the legacy
// driver keeps between opening an object and closing it, handed to the driver interface by pointer.
#pragma once

#include <cstddef>
#include <cstdint>

class ConnectionRecord;
class CommandRecord;
struct RowsetRecord;

// Stored-procedure parameter values. Parameter types are the SQL type codes of ParamSqlTypes.h,
// whose value forms they hold (not scaled by 100). Every block a record holds (its value, its
// name, an array and its records) is on the C heap (malloc and free).
#pragma pack(push, 1)

// One parameter and its value.
struct ParamValue {
    uint32_t failed = 0;  // 1: construction or copying failed, and the record must be discarded
    int16_t sqlType = 0;
    void* value = nullptr;  // null: no value
    char* name = nullptr;   // the parameter's name as the catalog has it ("@custid")
    uint32_t precision = 0;
    uint16_t scale = 0;
    uint32_t length = 0;  // bytes at value
    uint32_t reserved24 = 0;
};

// A procedure's values in parameter order. The array grows by one slot an append.
struct ParamArray {
    uint32_t failed = 0;  // 1: a copy into it failed, and it must be discarded
    ParamValue** items = nullptr;
    uint32_t count = 0;
};

#pragma pack(pop)

static_assert(sizeof(ParamValue) == 28);
static_assert(offsetof(ParamValue, failed) == 0);
static_assert(offsetof(ParamValue, sqlType) == 4);
static_assert(offsetof(ParamValue, value) == 6);
static_assert(offsetof(ParamValue, name) == 10);
static_assert(offsetof(ParamValue, precision) == 14);
static_assert(offsetof(ParamValue, scale) == 18);
static_assert(offsetof(ParamValue, length) == 20);
static_assert(offsetof(ParamValue, reserved24) == 24);

static_assert(sizeof(ParamArray) == 12);
static_assert(offsetof(ParamArray, failed) == 0);
static_assert(offsetof(ParamArray, items) == 4);
static_assert(offsetof(ParamArray, count) == 8);

// Table kinds of a handle, as the caller passes them to the open entry.
inline constexpr uint16_t kTableKindTable = 1;  // a table or a view
inline constexpr uint16_t kTableKindProcedure = 2;

// A statement without a WHERE condition of its own.
inline constexpr uint32_t kNoStatementCondition = 0xFFFFFFFFu;

// The driver interface keeps only the pointer, so the layout is the legacy driver's own; the
// fields stay in this order, the connection first.
struct TableHandle {
    ConnectionRecord* connection = nullptr;  // the connection the object was opened on
    CommandRecord* command = nullptr;        // the connection's command, shared with it
    char* name = nullptr;                    // C heap copy of the name given to the open entry
    uint16_t firstTable = 0;   // 1: this handle fetches the rows of a multi-table query
    uint16_t lastTable = 0;    // 1: this handle's key values are read
    char* lastStatement = nullptr;  // the last statement text (C heap), null until one is built
    uint16_t tableKind = 0;    // kTableKindTable or kTableKindProcedure
    uint16_t dateOption = 0;   // how server dates are described, from the logon's query options
    RowsetRecord* rowset = nullptr;  // the open query's rowset, null while none is open
    // A stored procedure's values: read from the catalog and given by the user before it is
    // described, or taken from the caller's list; empty when opened.
    ParamArray parameters;
    // Where a keyed lookup adds its condition to the last statement: the start of the statement's
    // own WHERE condition (kNoStatementCondition without one), and where its GROUP BY and ORDER BY
    // clauses begin (its end without them). Set with the statement.
    uint32_t lastStatementWhere = kNoStatementCondition;
    uint32_t lastStatementTail = 0;
};

static_assert(offsetof(TableHandle, connection) == 0);
static_assert(offsetof(TableHandle, command) == 4);
static_assert(offsetof(TableHandle, name) == 8);
static_assert(offsetof(TableHandle, firstTable) == 12);
static_assert(offsetof(TableHandle, lastTable) == 14);
static_assert(offsetof(TableHandle, lastStatement) == 16);
static_assert(offsetof(TableHandle, tableKind) == 20);
static_assert(offsetof(TableHandle, dateOption) == 22);
static_assert(offsetof(TableHandle, rowset) == 24);
static_assert(offsetof(TableHandle, parameters) == 28);
static_assert(offsetof(TableHandle, lastStatementWhere) == 40);
static_assert(offsetof(TableHandle, lastStatementTail) == 44);
