// StatementCache.cpp - statements prepared once per text and handle, reset after every use.
#include "StatementCache.h"

namespace halden {

void StatementCache::reset(sqlite3* database) {
    // The statements are finalized before the new handle is taken, so none stays bound to the old
    // one.
    spare_.reset();
    statements_.clear();
    database_ = database;
}

sqlite3_stmt* StatementCache::prepare(const std::string& sql, std::string& error) {
    if (database_ == nullptr) {
        error = "no database is open";
        return nullptr;
    }
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        // Handing out a busy statement would disturb the lookup still stepping it. There is one
        // spare for all texts, so the next busy hit finalizes the spare given out before.
        if (!sqlite3_stmt_busy(found->second.get())) return found->second.get();
        spare_ = prepareStatement(database_, sql, error);
        return spare_.get();
    }
    StatementHandle statement = prepareStatement(database_, sql, error);
    if (statement == nullptr) return nullptr;
    sqlite3_stmt* raw = statement.get();
    statements_.emplace(sql, std::move(statement));
    return raw;
}

}  // namespace halden
