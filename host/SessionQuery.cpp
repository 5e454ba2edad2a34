// SessionQuery.cpp - a query's rowset from DbExecuteQuery to DbCloseRowset: the bindings made and
// released, each record read and its values printed and released.
#include "host/SessionQuery.h"

#include <cstdio>
#include <vector>

#include "DbInterface.h"
#include "host/FieldText.h"

namespace host {

namespace {

// The rowset of one query, closed when the reading ends however it ends.
class OpenRowset {
  public:
    OpenRowset(const SessionExports& exports, DbRowsetHandle* rowset)
        : exports_(exports), rowset_(rowset) {}
    ~OpenRowset() {
        if (rowset_ != nullptr) exports_.closeRowset(rowset_, nullptr);
    }
    OpenRowset(const OpenRowset&) = delete;
    OpenRowset& operator=(const OpenRowset&) = delete;

    DbRowsetHandle* get() const { return rowset_; }

  private:
    const SessionExports& exports_;
    DbRowsetHandle* rowset_;
};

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
int printRecords(const HostSession& session, DbRowsetHandle* rowset, uint32_t fieldCount,
                 const std::function<void(const std::string&)>& printRecord) {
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
        printRecord(line);
    }
}

}  // namespace

int runSessionQuery(const HostSession& session, const HostQuery& query,
                    const std::function<void(const std::string&)>& printRecord) {
    const BuildOptions options;
    DbRowsetHandle* handle = nullptr;
    ErrorInfoEntry* error = nullptr;
    const DbError code =
        session.exports().executeQuery(session.server(), kQueryModeDefault, query.description(),
                                       &options, 0, 0, &handle, 0, &error);
    // Whatever the answer, a rowset the driver handed over is the host's to close.
    const OpenRowset rowset(session.exports(), handle);
    // On an asynchronous connection the statement is only sent: the driver answers "still
    // executing" with a usable rowset, whose reads wait for the server.
    if (code == kDbStillExecuting) {
        std::fprintf(stderr, "The query is still executing on the server: %s\n",
                     session.describe(code, error).c_str());
    } else if (code != kDbOk) {
        std::fprintf(stderr, "The query failed: %s\n", session.describe(code, error).c_str());
        return 1;
    }
    if (rowset.get() == nullptr) {
        std::fprintf(stderr, "The query answered %u without a rowset\n",
                     static_cast<unsigned>(code));
        return 1;
    }
    return printRecords(session, rowset.get(), query.description()->fieldCount, printRecord);
}

}  // namespace host
