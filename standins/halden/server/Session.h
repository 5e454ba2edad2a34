// Session.h - one login's conversation with the server: the SQLite handle on its current
// database (with master and other databases attached under their names), the text size, and
// the interrupter that cancels its running statement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interrupter.h"
#include "ServerDirectory.h"
#include "ServerMessage.h"
#include "SqliteHandle.h"

namespace halden {

class Session {
  public:
    // Opens a session on the login's default database (master when it has none or it is gone).
    // Null with a server message when the database cannot be opened.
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
    // cannot be opened, or statements of this session are still open.
    bool useDatabase(const std::string& name, MessageSink& messages);

    // The schema name a database's tables go by in this session's SQL ("main" for the current
    // one), attaching the database when needed; empty with a server message when it is unknown.
    std::string schemaFor(const std::string& database, MessageSink& messages);

    const std::string& currentDatabase() const { return currentDatabase_; }
    const LoginRecord& login() const { return login_; }
    const ServerDirectory& server() const { return server_; }

    // Long values longer than this are cut; "set textsize" changes it.
    int32_t textSize() const { return textSize_; }
    void setTextSize(int32_t bytes) { textSize_ = bytes > 0 ? bytes : kDefaultTextSize; }

    sqlite3* handle() const { return database_.get(); }
    Interrupter& interrupter() { return interrupter_; }

    // Statements prepared on the handle register here, so that "use" never closes under them.
    void statementOpened() { ++openStatements_; }
    void statementClosed() { --openStatements_; }

    static constexpr int32_t kDefaultTextSize = 32768;

  private:
    Session(ServerDirectory server, LoginRecord login);
    bool openDatabase(const std::string& name, MessageSink& messages);
    bool attach(const std::string& database, MessageSink& messages);

    ServerDirectory server_;
    LoginRecord login_;
    DatabaseHandle database_;
    std::string currentDatabase_;
    std::vector<std::string> attached_;
    int32_t textSize_ = kDefaultTextSize;
    int32_t openStatements_ = 0;
    bool internalAttach_ = false;
    Interrupter interrupter_;

    friend int authorizeStatement(void*, int, const char*, const char*, const char*, const char*);
};

}  // namespace halden
