// StatementCache.h - prepared statements kept for the catalog lookups a session repeats (the
// server functions run them for every row), handed out reset and unbound.
#pragma once

#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "SqliteHandle.h"

namespace halden {

class StatementCache {
  public:
    explicit StatementCache(sqlite3* database = nullptr) : database_(database) {}

    // Forgets every statement; the handle they belong to changes or closes.
    void reset(sqlite3* database);
    sqlite3* database() const { return database_; }

    // A statement for the text, ready to bind; null with the reason in `error`. A statement
    // still running (a lookup inside a lookup) is not handed out twice: the caller gets a new
    // one that lives until the next call with the same text.
    sqlite3_stmt* prepare(const std::string& sql, std::string& error);

  private:
    sqlite3* database_;
    std::unordered_map<std::string, StatementHandle> statements_;
    StatementHandle spare_;
};

// Resets a statement of the cache when the lookup is done with it.
class CachedStatementUse {
  public:
    explicit CachedStatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~CachedStatementUse() {
        if (statement_ == nullptr) return;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    CachedStatementUse(const CachedStatementUse&) = delete;
    CachedStatementUse& operator=(const CachedStatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

}  // namespace halden
