// QueryCommand.cpp - `n3vhost query`: the logon and query options read, DbExecuteQuery on the
// query description they make, a binding by position for each field, then DbReadRecord and
// DbReadFieldValue until the last record, each value printed and released.
#include "host/QueryCommand.h"

#include <cstdio>
#include <optional>

#include "DbInterface.h"
#include "host/FieldText.h"
#include "host/HostQuery.h"
#include "host/HostSession.h"
#include "host/LogonArguments.h"
#include "host/QueryArguments.h"

namespace host {

const char* const kQueryUsage = "n3vhost query LOGON-OPTIONS QUERY-OPTIONS";

namespace {

int refuse(const std::string& why) {
    std::fprintf(stderr, "n3vhost query: %s\nusage: %s\n  LOGON-OPTIONS: %s\n  QUERY-OPTIONS: %s\n",
                 why.c_str(), kQueryUsage, kLogonOptionsUsage, kQueryOptionsUsage);
    return 2;
}

std::optional<int> parse(const std::vector<std::string>& arguments, LogonArguments& logon,
                         QueryArguments& query) {
    std::string why;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const ArgumentTaken taken = takeLogonArgument(arguments, i, logon, why);
        if (taken == ArgumentTaken::Yes) continue;
        if (taken == ArgumentTaken::Refused) return refuse(why);
        const QueryTaken queried = takeQueryArgument(arguments, i, query, why);
        if (queried == QueryTaken::Yes) continue;
        if (queried == QueryTaken::Refused) return refuse(why);
        return refuse("unknown argument " + arguments[i]);
    }
    if (std::optional<std::string> conflict = checkLogonArguments(logon)) return refuse(*conflict);
    if (std::optional<std::string> missing = checkQueryArguments(query)) return refuse(*missing);
    return std::nullopt;
}

// The bindings of one rowset, one a field, released with the rowset's reading.
class Bindings {
  public:
    explicit Bindings(const SessionExports& exports) : exports_(exports) {}
    ~Bindings() {
        for (DbBindingHandle* binding : bindings_) exports_.freeFieldBinding(binding);
    }
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;

    std::vector<DbBindingHandle*>& all() { return bindings_; }

  private:
    const SessionExports& exports_;
    std::vector<DbBindingHandle*> bindings_;
};

// One field's value in the current record as text; the driver's buffer released.
DbError readField(const HostSession& session, DbRowsetHandle* rowset, DbBindingHandle* binding,
                  std::string& text, std::string& why) {
    const SessionExports& exports = session.exports();
    void* value = nullptr;
    uint16_t isNull = 0;
    uint32_t type = kDbTypeNone;
    uint32_t ownership = kValueInCallerBuffer;
    ErrorInfoEntry* error = nullptr;
    const DbError code = exports.readFieldValue(rowset, binding, 0, 0, &value, 0, &isNull, &type,
                                                &ownership, &error);
    if (code != kDbOk) {
        why = session.describe(code, error);
        return code;
    }
    text = isNull != 0 ? std::string() : FieldText(value, type);
    if (ownership == kValueInDriverBuffer && value != nullptr) {
        if (type == kDbTypeBlob)
            exports.freeBlob(value);
        else
            exports.freeFieldValue(value);
    }
    return kDbOk;
}

// Binds every field and prints every record: 0, or 1 with the failure on standard error.
int printRecords(const HostSession& session, DbRowsetHandle* rowset, uint32_t fieldCount) {
    const SessionExports& exports = session.exports();
    Bindings bindings(exports);
    ErrorInfoEntry* error = nullptr;
    for (uint32_t position = 1; position <= fieldCount; ++position) {
        FieldRef field;
        field.mode = kFieldRefByPosition;
        field.position = position;
        DbBindingHandle* binding = nullptr;
        if (DbError code = exports.bindToField(rowset, &field, &binding, &error); code != kDbOk) {
            std::fprintf(stderr, "Binding field %u failed: %s\n", position,
                         session.describe(code, error).c_str());
            return 1;
        }
        bindings.all().push_back(binding);
    }
    std::string why;
    for (;;) {
        const DbError code = exports.readRecord(rowset, kReadNextRecord, 0, nullptr, &error);
        if (code == kDbNoMoreRecords) return 0;
        if (code != kDbOk) {
            std::fprintf(stderr, "Reading a record failed: %s\n",
                         session.describe(code, error).c_str());
            return 1;
        }
        std::string line;
        for (size_t i = 0; i < bindings.all().size(); ++i) {
            std::string text;
            if (readField(session, rowset, bindings.all()[i], text, why) != kDbOk) {
                std::fprintf(stderr, "Reading field %zu failed: %s\n", i + 1, why.c_str());
                return 1;
            }
            if (i != 0) line += '\t';
            line += text;
        }
        std::printf("%s\n", line.c_str());
    }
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
    if (!session.exports().queryBound()) {
        std::fprintf(stderr, "n3vhost: the driver cannot run queries\n");
        return 1;
    }
    if (session.logOn(logon, nullptr, why) != kDbOk) {
        std::fprintf(stderr, "Logon failed: %s\n", why.c_str());
        return 1;
    }
    const HostQuery query(queryArguments);
    const BuildOptions options;
    DbRowsetHandle* rowset = nullptr;
    ErrorInfoEntry* error = nullptr;
    const DbError code = session.exports().executeQuery(session.server(), kQueryModeDefault,
                                                        query.description(), &options, 0, 0,
                                                        &rowset, 0, &error);
    if (code != kDbOk) {
        std::fprintf(stderr, "The query failed: %s\n", session.describe(code, error).c_str());
        return 1;
    }
    const int status = printRecords(session, rowset, query.description()->fieldCount);
    std::fflush(stdout);
    session.exports().closeRowset(rowset, nullptr);
    if (session.logOff(why) != kDbOk) {
        std::fprintf(stderr, "Logoff failed: %s\n", why.c_str());
        return 1;
    }
    return status;
}

}  // namespace host
