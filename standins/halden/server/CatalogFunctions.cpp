// CatalogFunctions.cpp - the functions that answer from the catalog and the session: who the
// user and the login are, object and database ids and names, columns, roles and the client.
#include <cctype>
#include <climits>
#include <vector>

#include "Catalog.h"
#include "FunctionSupport.h"
#include "PosixCalls.h"
#include "Session.h"

namespace halden {
namespace {

// Implements SQL scalar functions as SQLite callbacks that tell a query about its session, the
// catalog, the client process or a value. A callback that needs the session gets it through
// sessionOf, then answers from the session's own fields, through a Catalog for one schema, or from
// master's syslogins and sysdatabases through CachedQuery. Lookup errors are not raised to the SQL
// caller: the error text is dropped and the lookup counts as having found nothing. The table at
// the end binds SQL names and argument counts to callbacks, and registerCatalogFunctions installs
// it on a handle.
constexpr size_t kMaxNameLength = 30;
// Shared by procRole, which tests membership, and showRole, whose output follows this order.
constexpr const char* kAdministratorRoles[] = {"sa_role", "sso_role", "oper_role"};

// A Catalog holds just a reference to a StatementCache and a schema name, so building one per call
// costs little, but it must not outlive that cache.
Catalog currentCatalog(sqlite3_context* context) {
    return sessionOf(context).catalog("main");
}

// A query of the engine's own with one argument, prepared once per session: stepped onto its
// first row, and reset when the lookup ends.
class CachedQuery {
  public:
    // use_ is initialized from statement_, so statement_ has to stay declared before it. The SQL
    // must have exactly one parameter, written ?1 by the callers here.
    CachedQuery(Session& session, const std::string& sql, const SqlArgument& argument)
        : statement_(prepared(session, sql)), use_(statement_) {
        // A failed prepare leaves found_ false, so row() answers null just as for a query without
        // rows.
        if (statement_ == nullptr) return;
        bindArguments(statement_, {argument});
        // Only the first row is ever fetched. An error from the step is treated like an empty
        // result.
        found_ = sqlite3_step(statement_) == SQLITE_ROW;
    }
    // The row found, or null.
    sqlite3_stmt* row() const { return found_ ? statement_ : nullptr; }

  private:
    // Static because it runs in the initializer list, before any member exists. The error text
    // ends here; the constructor sees the failure as a null statement.
    static sqlite3_stmt* prepared(Session& session, const std::string& sql) {
        std::string error;
        return session.statements().prepare(sql, error);
    }

    sqlite3_stmt* statement_;
    CachedStatementUse use_;
    bool found_ = false;
};

// The first column of the row a query of the engine's own finds, as an integer or a text; null
// when it finds none.
void resultFromQuery(sqlite3_context* context, const std::string& sql, const SqlArgument& argument,
                     bool text) {
    // The query must live until the column has been read: its end resets the statement, and the
    // row is gone after that.
    CachedQuery query(sessionOf(context), sql, argument);
    if (query.row() == nullptr) return sqlite3_result_null(context);
    if (text)
        resultText(context, columnText(query.row(), 0));
    else
        sqlite3_result_int64(context, sqlite3_column_int64(query.row(), 0));
}

// The name is spliced in unquoted, so pass only fixed table names, never a value from SQL. Values
// go through ?1 instead.
std::string masterTable(Session& session, const char* name) {
    return "\"" + session.masterSchema() + "\"." + name;
}

// Serves both registered forms: without an argument it names the session's user, with one it looks
// the uid up in the current database.
void userName(sqlite3_context* context, int count, sqlite3_value** values) {
    Session& session = sessionOf(context);
    if (count == 0) {
        resultText(context, session.user().name);
        return;
    }
    std::optional<int64_t> uid = integerOf(values[0]);
    std::string error;
    std::optional<UserRecord> user;
    // The range test comes before the cast because narrowing could hit a real user: 4294967297
    // would become 1, the uid of dbo.
    if (uid && *uid >= INT32_MIN && *uid <= INT32_MAX)
        user = currentCatalog(context).findUserById(static_cast<int32_t>(*uid), error);
    if (user)
        resultText(context, user->name);
    else
        sqlite3_result_null(context);
}

void userId(sqlite3_context* context, int count, sqlite3_value** values) {
    Session& session = sessionOf(context);
    if (count == 0) {
        sqlite3_result_int(context, session.user().uid);
        return;
    }
    std::string error;
    std::optional<UserRecord> user;
    // A null argument skips the lookup and leaves user empty, so the answer is null.
    if (!isNullValue(values[0])) user = currentCatalog(context).findUser(textOf(values[0]), error);
    if (user)
        sqlite3_result_int(context, user->uid);
    else
        sqlite3_result_null(context);
}

void suserId(sqlite3_context* context, int count, sqlite3_value** values) {
    Session& session = sessionOf(context);
    if (count == 0) {
        sqlite3_result_int(context, session.login().suid);
        return;
    }
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    resultFromQuery(context,
                    "SELECT suid FROM " + masterTable(session, "syslogins") + " WHERE name = ?1",
                    textOf(values[0]), false);
}

void suserName(sqlite3_context* context, int count, sqlite3_value** values) {
    Session& session = sessionOf(context);
    if (count == 0) {
        resultText(context, session.login().name);
        return;
    }
    // The suid is handed on as 64 bits, so no range test is needed before the query as there is in
    // userName.
    std::optional<int64_t> suid = integerOf(values[0]);
    if (!suid) return sqlite3_result_null(context);
    resultFromQuery(context,
                    "SELECT name FROM " + masterTable(session, "syslogins") + " WHERE suid = ?1",
                    *suid, true);
}

void dbName(sqlite3_context* context, int count, sqlite3_value** values) {
    Session& session = sessionOf(context);
    if (count == 0) {
        resultText(context, session.currentDatabase());
        return;
    }
    std::optional<int64_t> dbid = integerOf(values[0]);
    if (!dbid) return sqlite3_result_null(context);
    resultFromQuery(context,
                    "SELECT name FROM " + masterTable(session, "sysdatabases") + " WHERE dbid = ?1",
                    *dbid, true);
}

void dbId(sqlite3_context* context, int count, sqlite3_value** values) {
    Session& session = sessionOf(context);
    // Even without an argument the id comes from sysdatabases, since the session is asked only for
    // the database's name.
    std::string name = count == 0 ? session.currentDatabase() : textOf(values[0]);
    // The count is tested first because the form without arguments has no values[0] to read. A
    // null argument answers null, not the current database.
    if (count > 0 && isNullValue(values[0])) return sqlite3_result_null(context);
    resultFromQuery(context,
                    "SELECT dbid FROM " + masterTable(session, "sysdatabases") + " WHERE name = ?1",
                    name, false);
}

// "db.owner.name", "owner.name", "db..name" or "name": the parts, database and owner empty
// when not given.
bool splitObjectName(const std::string& text, std::string& database, std::string& owner,
                     std::string& name) {
    // Starting with one empty part makes back() valid from the first character and gives one more
    // part than there are dots: "db..t" becomes "db", "" and "t".
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    // Rejects "a.b.c.d" for its four parts, and "t." and the empty text for their empty last part.
    if (parts.size() > 3 || parts.back().empty()) return false;
    name = parts.back();
    owner = parts.size() >= 2 ? parts[parts.size() - 2] : "";
    database = parts.size() == 3 ? parts[0] : "";
    return true;
}

void objectId(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_null(context);
    Session& session = sessionOf(context);
    std::string database, owner, name, error;
    if (!splitObjectName(textOf(values[0]), database, owner, name))
        return sqlite3_result_null(context);
    // An empty schema is the sign that the named database is not attached to this session, and the
    // answer is then null.
    std::string schema = database.empty() ? "main" : session.schemaIfAttached(database);
    if (schema.empty()) return sqlite3_result_null(context);
    Catalog catalog = session.catalog(schema);
    std::optional<ObjectRecord> object = catalog.findObject(name, error);
    if (!object) return sqlite3_result_null(context);
    // The owner does not steer the search: the object is found by name alone, then dropped if the
    // owner is unknown or has another uid.
    if (!owner.empty()) {
        std::optional<UserRecord> ownerUser = catalog.findUser(owner, error);
        if (!ownerUser || ownerUser->uid != object->uid) return sqlite3_result_null(context);
    }
    sqlite3_result_int(context, object->id);
}

void objectName(sqlite3_context* context, int count, sqlite3_value** values) {
    Session& session = sessionOf(context);
    std::optional<int64_t> id = integerOf(values[0]);
    if (!id || *id < INT32_MIN || *id > INT32_MAX) return sqlite3_result_null(context);
    std::string schema = "main";
    // The second argument is a database id, resolved in two steps: sysdatabases gives its name,
    // then the session gives the schema that name is attached under.
    if (count == 2) {
        std::optional<int64_t> dbid = integerOf(values[1]);
        if (!dbid) return sqlite3_result_null(context);
        CachedQuery query(
            session, "SELECT name FROM " + masterTable(session, "sysdatabases") + " WHERE dbid = ?1",
            *dbid);
        if (query.row() == nullptr) return sqlite3_result_null(context);
        schema = session.schemaIfAttached(columnText(query.row(), 0));
        if (schema.empty()) return sqlite3_result_null(context);
    }
    std::string error;
    std::optional<ObjectRecord> object =
        session.catalog(schema).findObjectById(static_cast<int32_t>(*id), error);
    if (object)
        resultText(context, object->name);
    else
        sqlite3_result_null(context);
}

void columnName(sqlite3_context* context, int, sqlite3_value** values) {
    std::optional<int64_t> id = integerOf(values[0]);
    std::optional<int64_t> colid = integerOf(values[1]);
    if (!id || !colid) return sqlite3_result_null(context);
    Session& session = sessionOf(context);
    std::string error;
    for (const ColumnRecord& column :
         session.catalog("main").columns(static_cast<int32_t>(*id), error)) {
        // The comparison is done in 64 bits, so a colid too large for a column number matches
        // nothing.
        if (column.colid == *colid) return resultText(context, column.name);
    }
    sqlite3_result_null(context);
}

void columnLength(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0]) || isNullValue(values[1])) return sqlite3_result_null(context);
    Session& session = sessionOf(context);
    std::string error;
    Catalog catalog = session.catalog("main");
    // The name goes to findObject whole, without splitObjectName, so a qualified name is not taken
    // apart here as in objectId.
    std::optional<ObjectRecord> object = catalog.findObject(textOf(values[0]), error);
    if (!object) return sqlite3_result_null(context);
    std::string wanted = textOf(values[1]);
    for (const ColumnRecord& column : catalog.columns(object->id, error)) {
        // The column name must match byte for byte, case included. The answer is the length the
        // catalog records, not the size of a stored value.
        if (column.name == wanted) return sqlite3_result_int(context, column.length);
    }
    sqlite3_result_null(context);
}

// The server keeps no catalog of indexes, so no index has a key column to name.
void indexColumn(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_null(context);
}

// Takes an unsigned char because std::isalpha is undefined for negative values, which a plain char
// above 127 can be.
bool isNameStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == '#' || c == '@';
}

// Null answers 0 rather than null, so the result is always 0 or 1.
void validName(sqlite3_context* context, int, sqlite3_value** values) {
    if (isNullValue(values[0])) return sqlite3_result_int(context, 0);
    std::string name = textOf(values[0]);
    // The empty test must come before name[0] is read. Length counts bytes: 30 pass, 31 fail.
    bool valid = !name.empty() && name.size() <= kMaxNameLength &&
                 isNameStart(static_cast<unsigned char>(name[0]));
    // Digits and '$' are allowed here but not by isNameStart, so "a$1" is valid while "$a" and
    // "1a" are not. The loop can only turn the result false.
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '_' && c != '#' && c != '@' && c != '$') valid = false;
    }
    sqlite3_result_int(context, valid ? 1 : 0);
}

void validUser(sqlite3_context* context, int, sqlite3_value** values) {
    std::optional<int64_t> suid = integerOf(values[0]);
    if (!suid || *suid < INT32_MIN || *suid > INT32_MAX) return sqlite3_result_int(context, 0);
    std::string error;
    std::optional<UserRecord> user =
        currentCatalog(context).userForLogin(static_cast<int32_t>(*suid), error);
    // Group rows, uid 0 or from 16384 up, do not count as users.
    sqlite3_result_int(context, user && !user->isGroup() ? 1 : 0);
}

void procRole(sqlite3_context* context, int, sqlite3_value** values) {
    std::string role = textOf(values[0]);
    bool has = false;
    // Roles are not looked up one by one: a system administrator has all three and anyone else
    // none. The name is compared without regard to ASCII case, so "SA_ROLE" matches.
    if (sessionOf(context).isSystemAdministrator()) {
        for (const char* administratorRole : kAdministratorRoles) {
            if (sqlite3_stricmp(role.c_str(), administratorRole) == 0) has = true;
        }
    }
    sqlite3_result_int(context, has ? 1 : 0);
}

void showRole(sqlite3_context* context, int, sqlite3_value**) {
    if (!sessionOf(context).isSystemAdministrator()) return sqlite3_result_null(context);
    std::string roles;
    // Gives "sa_role sso_role oper_role", with the space added before every role but the first.
    for (const char* role : kAdministratorRoles) {
        if (!roles.empty()) roles += ' ';
        roles += role;
    }
    resultText(context, roles);
}

// The client is this process: the server is embedded in its client library.
void hostName(sqlite3_context* context, int, sqlite3_value**) {
    char name[256] = {};
    // One byte less than the buffer is offered, so the last zero stays in place and ends the text
    // even if a long name is cut off without a terminator.
    if (gethostname(name, sizeof name - 1) != 0) return sqlite3_result_null(context);
    resultText(context, name);
}

void hostId(sqlite3_context* context, int, sqlite3_value**) {
    resultText(context, std::to_string(getpid()));
}

// The count of free pages the caller read from the catalog: the server keeps no pages apart.
void unreservedPages(sqlite3_context* context, int, sqlite3_value** values) {
    // Passes the third argument through with its type unchanged; the first two are ignored.
    sqlite3_result_value(context, values[2]);
}

void dataLength(sqlite3_context* context, int, sqlite3_value** values) {
    // The type is checked first because sqlite3_value_bytes would turn a number into text and
    // count its digits.
    switch (sqlite3_value_type(values[0])) {
        case SQLITE_NULL:
            return sqlite3_result_null(context);
        case SQLITE_INTEGER: {
            int64_t number = sqlite3_value_int64(values[0]);
            // SQLite integers carry no declared width, so the size follows the value: 2147483647
            // gives 4, 2147483648 gives 8.
            return sqlite3_result_int(context, number >= INT32_MIN && number <= INT32_MAX ? 4 : 8);
        }
        case SQLITE_FLOAT:
            return sqlite3_result_int(context, 8);
        default:
            // Text and blobs are measured in bytes, so a character that takes several bytes in
            // UTF-8 counts more than once.
            return sqlite3_result_int(context, sqlite3_value_bytes(values[0]));
    }
}

// Callbacks index values without checking the count beyond their own forms, so the argument count
// here must match what the callback reads. A function with two forms needs a row for each. The
// rows with true, valid_name, curunreservedpgs and datalength, compute from their arguments alone.
constexpr FunctionEntry kCatalogFunctions[] = {
    {"user_name", 0, false, userName},
    {"user_name", 1, false, userName},
    {"user_id", 0, false, userId},
    {"user_id", 1, false, userId},
    {"suser_id", 0, false, suserId},
    {"suser_id", 1, false, suserId},
    {"suser_name", 0, false, suserName},
    {"suser_name", 1, false, suserName},
    {"db_name", 0, false, dbName},
    {"db_name", 1, false, dbName},
    {"db_id", 0, false, dbId},
    {"db_id", 1, false, dbId},
    {"object_id", 1, false, objectId},
    {"object_name", 1, false, objectName},
    {"object_name", 2, false, objectName},
    {"col_name", 2, false, columnName},
    {"col_length", 2, false, columnLength},
    {"index_col", 3, false, indexColumn},
    {"valid_name", 1, true, validName},
    {"valid_user", 1, false, validUser},
    {"proc_role", 1, false, procRole},
    {"show_role", 0, false, showRole},
    {"host_name", 0, false, hostName},
    {"host_id", 0, false, hostId},
    {"curunreservedpgs", 3, true, unreservedPages},
    {"datalength", 1, true, dataLength},
};

}  // namespace

// The callbacks ask for the session when a query runs, long after this returns, so it must stay
// alive while the handle can still call them.
void registerCatalogFunctions(sqlite3* database, Session& session) {
    registerFunctions(database, session, kCatalogFunctions);
}

}  // namespace halden
