// ControlEntryPoints.cpp - the exported hal_ctl_ functions of the test control interface: fixtures
// on disk, the recorded texts, scripts and faults.
#include <optional>
#include <string>

#include "ConnectionRegistry.h"
#include "ControlState.h"
#include "HalConnection.h"
#include "common/BoundedText.h"
#include "common/EntryGuard.h"
#include "halden/control.h"
#include "platform/Abi.h"
#include "server/InterfacesFile.h"
#include "server/ServerDirectory.h"
#include "server/Session.h"
#include "server/SqlBatch.h"
#include "values/CharacterSet.h"
#include "values/ValueCodec.h"

using namespace halden;

namespace {

// Turns a server name into its directory for the fixture calls below. A null name is answered as
// an unknown server, so callers need no test of their own.
bool findServer(const char* server, std::string& directory) {
    return server != nullptr && findServerDirectory(server, directory);
}

// A std::string must not be built from a null pointer, so an absent text becomes an empty one.
// Calls for which a missing text is an error test for null themselves.
std::string textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// A range test, so it relies on HAL_RESULT_ROWS being the lowest and HAL_RESULT_FAILED the highest
// type a script may use.
bool isScriptResultType(int32_t type) {
    return type >= HAL_RESULT_ROWS && type <= HAL_RESULT_FAILED;
}

// Adds a value to the row added last of the result added last.
bool addValue(Script& script, std::optional<std::string> value) {
    // Values can only follow a row, and a row can only follow a result. The test also protects
    // back(), which is undefined on an empty vector.
    if (script.results.empty() || script.results.back().rows.empty()) return false;
    ScriptedResult& result = script.results.back();
    auto& row = result.rows.back();
    // A row takes no more values than its result has columns: with two columns the third value is
    // refused. A row may be left shorter; nothing here fills it up.
    if (row.size() >= result.columns.size()) return false;
    row.push_back(std::move(value));
    return true;
}

}  // namespace

extern "C" {

DB_EXPORT void hal_ctl_set_interfaces_file(const char* path) {
    guardedVoid([&] { overrideInterfacesFile(textOrEmpty(path)); });
}

DB_EXPORT int32_t hal_ctl_create_server(const char* name, const char* directory) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        return hal_ctl_create_server_with_charset(name, directory, kDefaultServerCharacterSet);
    });
}

DB_EXPORT int32_t hal_ctl_create_server_with_charset(const char* name, const char* directory,
                                                     int32_t characterSet) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        if (name == nullptr || directory == nullptr) return 0;
        std::string error;
        // The order counts: the name is registered only after the directory was made, so a failed
        // creation does not leave a name that points to nothing.
        return ServerDirectory::create(directory, error, characterSet) &&
                       registerServer(name, directory, error)
                   ? 1
                   : 0;
    });
}

DB_EXPORT int32_t hal_ctl_add_login(const char* server, const char* login, const char* password,
                                    const char* defaultDatabase) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        std::string directory, error;
        if (!findServer(server, directory) || login == nullptr || password == nullptr) return 0;
        ServerDirectory found(directory);
        std::string database = textOrEmpty(defaultDatabase);
        int32_t suid = 0;
        // The login must be added first, because addUser needs the suid that this call hands back.
        if (!found.addLogin(login, password, database, error, &suid)) return 0;
        // The login becomes a user of its default database only when one was named; with a null or
        // empty name the login alone is enough for success.
        if (!database.empty() && !found.addUser(database, suid, login, error)) return 0;
        return 1;
    });
}

DB_EXPORT int32_t hal_ctl_set_password(const char* server, const char* login,
                                       const char* password) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        std::string directory, error;
        if (!findServer(server, directory) || login == nullptr || password == nullptr) return 0;
        return ServerDirectory(directory).setPassword(login, password, error) ? 1 : 0;
    });
}

DB_EXPORT int32_t hal_ctl_create_database(const char* server, const char* database) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        std::string directory, error;
        if (!findServer(server, directory) || database == nullptr) return 0;
        return ServerDirectory(directory).createDatabase(database, error) ? 1 : 0;
    });
}

DB_EXPORT int32_t hal_ctl_run_sql(const char* server, const char* database, const char* sql,
                                  char* error, int32_t errorLength) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        // Blanked before anything can fail, so the caller finds an empty text after a success. A
        // negative length is treated as 0, since converting it to size_t would turn -1 into a huge
        // bound.
        copyBounded(error, errorLength > 0 ? static_cast<size_t>(errorLength) : 0, "");
        std::string directory;
        if (!findServer(server, directory) || database == nullptr || sql == nullptr) {
            copyBounded(error, errorLength > 0 ? static_cast<size_t>(errorLength) : 0,
                        "unknown server or no SQL");
            return 0;
        }
        // One collection serves both the opening of the session and the batch, so a failure at
        // either step leaves its text in the same place.
        CollectedMessages messages;
        std::unique_ptr<Session> session =
            Session::openInternal(ServerDirectory(directory), database, messages);
        bool ran = false;
        // A session that could not be opened leaves ran false, and the messages from the attempt
        // are reported below.
        if (session != nullptr) {
            SqlBatch batch(*session, sql, messages);
            ran = readToEnd(batch);
        }
        // Only the text of the last message is handed back. Messages of a batch that ran to its
        // end are dropped, and a failure without messages leaves the text empty.
        if (!ran && !messages.messages.empty())
            copyBounded(error, errorLength > 0 ? static_cast<size_t>(errorLength) : 0,
                        messages.messages.back().text);
        return ran ? 1 : 0;
    });
}

DB_EXPORT int32_t hal_ctl_grant_all_to_public(const char* server, const char* database) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        std::string directory, error;
        if (!findServer(server, directory) || database == nullptr) return 0;
        CollectedMessages messages;
        std::unique_ptr<Session> session =
            Session::openInternal(ServerDirectory(directory), database, messages);
        if (session == nullptr) return 0;
        // Named so that it lives until the function returns and covers each setProtection call. An
        // unnamed temporary would end with this statement, before the first write.
        Session::CatalogWrites writes(*session);
        Catalog catalog = session->catalog("main");
        for (const ObjectRecord& object : catalog.userObjects(error)) {
            // Objects of type P get execute and all others get the four table actions. One P
            // object and two others therefore make 1 + 2 * 4 = 9 grants.
            std::vector<int32_t> actions = {protection::kExecute};
            if (object.type != "P")
                actions = {protection::kSelect, protection::kInsert, protection::kUpdate,
                           protection::kDelete};
            for (int32_t action : actions) {
                if (!catalog.setProtection(object.id, UserRecord::kPublicUid, action,
                                           protection::kGrant, UserRecord::kDboUid, error))
                    return 0;
            }
        }
        // The object listing has no result of its own that is checked, so the error text decides.
        // A database without user objects answers 1 as long as no error was reported.
        return error.empty() ? 1 : 0;
    });
}

DB_EXPORT int32_t hal_ctl_connection_count(void) {
    return guarded(int32_t{0},
                   [&]() -> int32_t { return ControlState::instance().connectionCount(); });
}

DB_EXPORT int32_t hal_ctl_connection_id(HalConnection* connection) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        // The registry is asked before the id is read, so a dropped handle gives 0 and is not
        // followed.
        return connectionRegistry().contains(connection) ? connection->id : 0;
    });
}

DB_EXPORT int32_t hal_ctl_open_connection_count(void) {
    return connectionRegistry().count(
        [](const HalConnection& connection) { return connection.session != nullptr; });
}

DB_EXPORT int32_t hal_ctl_command_count(int32_t connectionId) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        return ControlState::instance().commandCount(connectionId);
    });
}

DB_EXPORT int32_t hal_ctl_command_text(int32_t connectionId, int32_t index, char* buffer,
                                       int32_t bufferLength) {
    // Failure is -1 here and not 0 as in the neighbouring calls, because 0 is the proper length of
    // an empty command text.
    return guarded(int32_t{-1}, [&]() -> int32_t {
        std::string text;
        if (!ControlState::instance().commandText(connectionId, index, text)) return -1;
        copyBounded(buffer, bufferLength > 0 ? static_cast<size_t>(bufferLength) : 0, text);
        // The full length of the text and not the number of characters copied, so a caller can
        // tell that its buffer was too small and ask again with a larger one.
        return static_cast<int32_t>(text.size());
    });
}

DB_EXPORT int32_t hal_ctl_last_init_version(void) {
    return guarded(int32_t{0},
                   [&]() -> int32_t { return ControlState::instance().lastInitVersion(); });
}

DB_EXPORT int32_t hal_ctl_script(const char* text, int32_t match, int32_t uses) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        // The match kind must be one of the two known codes, since the call below reduces it to
        // prefix or not and would take an unknown code for an exact match. Zero uses is accepted,
        // a negative number is not.
        if (text == nullptr || (match != HAL_CTL_MATCH_EXACT && match != HAL_CTL_MATCH_PREFIX) ||
            uses < 0)
            return 0;
        return ControlState::instance().addScript(text, match == HAL_CTL_MATCH_PREFIX, uses);
    });
}

DB_EXPORT int32_t hal_ctl_script_result(int32_t script, int32_t resultType) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        if (!isScriptResultType(resultType)) return 0;
        // Scripts are built by appending: the new result becomes the last one, and the column,
        // row, value and message calls that follow apply to it. An earlier result can no longer be
        // reached.
        return ControlState::instance().editScript(script, [&](Script& edited) {
            ScriptedResult result;
            result.type = resultType;
            edited.results.push_back(std::move(result));
            return true;
        });
    });
}

DB_EXPORT int32_t hal_ctl_script_column(int32_t script, const char* name, int32_t datatype,
                                        int32_t maxLength, int32_t precision, int32_t scale) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        return ControlState::instance().editScript(script, [&](Script& edited) {
            // Columns are closed once the result has a row. addValue and hal_ctl_script_text
            // measure rows against the column count, and a late column would leave the rows
            // already there one value short.
            if (edited.results.empty() || !edited.results.back().rows.empty()) return false;
            ColumnDescription column;
            column.name = textOrEmpty(name);
            column.type.datatype = datatype;
            column.type.maxLength = maxLength;
            column.type.precision = precision;
            column.type.scale = scale;
            edited.results.back().columns.push_back(std::move(column));
            return true;
        });
    });
}

DB_EXPORT int32_t hal_ctl_script_row(int32_t script) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        return ControlState::instance().editScript(script, [&](Script& edited) {
            if (edited.results.empty()) return false;
            // Starts an empty row, which the value calls then fill from left to right. It also
            // closes the column list of this result.
            edited.results.back().rows.emplace_back();
            return true;
        });
    });
}

DB_EXPORT int32_t hal_ctl_script_value(int32_t script, const void* bytes, int32_t length) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        // The length matters only when there are bytes. Null bytes mean a null value whatever the
        // length, while a non-null pointer with length 0 stores an empty value, which is not the
        // same.
        if (bytes != nullptr && length < 0) return 0;
        return ControlState::instance().editScript(script, [&](Script& edited) {
            if (bytes == nullptr) return addValue(edited, std::nullopt);
            // Built with an explicit length, so zero bytes inside the value are kept.
            return addValue(
                edited, std::string(static_cast<const char*>(bytes), static_cast<size_t>(length)));
        });
    });
}

DB_EXPORT int32_t hal_ctl_script_text(int32_t script, const char* text) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        return ControlState::instance().editScript(script, [&](Script& edited) {
            if (text == nullptr) return addValue(edited, std::nullopt);
            // The same tests as in addValue, needed earlier here because the column's type has to
            // be read before the value can be encoded.
            if (edited.results.empty() || edited.results.back().rows.empty()) return false;
            const ScriptedResult& result = edited.results.back();
            // The number of values already in the row is the index of the next column: with one
            // value present, the text is meant for columns[1].
            size_t column = result.rows.back().size();
            if (column >= result.columns.size()) return false;
            const ColumnType& type = result.columns[column].type;
            // A datatype the codec does not know cannot be encoded, so the characters are stored
            // as they are. This lets a script offer a column of an unknown type.
            if (!isKnownDatatype(type.datatype)) return addValue(edited, std::string(text));
            ValueTarget target;
            target.datatype = type.datatype;
            // A column scripted with precision 0 or less gets the default precision; its scale is
            // used as given.
            target.precision = type.precision > 0 ? type.precision : kDefaultNumericPrecision;
            target.scale = type.scale;
            std::string stored;
            // Only a failed encoding refuses the value. Any other outcome is accepted with
            // whatever bytes were stored.
            if (encodeValue(Value::ofText(text), target, stored) == EncodeOutcome::Failed)
                return false;
            return addValue(edited, std::move(stored));
        });
    });
}

DB_EXPORT int32_t hal_ctl_script_message(int32_t script, int32_t number, int32_t severity,
                                         int32_t state, const char* text) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        ServerMessage message{number, severity, state, textOrEmpty(text), 1};
        return ControlState::instance().editScript(script, [&](Script& edited) {
            // The place in the script follows from the order of calls: a message added before the
            // first result leads the whole script, a later one belongs to the result added last.
            if (edited.results.empty())
                edited.leadingMessages.push_back(message);
            else
                edited.results.back().messages.push_back(message);
            return true;
        });
    });
}

DB_EXPORT int32_t hal_ctl_script_busy(int32_t script, int32_t at) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        if (at != HAL_CTL_AT_SEND && at != HAL_CTL_AT_RESULTS && at != HAL_CTL_AT_FETCH) return 0;
        return ControlState::instance().editScript(script, [&](Script& edited) {
            // A script holds one such point, so a second call replaces the first and does not add
            // to it.
            edited.busyAt = at;
            return true;
        });
    });
}

DB_EXPORT int32_t hal_ctl_script_delay(int32_t script, int32_t milliseconds) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        if (milliseconds < 0) return 0;
        return ControlState::instance().editScript(script, [&](Script& edited) {
            edited.delayMilliseconds = milliseconds;
            return true;
        });
    });
}

DB_EXPORT int32_t hal_ctl_fail_connect(int32_t kind, int32_t number, int32_t severity,
                                       const char* text) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        // Unlike the texts of scripted messages, a null text is refused here and not turned into
        // an empty one.
        if ((kind != HAL_MESSAGE_SERVER && kind != HAL_MESSAGE_CLIENT) || text == nullptr) return 0;
        ControlState::instance().setConnectFault({kind, number, severity, text});
        return 1;
    });
}

DB_EXPORT int32_t hal_ctl_lose_connection_after_rows(int32_t rows) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        if (rows < 0) return 0;
        ControlState::instance().loseConnectionAfterRows(rows);
        return 1;
    });
}

DB_EXPORT int32_t hal_ctl_cancel_busy(int32_t times) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        if (times < 0) return 0;
        // ct_cancel uses this up through takeCancelBusy and answers HAL_BUSY before it touches the
        // worker or the results.
        ControlState::instance().setCancelBusy(times);
        return 1;
    });
}

DB_EXPORT int32_t hal_ctl_fail_next_allocation(int32_t kind) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        // Unknown kinds are refused, so a mistyped one shows up at once and not as a fault that
        // never happens. ct_init, ct_con_alloc and ct_cmd_alloc each ask for the kind that bears
        // their name.
        if (kind != HAL_CTL_ALLOC_INIT && kind != HAL_CTL_ALLOC_CONNECTION &&
            kind != HAL_CTL_ALLOC_COMMAND && kind != HAL_CTL_ALLOC_TEXT)
            return 0;
        ControlState::instance().failNextAllocation(kind);
        return 1;
    });
}

DB_EXPORT int32_t hal_ctl_refuse_property(int32_t property) {
    return guarded(int32_t{0}, [&]() -> int32_t {
        // The property number is not checked here, so an answer of 1 does not mean that such a
        // property exists.
        ControlState::instance().refuseProperty(property);
        return 1;
    });
}

DB_EXPORT void hal_ctl_reset(void) {
    guardedVoid([&] { ControlState::instance().reset(); });
}

}  // extern "C"
