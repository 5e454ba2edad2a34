// Permissions.h - what a user may do with the objects of a database: SELECT, INSERT, UPDATE and
// DELETE on tables and views and EXECUTE on procedures, as granted and revoked in sysprotects.
// The object's owner and the system administrator may do everything; the catalog tables are
// read by every user. A statement's objects are those the engine reports while it prepares the
// statement; they are checked before the statement runs, so a refused statement changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "Catalog.h"
#include "ServerMessage.h"

namespace halden {

class Session;
struct ProcedureFrame;

// One use of an object by a statement: the schema name of its database in the session, its
// name, and the action (protection::kSelect and the others).
struct ObjectUse {
    std::string schema;
    std::string object;
    int32_t action = 0;
    bool operator==(const ObjectUse&) const = default;
    bool operator<(const ObjectUse& other) const {
        return std::tie(schema, object, action) <
               std::tie(other.schema, other.object, other.action);
    }
};

// The engine's report of an access while a statement is prepared (its authorizer's action and
// arguments), as an object use; false for actions that are no use of a table or view, and for
// accesses inside a view or a trigger: the engine reports a view read as the view itself, and
// what the view reads is its owner's (the server's own triggers, likewise).
bool objectUseOf(int action, const char* table, const char* schema, const char* triggerOrView,
                 ObjectUse& use);

// Whether the session's user may make every use; false with the server's permission message
// for the first that is refused. Inside a procedure (`frame` set) the objects of the
// procedure's owner are the procedure's to use.
bool checkObjectUses(Session& session, const std::vector<ObjectUse>& uses,
                     const ProcedureFrame* frame, MessageSink& messages);

// Whether the session's user may run the procedure of the schema's catalog; a procedure that
// calls another of its owner's needs no permission for it.
bool checkExecute(Session& session, const std::string& schema, const ObjectRecord& procedure,
                  const ProcedureFrame* frame, MessageSink& messages);

}  // namespace halden
