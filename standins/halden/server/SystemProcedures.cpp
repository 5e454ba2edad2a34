// SystemProcedures.cpp - each system procedure with its parameter names (arguments by position
// or by name), its permission, and the catalog writes it makes.
#include "SystemProcedures.h"

#include <strings.h>

#include <optional>

#include "Catalog.h"
#include "ServerDirectory.h"
#include "Session.h"
#include "halden/client.h"
#include "values/ValueCodec.h"

namespace halden {
namespace {

using Arguments = std::vector<std::optional<std::string>>;

// Runs the procedures for logins, users and groups that clients call by name. runSystemProcedure
// looks the name up in kProcedures, bindArguments sorts the arguments into one slot per parameter,
// and the entry's function checks permission and names before it writes. Binding guarantees the
// required slots, which is why the procedures read those without a test, while optional slots may
// be empty. Every refusal goes through fail, which sends one message and returns false, so a false
// result has already been reported. Logins are written through the server, users and groups
// through the catalog of the session's main database.
bool fail(MessageSink& messages, int32_t number, const std::string& text) {
    messages.serverMessage(statementError(number, text));
    return false;
}

bool addLogin(const Arguments& values, Session& session, MessageSink& messages) {
    // Permission is tested first, so a caller without it gets the same message whether or not the
    // login exists.
    if (!session.isSystemAdministrator())
        return fail(messages, message::kPermissionDenied,
                    "Only the system administrator may add logins.");
    LoginRecord existing;
    if (session.server().findLogin(*values[0], existing))
        return fail(messages, message::kObjectExists,
                    "A login named '" + *values[0] + "' already exists.");
    // An omitted default database becomes an empty text and skips the lookup; a named one must
    // exist before the login is written.
    std::string database = values[2].value_or("");
    DatabaseRecord found;
    if (!database.empty() && !session.server().findDatabase(database, found))
        return fail(messages, message::kUnknownDatabase,
                    "Database '" + database + "' does not exist.");
    std::string error;
    // The write can still fail after the checks above, and its own error text is then passed on
    // within the message.
    if (!session.server().addLogin(*values[0], *values[1], database, error))
        return fail(messages, message::kObjectExists, "The login cannot be added: " + error);
    return true;
}

// Reports the refusal itself, so a caller only has to return false. `what` is the plural noun that
// ends the message, such as "users".
bool requireOwner(Session& session, MessageSink& messages, const char* what) {
    if (session.user().uid == UserRecord::kDboUid) return true;
    return fail(messages, message::kPermissionDenied,
                std::string("Only the database owner may add ") + what + ".");
}

// The login must exist in the server before it can become a user here. The slots are the login,
// its name in the database and the group; only the first is required.
bool addUser(const Arguments& values, Session& session, MessageSink& messages) {
    if (!requireOwner(session, messages, "users")) return false;
    LoginRecord login;
    if (!session.server().findLogin(*values[0], login))
        return fail(messages, message::kUnknownUser, "There is no login '" + *values[0] + "'.");
    // Without a second argument the user takes the login's name: sp_adduser 'report' makes a user
    // 'report' for the login 'report'.
    std::string name = values[1].value_or(*values[0]);
    std::string error;
    Catalog catalog = session.catalog("main");
    // Users and groups share one set of names, so a single lookup finds a clash with either.
    if (catalog.findUser(name, error))
        return fail(messages, message::kObjectExists,
                    "A user or group named '" + name + "' already exists in the database.");
    // A login can be only one user of a database, whatever name is asked for. The system
    // administrator's login is refused even when the lookup finds no user for it.
    if (catalog.findUserBySuid(login.suid, error) || login.suid == kSystemAdministratorSuid)
        return fail(messages, message::kObjectExists,
                    "The login '" + login.name + "' is a user of the database already.");
    // A user belongs to the public group unless another is named. The name must be that of a
    // group; the name of a plain user is refused, since findUser finds both.
    int32_t gid = UserRecord::kPublicUid;
    if (values[2]) {
        std::optional<UserRecord> group = catalog.findUser(*values[2], error);
        if (!group || !group->isGroup())
            return fail(messages, message::kUnknownUser,
                        "There is no group '" + *values[2] + "' in the database.");
        gid = group->uid;
    }
    // The guard is taken after the last check and held until the return, so it spans the catalog
    // write, and a refused call never opens it.
    Session::CatalogWrites writes(session);
    if (!catalog.addUser(login.suid, name, gid, error))
        return fail(messages, message::kObjectExists, "The user cannot be added: " + error);
    return true;
}

bool addGroup(const Arguments& values, Session& session, MessageSink& messages) {
    if (!requireOwner(session, messages, "groups")) return false;
    std::string error;
    Catalog catalog = session.catalog("main");
    // The name is looked up among users as well as groups, as in addUser, because both are found
    // by the same lookup.
    if (catalog.findUser(*values[0], error))
        return fail(messages, message::kObjectExists,
                    "A user or group named '" + *values[0] + "' already exists in the database.");
    Session::CatalogWrites writes(session);
    if (!catalog.addGroup(*values[0], error))
        return fail(messages, message::kObjectExists, "The group cannot be added: " + error);
    return true;
}

// One callable procedure. The order of `parameters` is the order of positional arguments and also
// the index each run function uses, so reordering the names means changing that function too.
struct SystemProcedure {
    const char* name;
    std::vector<std::string> parameters;  // without '@'
    // Counts from the front: the first `required` parameters must be given. It must cover each
    // slot that the run function reads without testing it.
    size_t required;
    bool (*run)(const Arguments&, Session&, MessageSink&);
};

const SystemProcedure kProcedures[] = {
    {"sp_addlogin", {"loginame", "passwd", "defdb", "deflanguage", "fullname"}, 2, addLogin},
    {"sp_adduser", {"loginame", "name_in_db", "grpname"}, 1, addUser},
    {"sp_addgroup", {"grpname"}, 1, addGroup},
};

// The arguments by parameter, as texts; false with a message for an unknown name or a missing
// one.
bool bindArguments(const SystemProcedure& procedure,
                   const std::vector<ProcedureArgument>& arguments, Arguments& values,
                   MessageSink& messages) {
    // Each slot starts empty, and an empty slot is how a parameter that was not given is
    // recognized later.
    values.assign(procedure.parameters.size(), std::nullopt);
    size_t position = 0;
    for (const ProcedureArgument& argument : arguments) {
        // The position also advances past named arguments, so an argument without a name goes by
        // its place in the call: the third one fills the third parameter.
        size_t index = position++;
        if (!argument.name.empty()) {
            // The parameter count serves as the mark for "not found". The comparison skips the
            // first character of the argument's name, the '@', which the table leaves out.
            index = procedure.parameters.size();
            for (size_t k = 0; k < procedure.parameters.size(); ++k) {
                if (strcasecmp(argument.name.c_str() + 1, procedure.parameters[k].c_str()) == 0)
                    index = k;
            }
        }
        // Catches an unknown name and a surplus positional argument alike. A fourth unnamed
        // argument to sp_adduser, which has three parameters, is reported as parameter 4.
        if (index >= procedure.parameters.size())
            return fail(messages, message::kProcedureArguments,
                        std::string("Procedure '") + procedure.name + "' has no parameter " +
                            (argument.name.empty() ? std::to_string(index + 1) : argument.name) +
                            ".");
        std::string text;
        // A NULL, or a value that cannot be made text, leaves the slot empty and so counts as not
        // given: the loop below reports it for a required parameter, and an optional one takes its
        // default.
        if (!argument.value.isNull() &&
            encodeValue(argument.value, {HAL_DT_VARCHAR}, text) != EncodeOutcome::Failed)
            values[index] = text;
    }
    for (size_t k = 0; k < procedure.required; ++k) {
        if (!values[k])
            return fail(messages, message::kProcedureArguments,
                        std::string("Procedure '") + procedure.name + "' expects parameter '@" +
                            procedure.parameters[k] + "', which was not supplied.");
    }
    return true;
}

}  // namespace

// NotSystemProcedure comes back without a message, so the caller can tell a name that is not in
// the table from a call that failed and was already reported.
SystemOutcome runSystemProcedure(const std::string& name,
                                 const std::vector<ProcedureArgument>& arguments, Session& session,
                                 MessageSink& messages) {
    for (const SystemProcedure& procedure : kProcedures) {
        if (strcasecmp(name.c_str(), procedure.name) != 0) continue;
        Arguments values;
        if (!bindArguments(procedure, arguments, values, messages)) return SystemOutcome::Failed;
        return procedure.run(values, session, messages) ? SystemOutcome::Succeeded
                                                        : SystemOutcome::Failed;
    }
    return SystemOutcome::NotSystemProcedure;
}

}  // namespace halden
