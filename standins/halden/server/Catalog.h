// Catalog.h - the catalog tables every database keeps about itself (sysobjects, sysusers,
// syscolumns, sysprotects, syscomments) and master's list of databases and logins: creating
// them, looking objects and users up, and the writes the server's own statements make.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ColumnType.h"
#include "SqliteHandle.h"
#include "StatementCache.h"

namespace halden {

struct ObjectRecord {
    int32_t id = 0;
    std::string name;
    int32_t uid = 0;   // the owner
    std::string type;  // "U" table, "V" view, "P" procedure, "S" catalog table
};

struct UserRecord {
    int32_t suid = 0;  // the login; -2 for groups and public, -1 for guest
    int32_t uid = 0;
    int32_t gid = 0;  // the group; 0 public
    std::string name;
    bool isGroup() const { return uid == kPublicUid || uid >= kFirstGroupUid; }

    static constexpr int32_t kPublicUid = 0;
    static constexpr int32_t kDboUid = 1;
    static constexpr int32_t kGuestUid = 2;
    static constexpr int32_t kFirstUserUid = 3;
    static constexpr int32_t kFirstGroupUid = 16384;
};

struct ColumnRecord {
    int32_t colid = 0;
    std::string name;
    int32_t type = 0;  // the server's type code
    int32_t length = 0;
    std::optional<int32_t> precision;
    std::optional<int32_t> scale;
    bool nullable = true;
};

// sysprotects: what is granted (action) and how (protecttype).
namespace protection {
inline constexpr int32_t kSelect = 193;
inline constexpr int32_t kInsert = 195;
inline constexpr int32_t kDelete = 196;
inline constexpr int32_t kUpdate = 197;
inline constexpr int32_t kExecute = 224;
inline constexpr int32_t kGrantWithGrantOption = 0;
inline constexpr int32_t kGrant = 1;
inline constexpr int32_t kRevoke = 2;
}  // namespace protection

inline constexpr int32_t kSystemAdministratorSuid = 1;  // the login "sa"

// The catalog of one database as a session's handle sees it: "main" for the current database,
// the database's name for an attached one.
class Catalog {
  public:
    Catalog(StatementCache& statements, std::string schema)
        : statements_(statements), schema_(std::move(schema)) {}

    // Creates the catalog tables when they are missing, with rows for themselves, public, dbo
    // (the database owner's login) and, in master, guest.
    static bool ensure(sqlite3* database, const std::string& schema, bool master, int32_t ownerSuid,
                       std::string& error);

    const std::string& schema() const { return schema_; }

    std::optional<ObjectRecord> findObject(const std::string& name, std::string& error);
    // Every table, view and procedure, in the order they were made.
    std::vector<ObjectRecord> userObjects(std::string& error);
    std::optional<ObjectRecord> findObjectById(int32_t id, std::string& error);
    std::optional<UserRecord> findUser(const std::string& name, std::string& error);
    std::optional<UserRecord> findUserById(int32_t uid, std::string& error);
    std::optional<UserRecord> findUserBySuid(int32_t suid, std::string& error);
    // The user a login is in this database: dbo for the system administrator and the owner,
    // its own user, else guest when the database has one.
    std::optional<UserRecord> userForLogin(int32_t suid, std::string& error);
    std::vector<ColumnRecord> columns(int32_t id, std::string& error);
    // The text of a view or procedure as it was created.
    std::optional<std::string> commentText(int32_t id, std::string& error);

    // Writes: each answers false with the reason in `error`.
    bool addObject(const std::string& name, int32_t uid, const std::string& type,
                   ObjectRecord& added, std::string& error);
    bool addColumn(int32_t id, int32_t colid, const std::string& name, const ColumnType& type,
                   bool nullable, std::string& error);
    bool addComment(int32_t id, const std::string& text, std::string& error);
    bool dropObject(int32_t id, std::string& error);
    bool addUser(int32_t suid, const std::string& name, int32_t gid, std::string& error);
    bool addGroup(const std::string& name, std::string& error);
    // Replaces what the grantee has for the action on the object.
    bool setProtection(int32_t id, int32_t uid, int32_t action, int32_t protectType,
                       int32_t grantor, std::string& error);
    bool removeProtection(int32_t id, int32_t uid, int32_t action, std::string& error);
    // What the grantee has for the action on the object (protection::kGrant and the others),
    // when it has a row for it.
    std::optional<int32_t> protection(int32_t id, int32_t uid, int32_t action, std::string& error);
    // A grant of the action on the object to public or to the grantee's group.
    bool hasBroaderGrant(int32_t id, int32_t uid, int32_t action, std::string& error);

  private:
    std::string table(const char* name) const;
    sqlite3_stmt* prepare(const std::string& sql, std::string& error);
    bool execute(const std::string& sql, std::initializer_list<SqlArgument> arguments,
                 std::string& error);
    std::optional<UserRecord> readUser(const std::string& condition, const SqlArgument& argument,
                                       std::string& error);
    std::optional<ObjectRecord> readObject(const std::string& condition,
                                           const SqlArgument& argument, std::string& error);

    StatementCache& statements_;
    std::string schema_;
};

// The names of the catalog tables: statements of the session's users read them but never write
// them; the server's own statements do.
bool isCatalogTable(const char* name);

}  // namespace halden
