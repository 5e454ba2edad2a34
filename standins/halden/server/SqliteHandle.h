// SqliteHandle.h - ownership of SQLite handles, and the few calls every user of them repeats:
// open, prepare with bound texts, run, read a text column.
#pragma once

#include <sqlite3.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace halden {

struct SqliteCloser {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using DatabaseHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Opens a database file (created when `create` is set); null with the reason in `error`.
DatabaseHandle openDatabaseFile(const std::string& path, bool create, std::string& error);

// Prepares one statement; null with the reason in `error`.
StatementHandle prepareStatement(sqlite3* database, const std::string& sql, std::string& error);

// Runs statements that return no rows; false with the reason in `error`.
bool executeStatements(sqlite3* database, const char* sql, std::string& error);

// Binds a text parameter (1-based).
void bindText(sqlite3_stmt* statement, int index, const std::string& text);

// A value bound to a statement of the engine's own: null, an integer or a text.
using SqlArgument = std::variant<std::nullptr_t, int64_t, std::string>;

// Binds the arguments to ?1, ?2 and so on.
void bindArguments(sqlite3_stmt* statement, std::initializer_list<SqlArgument> arguments);

// Prepares one statement with the arguments bound to its parameters ?1, ?2 and so on.
StatementHandle prepareWithArguments(sqlite3* database, const std::string& sql,
                                     std::initializer_list<SqlArgument> arguments,
                                     std::string& error);

// Runs one statement that returns no rows with the arguments bound; false with the reason.
bool executeWithArguments(sqlite3* database, const std::string& sql,
                          std::initializer_list<SqlArgument> arguments, std::string& error);

std::string columnText(sqlite3_stmt* statement, int column);

// A table's or a view's columns as the engine has them declared, in their order.
struct DeclaredColumn {
    std::string name;
    std::string declaredType;
    bool notNull = false;
};
bool declaredColumns(sqlite3* database, const std::string& schema, const std::string& table,
                     std::vector<DeclaredColumn>& columns, std::string& error);

}  // namespace halden
