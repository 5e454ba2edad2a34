// Catalog.cpp - the catalog tables' definitions (with the declared types their columns are
// described by), their first rows, and the lookups and writes of the server's statements. Every
// value is a bound parameter; the schema part of a table name is the session's own name for an
// attached database (a validated database name, or "main").
#include "Catalog.h"

#include <cstring>

#include "values/ValueCodec.h"

namespace halden {
namespace {

// Keeps each database's system tables in SQLite and answers the server's questions about objects,
// columns, users and permissions from them. Catalog::ensure has to run first for a schema: it
// creates the tables from the definitions below and enters their own rows, and the other methods
// read and write what it made. Those methods name tables through table(), take statements from the
// shared statements_ through prepare, and hold each one in a CachedStatementUse while it is bound
// and stepped. Object ids tie sysobjects to syscolumns, syscomments and sysprotects; uids tie
// sysusers to sysprotects.
struct CatalogTable {
    const char* name;
    int32_t id;
    const char* definition;  // the columns, in parentheses
    bool masterOnly;
};

// A null definition marks a table that ensure does not create but still enters in sysobjects and
// syscolumns, so it must already exist in master. Object names are UNIQUE for the whole database,
// not per owner, which lets findObject search by name alone.
constexpr CatalogTable kCatalogTables[] = {
    {"sysobjects", 1,
     "(name varchar(30) NOT NULL UNIQUE, id int NOT NULL PRIMARY KEY, uid int NOT NULL,"
     " type char(2) NOT NULL, crdate datetime NOT NULL"
     " DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')))",
     false},
    {"syscolumns", 3,
     "(id int NOT NULL, number smallint NOT NULL, colid smallint NOT NULL,"
     " status tinyint NOT NULL, type tinyint NOT NULL, length int NOT NULL, name varchar(30) NULL,"
     " prec tinyint NULL, scale tinyint NULL, PRIMARY KEY (id, number, colid))",
     false},
    {"syscomments", 6,
     "(id int NOT NULL, number smallint NOT NULL, colid smallint NOT NULL, text varchar(255) NULL,"
     " PRIMARY KEY (id, number, colid))",
     false},
    {"sysprotects", 9,
     "(id int NOT NULL, uid int NOT NULL, action smallint NOT NULL, protecttype tinyint NOT NULL,"
     " grantor int NULL)",
     false},
    {"sysusers", 10,
     "(suid int NOT NULL, uid int NOT NULL PRIMARY KEY, gid int NOT NULL,"
     " name varchar(30) NOT NULL UNIQUE)",
     false},
    // Created with master by the server directory; listed here for their catalog rows.
    {"sysdatabases", 30, nullptr, true},
    {"syslogins", 31, nullptr, true},
    {"sysconfigures", 32, nullptr, true},
};

// Lowest id addObject gives out, well above the ids 1 to 32 of the catalog tables.
constexpr int32_t kFirstObjectId = 1000;
// A bit of syscolumns.status: recordCatalogColumns and addColumn write it, and columns() tests it
// with a mask, so other bits in the same byte do no harm.
constexpr int32_t kNullableStatus = 8;
constexpr size_t kCommentPiece = 255;  // syscomments keeps a text in pieces of this many bytes
// Stored as the suid of public and of every row addGroup makes, since a group belongs to no single
// login.
constexpr int32_t kGroupSuid = -2;
// Stored as the suid of the guest row; userForLogin reaches that row by uid, not by this value.
constexpr int32_t kGuestSuid = -1;

// Adds the quotes but doubles none inside the name, so it relies on the schema name having been
// validated before.
std::string quoted(const std::string& schema) {
    return "\"" + schema + "\"";
}

// Asks the schema's own sqlite_master, so a table of the same name in another attached database
// does not count. False covers both a missing table and a query that could not be prepared.
bool hasTable(sqlite3* database, const std::string& schema, const char* name, std::string& error) {
    StatementHandle query = prepareWithArguments(
        database, "SELECT 1 FROM " + quoted(schema) + ".sqlite_master WHERE name = ?1",
        {std::string(name)}, error);
    return query != nullptr && sqlite3_step(query.get()) == SQLITE_ROW;
}

// The syscolumns rows of a catalog table, from its definition as the engine reads it.
bool recordCatalogColumns(sqlite3* database, const std::string& schema, const CatalogTable& table,
                          std::string& error) {
    std::vector<DeclaredColumn> columns;
    if (!declaredColumns(database, schema, table.name, columns, error)) return false;
    int32_t colid = 0;
    for (const DeclaredColumn& column : columns) {
        std::optional<ColumnType> type = columnTypeFromDeclared(column.declaredType, 0);
        // A column whose declared type has no server type gets no row and uses up no colid, so the
        // recorded colids run 1, 2, 3 without gaps.
        if (!type) continue;
        bool nullable = !column.notNull;
        if (!executeWithArguments(
                database,
                "INSERT INTO " + quoted(schema) +
                    ".syscolumns (id, number, colid, status, type, length, name, prec, scale)"
                    " VALUES (?1, 0, ?2, ?3, ?4, ?5, ?6, NULL, NULL)",
                {int64_t{table.id}, int64_t{++colid}, int64_t{nullable ? kNullableStatus : 0},
                 int64_t{serverTypeCode(*type, nullable)}, int64_t{serverTypeLength(*type)},
                 column.name},
                error))
            return false;
    }
    return true;
}

}  // namespace

// Compares without regard to ASCII case, so "SysObjects" matches. The master-only names match too,
// whichever database is in use.
bool isCatalogTable(const char* name) {
    if (name == nullptr) return false;
    for (const CatalogTable& table : kCatalogTables) {
        if (sqlite3_stricmp(name, table.name) == 0) return true;
    }
    return false;
}

bool Catalog::ensure(sqlite3* database, const std::string& schema, bool master, int32_t ownerSuid,
                     std::string& error) {
    // An existing sysobjects is taken as proof of a whole catalog, which holds because everything
    // below is done under one savepoint. This also makes repeated calls harmless.
    if (hasTable(database, schema, "sysobjects", error)) return true;
    // A savepoint, unlike BEGIN, also works when the caller already has a transaction open.
    if (!executeStatements(database, "SAVEPOINT catalog", error)) return false;
    // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE has to follow. Their
    // own errors go into a separate string to keep the first failure's message in `error`.
    auto fail = [&] {
        std::string ignored;
        executeStatements(database, "ROLLBACK TO catalog; RELEASE catalog", ignored);
        return false;
    };
    // All tables are created before any row is written: recording sysobjects, the first entry,
    // already inserts into syscolumns, the second.
    for (const CatalogTable& table : kCatalogTables) {
        if (table.definition == nullptr) continue;
        std::string create =
            "CREATE TABLE " + quoted(schema) + "." + table.name + " " + table.definition;
        if (!executeStatements(database, create.c_str(), error)) return fail();
    }
    // Catalog tables are entered as type 'S' with uid 1, the dbo row added below; crdate is filled
    // by its default.
    for (const CatalogTable& table : kCatalogTables) {
        if (table.masterOnly && !master) continue;
        if (!executeWithArguments(database,
                 "INSERT INTO " + quoted(schema) +
                     ".sysobjects (name, id, uid, type) VALUES (?1, ?2, 1, 'S')",
                 {std::string(table.name), int64_t{table.id}}, error) ||
            !recordCatalogColumns(database, schema, table, error))
            return fail();
    }
    // Every database starts with public (uid 0) and dbo (uid 1, bound to the owner's suid). Only
    // master gets guest (uid 2) here, so elsewhere a login without a user of its own is not let in
    // by this step.
    std::string users =
        "INSERT INTO " + quoted(schema) + ".sysusers (suid, uid, gid, name) VALUES ";
    if (!executeWithArguments(database, users + "(?1, 0, 0, 'public')", {int64_t{kGroupSuid}}, error) ||
        !executeWithArguments(database, users + "(?1, 1, 0, 'dbo')", {int64_t{ownerSuid}}, error) ||
        (master && !executeWithArguments(database, users + "(?1, 2, 0, 'guest')", {int64_t{kGuestSuid}}, error)))
        return fail();
    // If RELEASE fails the savepoint is still rolled back, so the call never reports failure with
    // the new tables left pending.
    return executeStatements(database, "RELEASE catalog", error) || fail();
}

// The name is joined in as it stands, so pass fixed table names, not text from a client.
std::string Catalog::table(const char* name) const {
    return quoted(schema_) + "." + name;
}

sqlite3_stmt* Catalog::prepare(const std::string& sql, std::string& error) {
    return statements_.prepare(sql, error);
}

// Succeeds only when the first step ends the statement, so it suits writes and not queries that
// return rows. The message is read before `use` goes out of scope, while it still belongs to this
// statement.
bool Catalog::execute(const std::string& sql, std::initializer_list<SqlArgument> arguments,
                      std::string& error) {
    sqlite3_stmt* statement = prepare(sql, error);
    if (statement == nullptr) return false;
    CachedStatementUse use(statement);
    bindArguments(statement, arguments);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    error = sqlite3_errmsg(statements_.database());
    return false;
}

// The condition becomes part of the SQL text and must be a fixed fragment using ?1; only the
// argument is bound. No matching row and a failed prepare both give nullopt, so callers that must
// tell them apart need `error`.
std::optional<ObjectRecord> Catalog::readObject(const std::string& condition,
                                                const SqlArgument& argument, std::string& error) {
    sqlite3_stmt* query = prepare(
        "SELECT id, name, uid, type FROM " + table("sysobjects") + " WHERE " + condition, error);
    if (query == nullptr) return std::nullopt;
    CachedStatementUse use(query);
    bindArguments(query, {argument});
    if (sqlite3_step(query) != SQLITE_ROW) return std::nullopt;
    return ObjectRecord{sqlite3_column_int(query, 0), columnText(query, 1),
                        sqlite3_column_int(query, 2), columnText(query, 3)};
}

// The name column has SQLite's default collation, so the match is case-sensitive, unlike
// isCatalogTable.
std::optional<ObjectRecord> Catalog::findObject(const std::string& name, std::string& error) {
    return readObject("name = ?1", name, error);
}

// Leaves out the catalog's own tables, which are entered with type 'S'.
std::vector<ObjectRecord> Catalog::userObjects(std::string& error) {
    std::vector<ObjectRecord> found;
    sqlite3_stmt* query = prepare("SELECT id, name, uid, type FROM " + table("sysobjects") +
                                      " WHERE type IN ('U', 'V', 'P') ORDER BY id",
                                  error);
    if (query == nullptr) return found;
    CachedStatementUse use(query);
    while (sqlite3_step(query) == SQLITE_ROW)
        found.push_back(ObjectRecord{sqlite3_column_int(query, 0), columnText(query, 1),
                                     sqlite3_column_int(query, 2), columnText(query, 3)});
    return found;
}

std::optional<ObjectRecord> Catalog::findObjectById(int32_t id, std::string& error) {
    return readObject("id = ?1", int64_t{id}, error);
}

// The condition comes last in the statement, so it may carry ORDER BY and LIMIT as well, which
// findUserBySuid uses.
std::optional<UserRecord> Catalog::readUser(const std::string& condition,
                                            const SqlArgument& argument, std::string& error) {
    sqlite3_stmt* query = prepare(
        "SELECT suid, uid, gid, name FROM " + table("sysusers") + " WHERE " + condition, error);
    if (query == nullptr) return std::nullopt;
    CachedStatementUse use(query);
    bindArguments(query, {argument});
    if (sqlite3_step(query) != SQLITE_ROW) return std::nullopt;
    return UserRecord{sqlite3_column_int(query, 0), sqlite3_column_int(query, 1),
                      sqlite3_column_int(query, 2), columnText(query, 3)};
}

std::optional<UserRecord> Catalog::findUser(const std::string& name, std::string& error) {
    return readUser("name = ?1", name, error);
}

std::optional<UserRecord> Catalog::findUserById(int32_t uid, std::string& error) {
    return readUser("uid = ?1", int64_t{uid}, error);
}

// suid is not unique in sysusers, so the lowest uid wins: a login that is both dbo (uid 1) and a
// user with uid 5 is found as dbo.
std::optional<UserRecord> Catalog::findUserBySuid(int32_t suid, std::string& error) {
    return readUser("suid = ?1 ORDER BY uid LIMIT 1", int64_t{suid}, error);
}

// The order decides who a login is: the system administrator is dbo in every database, whoever
// owns it; then comes the login's own user; guest is the last resort. Nullopt means the database
// has neither for this login.
std::optional<UserRecord> Catalog::userForLogin(int32_t suid, std::string& error) {
    if (suid == kSystemAdministratorSuid) return findUserById(UserRecord::kDboUid, error);
    if (std::optional<UserRecord> user = findUserBySuid(suid, error)) return user;
    return findUserById(UserRecord::kGuestUid, error);
}

std::vector<ColumnRecord> Catalog::columns(int32_t id, std::string& error) {
    std::vector<ColumnRecord> found;
    sqlite3_stmt* query = prepare("SELECT colid, name, type, length, prec, scale, status FROM " +
                                      table("syscolumns") + " WHERE id = ?1 ORDER BY number, colid",
                                  error);
    if (query == nullptr) return found;
    CachedStatementUse use(query);
    bindArguments(query, {int64_t{id}});
    while (sqlite3_step(query) == SQLITE_ROW) {
        ColumnRecord column;
        column.colid = sqlite3_column_int(query, 0);
        column.name = columnText(query, 1);
        column.type = sqlite3_column_int(query, 2);
        column.length = sqlite3_column_int(query, 3);
        // A null prec or scale leaves the record's field as ColumnRecord initialises it, since
        // sqlite3_column_int would turn the null into 0.
        if (sqlite3_column_type(query, 4) != SQLITE_NULL)
            column.precision = sqlite3_column_int(query, 4);
        if (sqlite3_column_type(query, 5) != SQLITE_NULL)
            column.scale = sqlite3_column_int(query, 5);
        column.nullable = (sqlite3_column_int(query, 6) & kNullableStatus) != 0;
        found.push_back(std::move(column));
    }
    return found;
}

// Joins the pieces addComment stored, in colid order within each number. Having no rows gives
// nullopt, while a stored empty text gives an empty string.
std::optional<std::string> Catalog::commentText(int32_t id, std::string& error) {
    sqlite3_stmt* query = prepare(
        "SELECT text FROM " + table("syscomments") + " WHERE id = ?1 ORDER BY number, colid",
        error);
    if (query == nullptr) return std::nullopt;
    CachedStatementUse use(query);
    bindArguments(query, {int64_t{id}});
    std::string text;
    bool any = false;
    while (sqlite3_step(query) == SQLITE_ROW) {
        text += columnText(query, 0);
        any = true;
    }
    if (!any) return std::nullopt;
    return text;
}

// The new id is one above the highest in use, but at least kFirstObjectId: a highest id of 10
// gives 1000, and 1000 gives 1001. A name already taken fails on the UNIQUE column, and `added` is
// written only after the insert succeeded.
bool Catalog::addObject(const std::string& name, int32_t uid, const std::string& type,
                        ObjectRecord& added, std::string& error) {
    sqlite3_stmt* query =
        prepare("SELECT coalesce(max(id) + 1, 0) FROM " + table("sysobjects"), error);
    if (query == nullptr) return false;
    int32_t id = kFirstObjectId;
    {
        // The inner block ends the use of this query before the insert writes to the table it
        // reads.
        CachedStatementUse use(query);
        if (sqlite3_step(query) == SQLITE_ROW && sqlite3_column_int(query, 0) > id)
            id = sqlite3_column_int(query, 0);
    }
    if (!execute(
            "INSERT INTO " + table("sysobjects") + " (name, id, uid, type) VALUES (?1, ?2, ?3, ?4)",
            {name, int64_t{id}, int64_t{uid}, type}, error))
        return false;
    added = ObjectRecord{id, name, uid, type};
    return true;
}

bool Catalog::addColumn(int32_t id, int32_t colid, const std::string& name, const ColumnType& type,
                        bool nullable, std::string& error) {
    // Both stay null for types other than numeric, and columns() relies on that to tell them apart
    // from a real precision or scale of 0.
    SqlArgument precision = nullptr, scale = nullptr;
    if (isNumericDatatype(type.datatype)) {
        precision = int64_t{type.precision};
        scale = int64_t{type.scale};
    }
    return execute("INSERT INTO " + table("syscolumns") +
                       " (id, number, colid, status, type, length, name, prec, scale)"
                       " VALUES (?1, 0, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                   {int64_t{id}, int64_t{colid}, int64_t{nullable ? kNullableStatus : 0},
                    int64_t{serverTypeCode(type, nullable)}, int64_t{serverTypeLength(type)}, name,
                    precision, scale},
                   error);
}

// Cuts by bytes, so a multi-byte character may be split between two rows and is whole again only
// once commentText has joined them. A text of 600 bytes becomes pieces of 255, 255 and 90 with
// colids 1 to 3.
bool Catalog::addComment(int32_t id, const std::string& text, std::string& error) {
    int32_t colid = 0;
    size_t start = 0;
    // The loop tests at its end so that an empty text still stores one row. A text of exactly 255
    // bytes also stores one, because start is then no longer below the size.
    do {
        if (!execute("INSERT INTO " + table("syscomments") +
                         " (id, number, colid, text) VALUES (?1, 1, ?2, ?3)",
                     {int64_t{id}, int64_t{++colid}, text.substr(start, kCommentPiece)}, error))
            return false;
        start += kCommentPiece;
    } while (start < text.size());
    return true;
}

// The dependent rows have to go too: addObject may give the id of a dropped newest object to the
// next one, which would otherwise inherit its columns, text and permissions. There is no savepoint
// here, so deletes made before a failure stand unless the caller rolls back.
bool Catalog::dropObject(int32_t id, std::string& error) {
    for (const char* name : {"sysobjects", "syscolumns", "syscomments", "sysprotects"}) {
        if (!execute("DELETE FROM " + table(name) + " WHERE id = ?1", {int64_t{id}}, error))
            return false;
    }
    return true;
}

// Picks the uid inside the insert: one above the highest uid below the group range, but at least
// kFirstUserUid. The inner max is an aggregate, so the SELECT gives exactly one row even when no
// uid matches; the outer two-argument max is the plain function.
bool Catalog::addUser(int32_t suid, const std::string& name, int32_t gid, std::string& error) {
    return execute("INSERT INTO " + table("sysusers") +
                       " (suid, uid, gid, name) SELECT ?1, max(?4, coalesce(max(uid) + 1, 0)), ?3,"
                       " ?2 FROM " +
                       table("sysusers") + " WHERE uid < ?5",
                   {int64_t{suid}, name, int64_t{gid}, int64_t{UserRecord::kFirstUserUid},
                    int64_t{UserRecord::kFirstGroupUid}},
                   error);
}

// Numbers groups from kFirstGroupUid upwards, apart from users. The subquery works out n once so
// that uid and gid get the same value: a group's row names itself as its group, as public does
// with 0 and 0.
bool Catalog::addGroup(const std::string& name, std::string& error) {
    return execute("INSERT INTO " + table("sysusers") +
                       " (suid, uid, gid, name) SELECT ?1, n, n, ?2 FROM (SELECT max(?3,"
                       " coalesce(max(uid) + 1, 0)) AS n FROM " +
                       table("sysusers") + " WHERE uid >= ?3)",
                   {int64_t{kGroupSuid}, name, int64_t{UserRecord::kFirstGroupUid}}, error);
}

// sysprotects has no unique key, so deleting first is what keeps one row per object, user and
// action; a new setting replaces the old, whoever granted it. If the delete fails, nothing is
// inserted.
bool Catalog::setProtection(int32_t id, int32_t uid, int32_t action, int32_t protectType,
                            int32_t grantor, std::string& error) {
    return removeProtection(id, uid, action, error) &&
           execute(
               "INSERT INTO " + table("sysprotects") +
                   " (id, uid, action, protecttype, grantor) VALUES (?1, ?2, ?3, ?4, ?5)",
               {int64_t{id}, int64_t{uid}, int64_t{action}, int64_t{protectType}, int64_t{grantor}},
               error);
}

bool Catalog::removeProtection(int32_t id, int32_t uid, int32_t action, std::string& error) {
    return execute(
        "DELETE FROM " + table("sysprotects") + " WHERE id = ?1 AND uid = ?2 AND action = ?3",
        {int64_t{id}, int64_t{uid}, int64_t{action}}, error);
}

// Looks only at rows for this very uid; hasBroaderGrant covers public and the group. Should
// several rows exist, the lowest protecttype wins.
std::optional<int32_t> Catalog::protection(int32_t id, int32_t uid, int32_t action,
                                           std::string& error) {
    sqlite3_stmt* query = prepare("SELECT min(protecttype) FROM " + table("sysprotects") +
                                      " WHERE id = ?1 AND uid = ?2 AND action = ?3",
                                  error);
    if (query == nullptr) return std::nullopt;
    CachedStatementUse use(query);
    bindArguments(query, {int64_t{id}, int64_t{uid}, int64_t{action}});
    // An aggregate returns a row even when nothing matched, with null in it. The null test keeps
    // "no entry" apart from a stored protecttype of 0.
    if (sqlite3_step(query) != SQLITE_ROW || sqlite3_column_type(query, 0) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int(query, 0);
}

// Looks for a row of protecttype 0 or 1 held by public (uid 0) or by the user's group; the user's
// own rows are left out. For uid 5 with gid 20000, a row for uid 20000 with protecttype 1 answers
// true, while one with protecttype 2 is passed over and does not cancel a grant to public.
bool Catalog::hasBroaderGrant(int32_t id, int32_t uid, int32_t action, std::string& error) {
    sqlite3_stmt* query = prepare(
        "SELECT 1 FROM " + table("sysprotects") +
            " p WHERE p.id = ?1 AND p.action = ?3 AND"
            " p.protecttype < 2 AND p.uid <> ?2 AND (p.uid = 0 OR p.uid IN (SELECT gid FROM " +
            table("sysusers") + " WHERE uid = ?2))",
        error);
    if (query == nullptr) return false;
    CachedStatementUse use(query);
    bindArguments(query, {int64_t{id}, int64_t{uid}, int64_t{action}});
    return sqlite3_step(query) == SQLITE_ROW;
}

}  // namespace halden
