// QueryCommand.cpp - `n3vhost query`: the logon and query options read, the session logged on,
// the query description they make run and its records printed, and the session logged off.
#include "host/QueryCommand.h"

#include <cstdio>
#include <optional>

#include "DbInterface.h"
#include "host/HostQuery.h"
#include "host/HostSession.h"
#include "host/LogonArguments.h"
#include "host/QueryArguments.h"
#include "host/SessionQuery.h"

namespace host {

const char* const kQueryUsage = "n3vhost query LOGON-OPTIONS QUERY-OPTIONS";

namespace {

// The answer is the exit status for unusable arguments, so a caller can print the reason and leave
// in one return.
int refuse(const std::string& why) {
    std::fprintf(stderr, "n3vhost query: %s\nusage: %s\n  LOGON-OPTIONS: %s\n  QUERY-OPTIONS: %s\n",
                 why.c_str(), kQueryUsage, kLogonOptionsUsage, kQueryOptionsUsage);
    return 2;
}

// An empty result means both option sets are complete and the command may go on; a value is the
// exit status to leave with, the reason already printed.
std::optional<int> parse(const std::vector<std::string>& arguments, LogonArguments& logon,
                         QueryArguments& query) {
    std::string why;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const ArgumentTaken taken = takeLogonArgument(arguments, i, logon, why);
        if (taken == ArgumentTaken::Yes) continue;
        if (taken == ArgumentTaken::Refused) return refuse(why);
        // Taking a query option moves `i` onto its value, and the loop's increment then steps past
        // it: an option at 3 with its value at 4 resumes at 5.
        const QueryTaken queried = takeQueryArgument(arguments, i, query, why);
        if (queried == QueryTaken::Yes) continue;
        if (queried == QueryTaken::Refused) return refuse(why);
        return refuse("unknown argument " + arguments[i]);
    }
    // Checked only once every argument is read, so the options may come in any order.
    if (std::optional<std::string> conflict = checkLogonArguments(logon)) return refuse(*conflict);
    if (std::optional<std::string> missing = checkQueryArguments(query)) return refuse(*missing);
    return std::nullopt;
}

}  // namespace

int runQuery(const std::vector<std::string>& arguments, const std::string& driverPath) {
    LogonArguments logonArguments;
    QueryArguments queryArguments;
    if (std::optional<int> refused = parse(arguments, logonArguments, queryArguments))
        return *refused;
    HostLogon logon;
    std::string why;
    if (!fillLogon(logonArguments, logon, why)) {
        std::fprintf(stderr, "n3vhost query: %s\n", why.c_str());
        return 1;
    }
    HostSession session;
    if (!session.start(driverPath, logonArguments, why)) {
        std::fprintf(stderr, "n3vhost: %s\n", why.c_str());
        return 1;
    }
    // Asked before the logon, so a driver without the query entries fails before any logon is
    // tried.
    if (!session.exports().queryBound()) {
        std::fprintf(stderr, "n3vhost: the driver cannot run queries\n");
        return 1;
    }
    if (session.logOn(logon, nullptr, why) != kDbOk) {
        std::fprintf(stderr, "Logon failed: %s\n", why.c_str());
        return 1;
    }
    const HostQuery query(queryArguments);
    // The status is kept rather than returned at once, so that a failed query still logs off. The
    // rowset is already closed when this call returns.
    const int status = runSessionQuery(
        session, query, [](const std::string& record) { std::printf("%s\n", record.c_str()); });
    // Pushes out buffered records before a logoff failure can be reported on standard error.
    std::fflush(stdout);
    // A failed logoff answers 1 even when every record was printed.
    if (session.logOff(why) != kDbOk) {
        std::fprintf(stderr, "Logoff failed: %s\n", why.c_str());
        return 1;
    }
    return status;
}

}  // namespace host
