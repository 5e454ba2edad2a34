// Permissions.cpp - the uses a statement makes, checked against the catalog of each database:
// ownership first, then the user's own protection row, its group's, and public's.
#include "Permissions.h"

#include <set>

#include "Session.h"
#include "SqlTranslator.h"

namespace halden {
namespace {

const char* actionName(int32_t action) {
    switch (action) {
        case protection::kSelect:
            return "SELECT";
        case protection::kInsert:
            return "INSERT";
        case protection::kUpdate:
            return "UPDATE";
        case protection::kDelete:
            return "DELETE";
        default:
            return "EXECUTE";
    }
}

// The user the session's login is in the database of the schema.
std::optional<UserRecord> userIn(Session& session, const std::string& schema, std::string& error) {
    if (schema == "main") return session.user();
    return session.catalog(schema).userForLogin(session.login().suid, error);
}

bool refuse(Session& session, const std::string& schema, const ObjectRecord& object, int32_t action,
            MessageSink& messages) {
    std::string error;
    std::optional<UserRecord> owner = session.catalog(schema).findUserById(object.uid, error);
    messages.serverMessage(
        statementError(message::kPermissionDenied,
                       std::string(actionName(action)) + " permission denied on object " +
                           object.name + ", database " + session.databaseOfSchema(schema) +
                           ", owner " + (owner ? owner->name : std::to_string(object.uid)) + "."));
    return false;
}

// Granted or revoked to the user itself, else to its group, else to public; nothing is no
// permission.
bool isGranted(Catalog& catalog, const ObjectRecord& object, const UserRecord& user,
               int32_t action) {
    std::string error;
    for (int32_t grantee : {user.uid, user.gid, UserRecord::kPublicUid}) {
        if (std::optional<int32_t> type = catalog.protection(object.id, grantee, action, error))
            return *type != protection::kRevoke;
        if (grantee == UserRecord::kPublicUid) break;
    }
    return false;
}

bool mayUse(Session& session, const std::string& schema, const ObjectRecord& object, int32_t action,
            const ProcedureFrame* frame, MessageSink& messages) {
    if (session.isSystemAdministrator()) return true;
    // The catalog tables are every user's to read; writing them is the server's alone.
    if (object.type == "S") return true;
    std::string error;
    std::optional<UserRecord> user = userIn(session, schema, error);
    if (user && object.uid == user->uid) return true;
    if (frame != nullptr && frame->ownerUid == object.uid &&
        session.databaseOfSchema(schema) == frame->database)
        return true;
    Catalog catalog = session.catalog(schema);
    if (user && isGranted(catalog, object, *user, action)) return true;
    return refuse(session, schema, object, action, messages);
}

}  // namespace

bool objectUseOf(int action, const char* table, const char* schema, const char* triggerOrView,
                 ObjectUse& use) {
    if (triggerOrView != nullptr || table == nullptr || schema == nullptr) return false;
    switch (action) {
        case SQLITE_READ:
            use.action = protection::kSelect;
            break;
        case SQLITE_INSERT:
            use.action = protection::kInsert;
            break;
        case SQLITE_UPDATE:
            use.action = protection::kUpdate;
            break;
        case SQLITE_DELETE:
            use.action = protection::kDelete;
            break;
        default:
            return false;
    }
    use.schema = schema;
    use.object = table;
    return true;
}

bool checkObjectUses(Session& session, const std::vector<ObjectUse>& uses,
                     const ProcedureFrame* frame, MessageSink& messages) {
    if (session.isSystemAdministrator()) return true;
    std::set<ObjectUse> distinct(uses.begin(), uses.end());
    for (const ObjectUse& use : distinct) {
        std::string error;
        std::optional<ObjectRecord> object =
            session.catalog(use.schema).findObject(use.object, error);
        // What the catalog does not know is the engine's own (its schema table, say).
        if (!object) continue;
        if (!mayUse(session, use.schema, *object, use.action, frame, messages)) return false;
    }
    return true;
}

bool checkExecute(Session& session, const std::string& schema, const ObjectRecord& procedure,
                  const ProcedureFrame* frame, MessageSink& messages) {
    return mayUse(session, schema, procedure, protection::kExecute, frame, messages);
}

}  // namespace halden
