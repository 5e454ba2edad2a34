// TableHandles.h - making and destroying the handle of an opened table, view or stored
// procedure; the open and close entries are built on these.
#pragma once

#include <cstdint>

#include "olddb/TableHandle.h"

// A new handle on `connection` for `name` (copied): the connection's command shared, first-table
// flag 1, no statement text, no rowset, no parameter values. Null when memory runs out (nothing is
// left allocated).
TableHandle* CreateTableHandle(ConnectionRecord* connection, const char* name, uint16_t tableKind,
                               uint16_t dateOption);
// Frees the handle with its name, its last statement text, its parameter values and the rowset
// record of a query left open on it; null is ignored.
void DestroyTableHandle(TableHandle* table);
