// SqliteHandle.cpp - opening, preparing and running with SQLite, errors as text, parameters bound
// by position.
#include "SqliteHandle.h"

namespace halden {

DatabaseHandle openDatabaseFile(const std::string& path, bool create, std::string& error) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DatabaseHandle database(raw);
    if (rc != SQLITE_OK) {
        error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    return database;
}

StatementHandle prepareStatement(sqlite3* database, const std::string& sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(database);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return StatementHandle(raw);
}

bool executeStatements(sqlite3* database, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message != nullptr ? message : sqlite3_errmsg(database);
    sqlite3_free(message);
    return false;
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

StatementHandle prepareWithTexts(sqlite3* database, const std::string& sql,
                                 std::initializer_list<std::string> texts, std::string& error) {
    StatementHandle statement = prepareStatement(database, sql, error);
    if (statement == nullptr) return nullptr;
    int index = 1;
    for (const std::string& text : texts) bindText(statement.get(), index++, text);
    return statement;
}

bool executeWithTexts(sqlite3* database, const std::string& sql,
                      std::initializer_list<std::string> texts, std::string& error) {
    StatementHandle statement = prepareWithTexts(database, sql, texts, error);
    if (statement == nullptr) return false;
    if (sqlite3_step(statement.get()) == SQLITE_DONE) return true;
    error = sqlite3_errmsg(database);
    return false;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

}  // namespace halden
