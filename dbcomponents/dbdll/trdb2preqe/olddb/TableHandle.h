// TableHandle.h - one opened table, view or stored procedure of a connection: what the legacy
// driver keeps between opening an object and closing it, handed to the driver interface by pointer.
#pragma once

#include <cstddef>
#include <cstdint>

class ConnectionRecord;
class CommandRecord;
struct RowsetRecord;

// Table kinds of a handle, as the caller passes them to the open entry.
inline constexpr uint16_t kTableKindTable = 1;  // a table or a view
inline constexpr uint16_t kTableKindProcedure = 2;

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
    // The handle's parameter values (the stored-procedure parameter array) follow here; they are
    // added with the stored-procedure parameters.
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
