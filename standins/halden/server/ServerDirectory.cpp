// ServerDirectory.cpp - master.db's catalog (sysdatabases, syslogins) and the database files;
// every value reaches SQLite as a bound parameter.
#include "ServerDirectory.h"

#include <cctype>
#include <filesystem>

#include "Catalog.h"
#include "PasswordHash.h"
#include "SqliteHandle.h"
#include "values/CharacterSet.h"

namespace halden {
namespace {

// Master's catalog, with declared types the server describes its columns by.
constexpr const char* kMasterCatalog =
    "CREATE TABLE IF NOT EXISTS sysdatabases ("
    " dbid INTEGER PRIMARY KEY, name varchar(30) NOT NULL UNIQUE, suid int NOT NULL DEFAULT 1,"
    " crdate datetime NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now')));"
    "CREATE TABLE IF NOT EXISTS sysconfigures ("
    " name varchar(30) NOT NULL UNIQUE, value int NOT NULL);"
    "CREATE TABLE IF NOT EXISTS syslogins ("
    " suid INTEGER PRIMARY KEY, name varchar(30) NOT NULL UNIQUE, password varchar(255) NOT NULL,"
    " dbname varchar(30));"
    "INSERT OR IGNORE INTO sysdatabases (dbid, name) VALUES (1, 'master');"
    // '*' is no hash of any password: sa cannot log in before a password is set.
    "INSERT OR IGNORE INTO syslogins (suid, name, password, dbname) VALUES (1, 'sa', '*', "
    "'master');";

// Matches the varchar(30) of sysdatabases.name. SQLite does not enforce declared lengths, so
// isValidDatabaseName has to hold the limit itself.
constexpr size_t kMaxDatabaseName = 30;
// The key under which create stores the setting and characterSet looks it up. With a changed text,
// existing servers would no longer find their row and would fall back to the default.
constexpr const char* kCharacterSetSetting = "default character set";

// A query of master by a name, stepped onto its row.
struct MasterLookup {
    DatabaseHandle master;
    // Declared after master so that it is destroyed first: the statement is finalized while its
    // connection is still open.
    StatementHandle query;
};

// False when master cannot be read or the query gives no row.
bool lookUpInMaster(const std::string& masterFile, const char* sql, const std::string& name,
                    MasterLookup& lookup) {
    // The text stays here, so callers cannot tell a master that would not open from a name without
    // a row.
    std::string error;
    lookup.master = openDatabaseFile(masterFile, false, error);
    if (lookup.master == nullptr) return false;
    lookup.query = prepareWithArguments(lookup.master.get(), sql, {name}, error);
    // Stepped once, so the statement stays on its row and the caller can read the columns for as
    // long as it keeps the lookup.
    return lookup.query != nullptr && sqlite3_step(lookup.query.get()) == SQLITE_ROW;
}

}  // namespace

bool ServerDirectory::create(const std::string& path, std::string& error, int32_t characterSet) {
    // Checked before anything touches the disk, so a refused character set leaves no folder
    // behind.
    if (!isKnownCharacterSet(characterSet)) {
        error = "character set " + std::to_string(characterSet) + " is none this server knows";
        return false;
    }
    std::error_code failure;
    // The error code is tested instead of the return value, because create_directories also
    // returns false when the folder is already there.
    std::filesystem::create_directories(path, failure);
    if (failure) {
        error = "cannot create " + path + ": " + failure.message();
        return false;
    }
    ServerDirectory server(path);
    DatabaseHandle master = openDatabaseFile(server.masterFile(), true, error);
    // Each step runs only if the one before it succeeded, and error comes from the step that
    // stopped the chain. The statements use IF NOT EXISTS and OR IGNORE, so running create on an
    // existing server keeps its rows: a password set for sa stays, and so does the character set
    // stored first, even when another one is passed now.
    return master != nullptr && executeStatements(master.get(), kMasterCatalog, error) &&
           executeWithArguments(
               master.get(), "INSERT OR IGNORE INTO sysconfigures (name, value) VALUES (?1, ?2)",
               {std::string(kCharacterSetSetting), int64_t{characterSet}}, error) &&
           Catalog::ensure(master.get(), "main", true, kSystemAdministratorSuid, error);
}

int32_t ServerDirectory::characterSet() const {
    MasterLookup found;
    if (!lookUpInMaster(masterFile(), "SELECT value FROM sysconfigures WHERE name = ?1",
                        kCharacterSetSetting, found))
        return kDefaultServerCharacterSet;  // a server made before servers had one
    int32_t codePage = sqlite3_column_int(found.query.get(), 0);
    // A stored number that isKnownCharacterSet does not accept is treated like a missing row.
    return isKnownCharacterSet(codePage) ? codePage : kDefaultServerCharacterSet;
}

std::string ServerDirectory::masterFile() const {
    return path_ + "/master.db";
}

std::string ServerDirectory::databaseFile(const std::string& name) const {
    // The name is not checked here. With the path "/srv/h", "sales" becomes "/srv/h/sales.db".
    if (name == kMasterName) return masterFile();
    return path_ + "/" + name + ".db";
}

bool ServerDirectory::hasMaster() const {
    std::error_code ignored;
    // The overload with an error code does not throw; a missing folder or an unreadable path
    // simply gives false.
    return std::filesystem::is_regular_file(masterFile(), ignored);
}

// Neither '/' nor '.' passes, so databaseFile stays directly inside the server's folder. "sales_2"
// is accepted; "2sales", "my-db" and the empty name are not.
bool ServerDirectory::isValidDatabaseName(const std::string& name) {
    if (name.empty() || name.size() > kMaxDatabaseName ||
        std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

bool ServerDirectory::addLogin(const std::string& name, const std::string& password,
                               const std::string& defaultDatabase, std::string& error,
                               int32_t* suid) const {
    if (name.empty()) {
        error = "a login needs a name";
        return false;
    }
    DatabaseRecord found;
    // An empty default skips the lookup; found is needed only as the output argument, and its
    // contents are not used.
    if (!defaultDatabase.empty() && !findDatabase(defaultDatabase, found)) {
        error = "there is no database '" + defaultDatabase + "' to be the login's default";
        return false;
    }
    // Done before master is opened, so no connection is held during the hashing. An empty hash
    // means failure.
    std::string hash = hashPassword(password);
    if (hash.empty()) {
        error = "the password could not be hashed";
        return false;
    }
    DatabaseHandle master = openDatabaseFile(masterFile(), false, error);
    // No suid is given, so SQLite assigns the integer primary key, usually one above the largest:
    // the first login after sa gets 2. A name already taken fails on the UNIQUE constraint. NULLIF
    // stores an empty default as null, which checkLogin and findLogin turn back into an empty
    // string with coalesce.
    if (master == nullptr ||
        !executeWithArguments(
            master.get(),
            "INSERT INTO syslogins (name, password, dbname) VALUES (?1, ?2, NULLIF(?3, ''))",
            {name, hash, defaultDatabase}, error))
        return false;
    // suid is an alias of the rowid, and the last rowid is kept per connection, so a login added
    // through another connection at the same moment cannot show up here.
    if (suid != nullptr) *suid = static_cast<int32_t>(sqlite3_last_insert_rowid(master.get()));
    return true;
}

bool ServerDirectory::setPassword(const std::string& name, const std::string& password,
                                  std::string& error) const {
    std::string hash = hashPassword(password);
    if (hash.empty()) {
        error = "the password could not be hashed";
        return false;
    }
    DatabaseHandle master = openDatabaseFile(masterFile(), false, error);
    if (master == nullptr ||
        !executeWithArguments(master.get(), "UPDATE syslogins SET password = ?2 WHERE name = ?1",
                          {name, hash}, error))
        return false;
    // An UPDATE that matches no row still succeeds, so only the change count reveals an unknown
    // login. Names are unique, so the count is 0 or 1.
    if (sqlite3_changes(master.get()) == 1) return true;
    error = "there is no login '" + name + "'";
    return false;
}

bool ServerDirectory::addUser(const std::string& database, int32_t suid, const std::string& name,
                              std::string& error) const {
    DatabaseRecord found;
    if (!findDatabase(database, found)) {
        error = "there is no database '" + database + "'";
        return false;
    }
    DatabaseHandle handle = openDatabaseFile(databaseFile(found.name), false, error);
    // The catalog has to be there before users are looked up in it; the owner's suid for it comes
    // from the row findDatabase read.
    if (handle == nullptr ||
        !Catalog::ensure(handle.get(), "main", found.name == kMasterName, found.ownerSuid, error))
        return false;
    StatementCache statements(handle.get());
    Catalog catalog(statements, "main");
    // A login that is already a user counts as success and keeps the user name it has; the name
    // passed in is then ignored.
    if (catalog.findUserBySuid(suid, error)) return true;
    return catalog.addUser(suid, name, UserRecord::kPublicUid, error);
}

bool ServerDirectory::createDatabase(const std::string& name, std::string& error,
                                     int32_t ownerSuid) const {
    // "master" passes the name rules but is taken by the server's own database.
    if (!isValidDatabaseName(name) || name == kMasterName) {
        error = "'" + name + "' is not a name a new database can have";
        return false;
    }
    DatabaseHandle master = openDatabaseFile(masterFile(), false, error);
    // The row goes in before the file is opened, so a duplicate name fails on the UNIQUE
    // constraint and the existing database's file is not touched.
    if (master == nullptr ||
        !executeWithArguments(master.get(),
                              "INSERT INTO sysdatabases (name, suid) VALUES (?1, ?2)",
                              {name, int64_t{ownerSuid}}, error))
        return false;
    DatabaseHandle database = openDatabaseFile(databaseFile(name), true, error);
    return database != nullptr && Catalog::ensure(database.get(), "main", false, ownerSuid, error);
}

bool ServerDirectory::checkLogin(const std::string& name, const std::string& password,
                                 LoginRecord& login) const {
    MasterLookup found;
    if (!lookUpInMaster(
            masterFile(),
            "SELECT suid, password, coalesce(dbname, '') FROM syslogins WHERE name = ?1", name,
            found)) {
        // Spend the time of a hash all the same, so that unknown names do not answer sooner.
        verifyPassword(password, "$6$unknownlogin$");
        return false;
    }
    sqlite3_stmt* row = found.query.get();
    // login is filled only after the password matches, so a refused caller's record stays as it
    // was. The column numbers follow the SELECT: 0 suid, 1 hash, 2 default database.
    if (!verifyPassword(password, columnText(row, 1))) return false;
    login.suid = sqlite3_column_int(row, 0);
    login.name = name;
    login.defaultDatabase = columnText(row, 2);
    return true;
}

// Fills the record only when the row is found. A false result covers both an unknown name and a
// master that cannot be read.
bool ServerDirectory::findDatabase(const std::string& name, DatabaseRecord& database) const {
    MasterLookup found;
    if (!lookUpInMaster(masterFile(), "SELECT dbid, name, suid FROM sysdatabases WHERE name = ?1",
                        name, found))
        return false;
    database.dbid = sqlite3_column_int(found.query.get(), 0);
    database.name = columnText(found.query.get(), 1);
    database.ownerSuid = sqlite3_column_int(found.query.get(), 2);
    return true;
}

bool ServerDirectory::findLogin(const std::string& name, LoginRecord& login) const {
    MasterLookup found;
    if (!lookUpInMaster(masterFile(),
                        "SELECT suid, coalesce(dbname, '') FROM syslogins WHERE name = ?1", name,
                        found))
        return false;
    login.suid = sqlite3_column_int(found.query.get(), 0);
    login.name = name;
    // Column 1 here but 2 in checkLogin, because this query does not select the password.
    login.defaultDatabase = columnText(found.query.get(), 1);
    return true;
}

}  // namespace halden
