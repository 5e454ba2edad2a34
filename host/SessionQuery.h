// SessionQuery.h - one query on a logged-on session as a host runs it: DbExecuteQuery, a binding
// by position for each field, DbReadRecord and DbReadFieldValue to the last record, and
// DbCloseRowset on every road out.
#pragma once

#include <functional>
#include <string>

#include "host/HostQuery.h"
#include "host/HostSession.h"

namespace host {

// Runs `query` on the session's server and hands each record to `printRecord` as one line, its
// fields separated by tabs, in UTF-8 (a null value is empty): 0 when every record was read, 1
// with the failure on standard error. An answer of "still executing" is shown on standard error
// and the records are read all the same. The rowset is closed whatever happens.
int runSessionQuery(const HostSession& session, const HostQuery& query,
                    const std::function<void(const std::string&)>& printRecord);

}  // namespace host
