// Session.cpp - opening a database for a login, switching with "use", attaching other
// databases under their own names, and the guards on the SQLite handle: statements may not
// attach files themselves, a cancel stops them, and concurrent writers wait for each other.
#include "Session.h"

#include <chrono>
#include <thread>

namespace halden {
namespace {

constexpr int kProgressSteps = 1000;  // engine steps between checks of the cancel flag
constexpr const char* kCacheSize = "PRAGMA cache_size = -16384";  // 16 MiB of pages per session
constexpr int kBusyRetries = 500;  // with kBusyPause, five seconds for a locked file
constexpr auto kBusyPause = std::chrono::milliseconds(10);

ServerMessage databaseMessage(int32_t number, const std::string& text) {
    return {number, message::kSeverityStatement, 1, text, 1};
}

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
int authorizeStatement(void* context, int action, const char* first, const char*, const char*,
                       const char*) {
    auto* session = static_cast<Session*>(context);
    if ((action == SQLITE_ATTACH || action == SQLITE_DETACH) && !session->internalAttach_)
        return SQLITE_DENY;
    if (action == SQLITE_PRAGMA && first != nullptr &&
        (sqlite3_stricmp(first, "temp_store_directory") == 0 ||
         sqlite3_stricmp(first, "data_store_directory") == 0))
        return SQLITE_DENY;
    return SQLITE_OK;
}

Session::Session(ServerDirectory server, LoginRecord login)
    : server_(std::move(server)), login_(std::move(login)) {}

Session::~Session() {
    interrupter_.attach(nullptr);
}

std::unique_ptr<Session> Session::open(const ServerDirectory& server, const LoginRecord& login,
                                       MessageSink& messages) {
    std::unique_ptr<Session> session(new Session(server, login));
    DatabaseRecord found;
    std::string database = login.defaultDatabase;
    if (database.empty() || !server.findDatabase(database, found))
        database = ServerDirectory::kMasterName;
    if (!session->openDatabase(database, messages)) return nullptr;
    return session;
}

std::unique_ptr<Session> Session::openInternal(const ServerDirectory& server,
                                               const std::string& database, MessageSink& messages) {
    LoginRecord serverLogin;
    serverLogin.suid = 1;
    serverLogin.name = "server";
    std::unique_ptr<Session> session(new Session(server, serverLogin));
    DatabaseRecord found;
    if (!server.findDatabase(database, found)) {
        messages.serverMessage(databaseMessage(message::kUnknownDatabase,
                                               "Database '" + database + "' does not exist."));
        return nullptr;
    }
    if (!session->openDatabase(database, messages)) return nullptr;
    return session;
}

bool Session::openDatabase(const std::string& name, MessageSink& messages) {
    std::string error;
    DatabaseHandle database = openDatabaseFile(server_.databaseFile(name), false, error);
    if (database == nullptr) {
        messages.serverMessage(databaseMessage(
            message::kDatabaseUnavailable, "Database '" + name + "' cannot be opened: " + error));
        return false;
    }
    interrupter_.attach(nullptr);
    database_ = std::move(database);
    currentDatabase_ = name;
    attached_.clear();
    sqlite3* raw = database_.get();
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    executeStatements(raw, kCacheSize, error);
    sqlite3_progress_handler(raw, kProgressSteps, stopWhenCancelled, &interrupter_);
    sqlite3_busy_handler(raw, waitWhileLocked, &interrupter_);
    sqlite3_set_authorizer(raw, authorizeStatement, this);
    interrupter_.attach(raw);
    if (name != ServerDirectory::kMasterName && !attach(ServerDirectory::kMasterName, messages))
        return false;
    return true;
}

bool Session::attach(const std::string& database, MessageSink& messages) {
    std::string error;
    // The authorizer is asked while the statement is prepared, so the permission comes first.
    internalAttach_ = true;
    bool attached = executeWithTexts(database_.get(), "ATTACH DATABASE ?1 AS ?2",
                                     {server_.databaseFile(database), database}, error);
    internalAttach_ = false;
    if (!attached) {
        messages.serverMessage(
            databaseMessage(message::kDatabaseUnavailable,
                            "Database '" + database + "' cannot be opened: " + error));
        return false;
    }
    attached_.push_back(database);
    return true;
}

bool Session::useDatabase(const std::string& name, MessageSink& messages) {
    DatabaseRecord found;
    if (!ServerDirectory::isValidDatabaseName(name) || !server_.findDatabase(name, found)) {
        messages.serverMessage(
            databaseMessage(message::kUnknownDatabase, "Database '" + name + "' does not exist."));
        return false;
    }
    if (openStatements_ > 0) {
        messages.serverMessage(databaseMessage(
            message::kDatabaseInUse,
            "Cannot change to database '" + name + "' while another command has results."));
        return false;
    }
    if (name == currentDatabase_) return true;
    std::string previous = currentDatabase_;
    if (openDatabase(found.name, messages)) return true;
    // Stay usable on the database the session had.
    CollectedMessages ignored;
    openDatabase(previous, ignored);
    return false;
}

std::string Session::schemaFor(const std::string& database, MessageSink& messages) {
    if (database == currentDatabase_) return "main";
    for (const std::string& name : attached_) {
        if (name == database) return name;
    }
    DatabaseRecord found;
    if (!ServerDirectory::isValidDatabaseName(database) || !server_.findDatabase(database, found)) {
        messages.serverMessage(databaseMessage(message::kUnknownDatabase,
                                               "Database '" + database + "' does not exist."));
        return {};
    }
    return attach(found.name, messages) ? found.name : std::string();
}

}  // namespace halden
