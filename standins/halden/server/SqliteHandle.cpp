// SqliteHandle.cpp - opening, preparing and running with SQLite, errors as text, parameters bound
// by position.
#include "SqliteHandle.h"

namespace halden {

DatabaseHandle openDatabaseFile(const std::string& path, bool create, std::string& error) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite usually gives a handle even when opening fails, and it must be closed all the same.
    // Owning it before the result is checked covers both returns; the message is copied before the
    // handle closes.
    DatabaseHandle database(raw);
    if (rc != SQLITE_OK) {
        error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    // From here on, errors on this handle carry extended codes, so a comparison with a primary
    // code such as SQLITE_BUSY must first mask the low eight bits.
    sqlite3_extended_result_codes(raw, 1);
    return database;
}

StatementHandle prepareStatement(sqlite3* database, const std::string& sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    // No tail pointer is passed, so only the first statement of the text is compiled.
    if (sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(database);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return StatementHandle(raw);
}

// Runs the statements in order and stops at the first error; what earlier ones did stays unless a
// transaction around them is rolled back.
bool executeStatements(sqlite3* database, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message != nullptr ? message : sqlite3_errmsg(database);
    // The message is SQLite's own allocation, to be freed with its function once copied; freeing
    // null does nothing.
    sqlite3_free(message);
    return false;
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before the
    // statement runs.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

StatementHandle prepareWithArguments(sqlite3* database, const std::string& sql,
                                     std::initializer_list<SqlArgument> arguments,
                                     std::string& error) {
    StatementHandle statement = prepareStatement(database, sql, error);
    if (statement == nullptr) return nullptr;
    bindArguments(statement.get(), arguments);
    return statement;
}

bool executeWithArguments(sqlite3* database, const std::string& sql,
                          std::initializer_list<SqlArgument> arguments, std::string& error) {
    StatementHandle statement = prepareWithArguments(database, sql, arguments, error);
    if (statement == nullptr) return false;
    // Only SQLITE_DONE counts as success, so a statement whose first step gives a row returns
    // false.
    if (sqlite3_step(statement.get()) == SQLITE_DONE) return true;
    error = sqlite3_errmsg(database);
    return false;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, because fetching may convert the value and the byte
    // count must be that of the converted text. Null comes back as an empty string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

bool declaredColumns(sqlite3* database, const std::string& schema, const std::string& table,
                     std::vector<DeclaredColumn>& columns, std::string& error) {
    columns.clear();
    StatementHandle query = prepareWithArguments(
        database, "SELECT name, type, \"notnull\" FROM pragma_table_info(?1, ?2) ORDER BY cid",
        {table, schema}, error);
    if (query == nullptr) return false;
    while (sqlite3_step(query.get()) == SQLITE_ROW) {
        columns.push_back({columnText(query.get(), 0), columnText(query.get(), 1),
                           sqlite3_column_int(query.get(), 2) != 0});
    }
    return true;
}

void bindArguments(sqlite3_stmt* statement, std::initializer_list<SqlArgument> arguments) {
    int index = 1;
    for (const SqlArgument& argument : arguments) {
        if (const int64_t* number = std::get_if<int64_t>(&argument))
            sqlite3_bind_int64(statement, index, *number);
        else if (const std::string* text = std::get_if<std::string>(&argument))
            bindText(statement, index, *text);
        else
            sqlite3_bind_null(statement, index);
        ++index;
    }
}

}  // namespace halden
