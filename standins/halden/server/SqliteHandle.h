// SqliteHandle.h - ownership of SQLite handles, and the few calls every user of them repeats:
// open, prepare with bound texts, run, read a text column.
#pragma once

#include <sqlite3.h>

#include <initializer_list>
#include <memory>
#include <string>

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

// Prepares one statement with the texts bound to its parameters ?1, ?2 and so on.
StatementHandle prepareWithTexts(sqlite3* database, const std::string& sql,
                                 std::initializer_list<std::string> texts, std::string& error);

// Runs one statement that returns no rows with the texts bound; false with the reason.
bool executeWithTexts(sqlite3* database, const std::string& sql,
                      std::initializer_list<std::string> texts, std::string& error);

std::string columnText(sqlite3_stmt* statement, int column);

}  // namespace halden
