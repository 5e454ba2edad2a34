// Session.cpp - opening a database for a login, switching with "use", attaching other
// databases under their own names, and the guards on the SQLite handle: statements may not
// attach files themselves, a cancel stops them, and concurrent writers wait for each other.
#include "Session.h"

#include <chrono>
#include <thread>

#include "ServerFunctions.h"

namespace halden {
namespace {

constexpr int kProgressSteps = 1000;  // engine steps between checks of the cancel flag
constexpr const char* kCacheSize = "PRAGMA cache_size = -16384";  // 16 MiB of pages per session
constexpr int kBusyRetries = 500;  // with kBusyPause, five seconds for a locked file
constexpr auto kBusyPause = std::chrono::milliseconds(10);

int stopWhenCancelled(void* context) {
    return static_cast<Interrupter*>(context)->requested() ? 1 : 0;
}

int waitWhileLocked(void* context, int attempts) {
    auto* interrupter = static_cast<Interrupter*>(context);
    if (attempts >= kBusyRetries || interrupter->requested()) return 0;
    std::this_thread::sleep_for(kBusyPause);
    return 1;
}

}  // namespace

// Statements of the session's users may not attach, detach or write files (VACUUM INTO asks for
// an attach), nor move the engine's folders, which are shared by the whole process: which files
// a session sees is the server's decision.
// The catalog tables are written only by the server's own statements, and the password hashes
// of the logins are read by the system administrator alone (others read null). The uses of
// tables and views a user's statement makes are noted, to be checked before it runs.
int authorizeStatement(void* context, int action, const char* first, const char* second,
                       const char* schema, const char* triggerOrView) {
    auto* session = static_cast<Session*>(context);
    ObjectUse use;
    if (session->uses_ != nullptr && objectUseOf(action, first, schema, triggerOrView, use))
        session->uses_->push_back(std::move(use));
    if ((action == SQLITE_ATTACH || action == SQLITE_DETACH) && !session->internalAttach_)
        return SQLITE_DENY;
    if (action == SQLITE_PRAGMA && first != nullptr &&
        (sqlite3_stricmp(first, "temp_store_directory") == 0 ||
         sqlite3_stricmp(first, "data_store_directory") == 0))
        return SQLITE_DENY;
    bool writes = action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE ||
                  action == SQLITE_DROP_TABLE || action == SQLITE_ALTER_TABLE ||
                  action == SQLITE_CREATE_INDEX || action == SQLITE_CREATE_TRIGGER;
    if (writes && session->catalogWrites_ == 0 &&
        isCatalogTable(action == SQLITE_CREATE_INDEX || action == SQLITE_CREATE_TRIGGER ? second
                                                                                        : first))
        return SQLITE_DENY;
    if (action == SQLITE_READ && !session->isSystemAdministrator() && first != nullptr &&
        second != nullptr && sqlite3_stricmp(first, "syslogins") == 0 &&
        sqlite3_stricmp(second, "password") == 0)
        return SQLITE_IGNORE;
    return SQLITE_OK;
}

Session::Session(ServerDirectory server, LoginRecord login)
    : server_(std::move(server)),
      login_(std::move(login)),
      serverCharacterSet_(server_.characterSet()) {}

Session::~Session() {
    interrupter_.attach(nullptr);
}

std::unique_ptr<Session> Session::open(const ServerDirectory& server, const LoginRecord& login,
                                       MessageSink& messages) {
    std::unique_ptr<Session> session(new Session(server, login));
    DatabaseRecord found;
    if (!login.defaultDatabase.empty() && server.findDatabase(login.defaultDatabase, found)) {
        // A default database the login is no user of leaves it in master, as a gone one does.
        CollectedMessages refused;
        if (session->openDatabase(found, refused)) return session;
    }
    if (!server.findDatabase(ServerDirectory::kMasterName, found) ||
        !session->openDatabase(found, messages))
        return nullptr;
    return session;
}

std::unique_ptr<Session> Session::openInternal(const ServerDirectory& server,
                                               const std::string& database, MessageSink& messages) {
    LoginRecord serverLogin;
    serverLogin.suid = kSystemAdministratorSuid;
    serverLogin.name = "sa";
    std::unique_ptr<Session> session(new Session(server, serverLogin));
    DatabaseRecord found;
    if (!server.findDatabase(database, found)) {
        messages.serverMessage(statementError(message::kUnknownDatabase,
                                               "Database '" + database + "' does not exist."));
        return nullptr;
    }
    if (!session->openDatabase(found, messages)) return nullptr;
    return session;
}

bool Session::openDatabase(const DatabaseRecord& record, MessageSink& messages) {
    const std::string& name = record.name;
    std::string error;
    DatabaseHandle database = openDatabaseFile(server_.databaseFile(name), false, error);
    bool master = name == ServerDirectory::kMasterName;
    if (database == nullptr ||
        !Catalog::ensure(database.get(), "main", master, record.ownerSuid, error)) {
        messages.serverMessage(statementError(
            message::kDatabaseUnavailable, "Database '" + name + "' cannot be opened: " + error));
        return false;
    }
    StatementCache lookups(database.get());
    std::optional<UserRecord> user = Catalog(lookups, "main").userForLogin(login_.suid, error);
    if (!user) {
        messages.serverMessage(statementError(
            message::kNotValidUser, "Server user id " + std::to_string(login_.suid) +
                                        " is not a valid user in database '" + name + "'."));
        return false;
    }
    statements_.reset(nullptr);
    interrupter_.attach(nullptr);
    database_ = std::move(database);
    currentDatabase_ = name;
    user_ = *user;
    attached_.clear();
    sqlite3* raw = database_.get();
    statements_.reset(raw);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    executeStatements(raw, kCacheSize, error);
    sqlite3_progress_handler(raw, kProgressSteps, stopWhenCancelled, &interrupter_);
    sqlite3_busy_handler(raw, waitWhileLocked, &interrupter_);
    sqlite3_set_authorizer(raw, authorizeStatement, this);
    registerServerFunctions(raw, *this);
    interrupter_.attach(raw);
    DatabaseRecord masterRecord;
    if (!master && (!server_.findDatabase(ServerDirectory::kMasterName, masterRecord) ||
                    !attach(masterRecord, messages)))
        return false;
    return true;
}

bool Session::attach(const DatabaseRecord& database, MessageSink& messages) {
    std::string error;
    // The authorizer is asked while the statement is prepared, so the permission comes first.
    internalAttach_ = true;
    bool attached = executeWithArguments(database_.get(), "ATTACH DATABASE ?1 AS ?2",
                                     {server_.databaseFile(database.name), database.name}, error);
    internalAttach_ = false;
    bool master = database.name == ServerDirectory::kMasterName;
    if (!attached ||
        !Catalog::ensure(database_.get(), database.name, master, database.ownerSuid, error)) {
        messages.serverMessage(
            statementError(message::kDatabaseUnavailable,
                            "Database '" + database.name + "' cannot be opened: " + error));
        return false;
    }
    attached_.push_back(database.name);
    return true;
}

bool Session::useDatabase(const std::string& name, MessageSink& messages) {
    DatabaseRecord found;
    if (!ServerDirectory::isValidDatabaseName(name) || !server_.findDatabase(name, found)) {
        messages.serverMessage(
            statementError(message::kUnknownDatabase, "Database '" + name + "' does not exist."));
        return false;
    }
    if (openStatements_ > 0) {
        messages.serverMessage(statementError(
            message::kDatabaseInUse,
            "Cannot change to database '" + name + "' while another command has results."));
        return false;
    }
    if (name == currentDatabase_) return true;
    DatabaseRecord previous;
    server_.findDatabase(currentDatabase_, previous);
    if (openDatabase(found, messages)) return true;
    // Stay usable on the database the session had.
    CollectedMessages ignored;
    openDatabase(previous, ignored);
    return false;
}

std::string Session::schemaIfAttached(const std::string& database) const {
    if (database == currentDatabase_) return "main";
    for (const std::string& name : attached_) {
        if (name == database) return name;
    }
    return {};
}

std::string Session::schemaFor(const std::string& database, MessageSink& messages) {
    std::string schema = schemaIfAttached(database);
    if (!schema.empty()) return schema;
    DatabaseRecord found;
    if (!ServerDirectory::isValidDatabaseName(database) || !server_.findDatabase(database, found)) {
        messages.serverMessage(statementError(message::kUnknownDatabase,
                                               "Database '" + database + "' does not exist."));
        return {};
    }
    return attach(found, messages) ? found.name : std::string();
}

}  // namespace halden
