// ServerDirectory.cpp - master.db's catalog (sysdatabases, syslogins) and the database files;
// every value reaches SQLite as a bound parameter.
#include "ServerDirectory.h"

#include <cctype>
#include <filesystem>

#include "PasswordHash.h"
#include "SqliteHandle.h"

namespace halden {
namespace {

// Master's catalog, with declared types the server describes its columns by.
constexpr const char* kMasterCatalog =
    "CREATE TABLE IF NOT EXISTS sysdatabases ("
    " dbid INTEGER PRIMARY KEY, name varchar(30) NOT NULL UNIQUE, suid int NOT NULL DEFAULT 1,"
    " crdate datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now')));"
    "CREATE TABLE IF NOT EXISTS syslogins ("
    " suid INTEGER PRIMARY KEY, name varchar(30) NOT NULL UNIQUE, password varchar(255) NOT NULL,"
    " dbname varchar(30));"
    "INSERT OR IGNORE INTO sysdatabases (dbid, name) VALUES (1, 'master');";

constexpr size_t kMaxDatabaseName = 30;

}  // namespace

bool ServerDirectory::create(const std::string& path, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    if (failure) {
        error = "cannot create " + path + ": " + failure.message();
        return false;
    }
    ServerDirectory server(path);
    DatabaseHandle master = openDatabaseFile(server.masterFile(), true, error);
    return master != nullptr && executeStatements(master.get(), kMasterCatalog, error);
}

std::string ServerDirectory::masterFile() const {
    return path_ + "/master.db";
}

std::string ServerDirectory::databaseFile(const std::string& name) const {
    if (name == kMasterName) return masterFile();
    return path_ + "/" + name + ".db";
}

bool ServerDirectory::hasMaster() const {
    std::error_code ignored;
    return std::filesystem::is_regular_file(masterFile(), ignored);
}

bool ServerDirectory::isValidDatabaseName(const std::string& name) {
    if (name.empty() || name.size() > kMaxDatabaseName ||
        std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

bool ServerDirectory::addLogin(const std::string& name, const std::string& password,
                               const std::string& defaultDatabase, std::string& error) const {
    if (name.empty()) {
        error = "a login needs a name";
        return false;
    }
    std::string hash = hashPassword(password);
    if (hash.empty()) {
        error = "the password could not be hashed";
        return false;
    }
    DatabaseHandle master = openDatabaseFile(masterFile(), false, error);
    return master != nullptr &&
           executeWithTexts(
               master.get(),
               "INSERT INTO syslogins (name, password, dbname) VALUES (?1, ?2, NULLIF(?3, ''))",
               {name, hash, defaultDatabase}, error);
}

bool ServerDirectory::createDatabase(const std::string& name, std::string& error) const {
    if (!isValidDatabaseName(name) || name == kMasterName) {
        error = "'" + name + "' is not a name a new database can have";
        return false;
    }
    DatabaseHandle master = openDatabaseFile(masterFile(), false, error);
    if (master == nullptr ||
        !executeWithTexts(master.get(), "INSERT INTO sysdatabases (name) VALUES (?1)", {name},
                          error))
        return false;
    return openDatabaseFile(databaseFile(name), true, error) != nullptr;
}

bool ServerDirectory::checkLogin(const std::string& name, const std::string& password,
                                 LoginRecord& login) const {
    std::string error;
    DatabaseHandle master = openDatabaseFile(masterFile(), false, error);
    if (master == nullptr) return false;
    StatementHandle query = prepareWithTexts(
        master.get(), "SELECT suid, password, coalesce(dbname, '') FROM syslogins WHERE name = ?1",
        {name}, error);
    if (query == nullptr) return false;
    if (sqlite3_step(query.get()) != SQLITE_ROW) {
        // Spend the time of a hash all the same, so that unknown names do not answer sooner.
        verifyPassword(password, "$6$unknownlogin$");
        return false;
    }
    if (!verifyPassword(password, columnText(query.get(), 1))) return false;
    login.suid = sqlite3_column_int(query.get(), 0);
    login.name = name;
    login.defaultDatabase = columnText(query.get(), 2);
    return true;
}

bool ServerDirectory::findDatabase(const std::string& name, DatabaseRecord& database) const {
    std::string error;
    DatabaseHandle master = openDatabaseFile(masterFile(), false, error);
    if (master == nullptr) return false;
    StatementHandle query = prepareWithTexts(
        master.get(), "SELECT dbid, name FROM sysdatabases WHERE name = ?1", {name}, error);
    if (query == nullptr || sqlite3_step(query.get()) != SQLITE_ROW) return false;
    database.dbid = sqlite3_column_int(query.get(), 0);
    database.name = columnText(query.get(), 1);
    return true;
}

}  // namespace halden
