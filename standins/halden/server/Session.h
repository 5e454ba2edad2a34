// Session.h - one login's conversation with the server: the SQLite handle on its current
// database (with master and other databases attached under their names), the text size, and
// the interrupter that cancels its running statement.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Catalog.h"
#include "Interrupter.h"
#include "Permissions.h"
#include "ServerDirectory.h"
#include "ServerMessage.h"
#include "SqliteHandle.h"
#include "StatementCache.h"

namespace halden {

class Session {
  public:
    // Opens a session on the login's default database (master when it has none, it is gone or
    // the login is no user of it). Null with a server message when the database cannot be
    // opened.
    static std::unique_ptr<Session> open(const ServerDirectory& server, const LoginRecord& login,
                                         MessageSink& messages);
    // A session of the server itself (for the fixture helpers) on the given database.
    static std::unique_ptr<Session> openInternal(const ServerDirectory& server,
                                                 const std::string& database,
                                                 MessageSink& messages);
    ~Session();

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // "use": makes another database current; false with a server message when it is unknown,
    // cannot be opened, the login is no user of it, or statements of this session are still
    // open.
    bool useDatabase(const std::string& name, MessageSink& messages);

    // The schema name a database's tables go by in this session's SQL ("main" for the current
    // one), attaching the database when needed; empty with a server message when it is unknown.
    std::string schemaFor(const std::string& database, MessageSink& messages);

    const std::string& currentDatabase() const { return currentDatabase_; }
    const LoginRecord& login() const { return login_; }
    const ServerDirectory& server() const { return server_; }
    // The login's user in the current database (dbo for the system administrator).
    const UserRecord& user() const { return user_; }
    bool isSystemAdministrator() const { return login_.suid == kSystemAdministratorSuid; }

    // The catalog of a database by its schema name in this session ("main", or an attached
    // database's name), and master's schema name.
    Catalog catalog(const std::string& schema) { return Catalog(statements_, schema); }
    // The statements prepared once for the lookups the server functions make on every row.
    StatementCache& statements() { return statements_; }
    std::string masterSchema() const {
        return currentDatabase_ == ServerDirectory::kMasterName ? "main"
                                                                : ServerDirectory::kMasterName;
    }
    // The schema name of a database this session has attached (or "main"), without attaching:
    // empty when it is not attached. Server functions use it, since nothing attaches while a
    // statement runs.
    std::string schemaIfAttached(const std::string& database) const;
    // The database name of a schema name of this session.
    std::string databaseOfSchema(const std::string& schema) const {
        return schema == "main" ? currentDatabase_ : schema;
    }

    // While one lives, statements may write the catalog tables: the server's own statements
    // keep them current, its users' statements only read them.
    class CatalogWrites {
      public:
        explicit CatalogWrites(Session& session) : session_(session) { ++session_.catalogWrites_; }
        ~CatalogWrites() { --session_.catalogWrites_; }
        CatalogWrites(const CatalogWrites&) = delete;
        CatalogWrites& operator=(const CatalogWrites&) = delete;

      private:
        Session& session_;
    };

    // The server's character set (its texts hold what it has, declared lengths count its bytes)
    // and the client's, in which texts of char types are delivered.
    int32_t serverCharacterSet() const { return serverCharacterSet_; }
    int32_t clientCharacterSet() const { return clientCharacterSet_; }
    void setClientCharacterSet(int32_t codePage) { clientCharacterSet_ = codePage; }

    // Long values longer than this are cut; "set textsize" changes it.
    int32_t textSize() const { return textSize_; }
    void setTextSize(int32_t bytes) { textSize_ = bytes > 0 ? bytes : kDefaultTextSize; }

    sqlite3* handle() const { return database_.get(); }
    Interrupter& interrupter() { return interrupter_; }

    // A server function that fails its statement leaves its message's number here; the
    // statement's failure takes it when the engine's error text is the function's.
    void raiseFunctionError(int32_t number, std::string text) {
        functionError_ = ServerMessage{number, message::kSeverityStatement, 1, std::move(text), 1};
    }
    std::optional<ServerMessage> takeFunctionError() { return std::exchange(functionError_, {}); }

    // While one lives, the engine's reports of the uses a statement makes are kept in it: for
    // the statements of the session's users, whose uses are checked before they run.
    class UseLog {
      public:
        UseLog(Session& session, std::vector<ObjectUse>& uses) : session_(session) {
            session_.uses_ = &uses;
        }
        ~UseLog() { session_.uses_ = nullptr; }
        UseLog(const UseLog&) = delete;
        UseLog& operator=(const UseLog&) = delete;

      private:
        Session& session_;
    };

    // Statements prepared on the handle register here, so that "use" never closes under them.
    void statementOpened() { ++openStatements_; }
    void statementClosed() { --openStatements_; }

    static constexpr int32_t kDefaultTextSize = 32768;

  private:
    Session(ServerDirectory server, LoginRecord login);
    bool openDatabase(const DatabaseRecord& database, MessageSink& messages);
    bool attach(const DatabaseRecord& database, MessageSink& messages);

    ServerDirectory server_;
    LoginRecord login_;
    UserRecord user_;
    int32_t catalogWrites_ = 0;
    DatabaseHandle database_;
    StatementCache statements_;  // of database_; cleared before the handle changes
    std::string currentDatabase_;
    std::vector<std::string> attached_;
    int32_t textSize_ = kDefaultTextSize;
    int32_t serverCharacterSet_;
    int32_t clientCharacterSet_ = 65001;  // the server's own sessions read and write UTF-8
    int32_t openStatements_ = 0;
    bool internalAttach_ = false;
    std::optional<ServerMessage> functionError_;
    std::vector<ObjectUse>* uses_ = nullptr;
    Interrupter interrupter_;

    friend int authorizeStatement(void*, int, const char*, const char*, const char*, const char*);
};

}  // namespace halden
