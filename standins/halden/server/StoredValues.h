// StoredValues.h - what a column keeps of a value written into it. Every table column whose type
// the engine does not check itself has two triggers (after an insert and after an update of the
// column) that call the store function on the new value: it answers the value in the column's
// kept form, or fails the statement with the server's message when the value has none there.
#pragma once

#include <sqlite3.h>

#include "ColumnType.h"
#include "DialectTokens.h"

namespace halden {

class Session;

// store(value, datatype, maximum length (-1: none), precision, scale, column name):
//   numeric, decimal, money, small money: the value in the column's scale as text, refused
//     when it is no number or lies outside the type;
//   datetime, small datetime: the stored date-time text of any date literal, refused for a
//     text that is no date or lies outside the type's years;
//   char, varchar, text, unichar, unitext: an empty text becomes one blank; refused when longer
//     than the declared length in the server's bytes;
//   binary, varbinary: refused when longer than the declared length.
inline constexpr const char* kStoreFunction = "halden_store";

// True for the types whose columns get the store triggers.
bool needsStoreTriggers(const ColumnType& type);

// The call of the store function on `value` for a column of the type, as tokens.
TokenList storeCall(const ColumnType& type, const std::string& column, const TokenList& value);

void registerStoreFunction(sqlite3* database, Session& session);

}  // namespace halden
