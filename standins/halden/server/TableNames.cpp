// TableNames.cpp - object names of a FROM resolved through the catalog of their database, and
// the columns of tables and views read from the engine's own description of them.
#include <strings.h>

#include "Catalog.h"
#include "QueryScope.h"
#include "Session.h"

namespace halden {

// Resolves the names of a FROM and supplies their columns. Scope::find searches the innermost
// scope first and then the outer ones, so an inner table hides an outer one with the same key;
// resolveTableName fills a TableRef from a local name or the catalog, and columnsOf loads the
// columns on first use. A ref has to be resolved before its columns are asked for, because the
// lookup uses the schema and table set there. An object that is missing and one that belongs to
// another user give the same message.
const TableRef* Scope::find(const std::string& key) const {
    for (const Scope* scope = this; scope != nullptr; scope = scope->outer) {
        for (const TableRef& ref : scope->refs) {
            if (strcasecmp(ref.key.c_str(), key.c_str()) == 0) return &ref;
        }
    }
    return nullptr;
}

namespace {

ServerMessage invalidObject(const std::string& written) {
    return translationError("Invalid object name '" + written + "'.", message::kInvalidObject);
}

// The uid the session's login has in a database of the session, when it has one.
std::optional<int32_t> userIdIn(Session& session, const std::string& schema) {
    // The session already holds its user for the main database; for any other database the login's
    // suid has to be looked up in that catalog.
    if (schema == "main") return session.user().uid;
    std::string error;
    std::optional<UserRecord> user =
        session.catalog(schema).userForLogin(session.login().suid, error);
    if (!user) return std::nullopt;
    return user->uid;
}

}  // namespace

bool resolveTableName(TranslationContext& context, const ObjectName& name,
                      const LocalNames& localNames, TableRef& ref, ServerMessage& error) {
    Session& session = context.session;
    // A local name hides a catalog object of the same name, but only when written alone: with an
    // owner or database in front the name goes to the catalog.
    if (name.parts.size() == 1 && localNames.count(name.object()) > 0) {
        ref.key = name.object();
        ref.derived = true;
        ref.tokens = {identifierToken(name.object())};
        return true;
    }
    std::string database = name.database().empty() ? context.defaultDatabase() : name.database();
    // Messages from opening the database are collected instead of sent, so that the last of them
    // can become the error of this statement.
    CollectedMessages attachMessages;
    std::string schema = session.schemaFor(database, attachMessages);
    if (schema.empty()) {
        error = attachMessages.messages.empty() ? invalidObject(name.written())
                                                : attachMessages.messages.back();
        return false;
    }
    std::string lookupError;
    Catalog catalog = session.catalog(schema);
    std::optional<ObjectRecord> object = catalog.findObject(name.object(), lookupError);
    if (!object) {
        error = invalidObject(name.written());
        return false;
    }
    std::string owner = name.owner();
    // A written owner must exist and must own the object found; the comparison is by uid.
    if (!owner.empty()) {
        std::optional<UserRecord> ownerUser = catalog.findUser(owner, lookupError);
        if (!ownerUser || ownerUser->uid != object->uid) {
            error = invalidObject(name.written());
            return false;
        }
    } else if (object->uid != UserRecord::kDboUid) {
        // Without an owner, objects of the database owner are open to everyone, while others
        // resolve only for their own owner: an object of uid 5 is found by a session whose uid in
        // that database is 5 and is invalid for the rest.
        std::optional<int32_t> uid = userIdIn(session, schema);
        if (!uid || *uid != object->uid) {
            error = invalidObject(name.written());
            return false;
        }
    }
    ref.key = name.object();
    ref.schema = schema;
    ref.table = name.object();
    // A single view is enough to mark every table as nullable in this context.
    if (object->type == "V") context.nullableTables.insert(kEveryTable);
    ref.tokens.clear();
    // Objects of the main database are written by name alone; others become schema.name, with no
    // space after the dot.
    if (schema != "main") {
        ref.tokens.push_back(identifierToken(schema));
        ref.tokens.push_back(punctuationToken('.'));
    }
    ref.tokens.push_back(identifierToken(name.object()));
    if (schema != "main") ref.tokens.back().spaceBefore = false;
    return true;
}

const std::vector<ColumnInfo>& columnsOf(TranslationContext& context, TableRef& ref) {
    if (ref.columns) return *ref.columns;
    // The list is created before anything is loaded, so an empty outcome is remembered as well and
    // the lookup is not repeated. Derived tables keep an empty list, and so does a table whose
    // description cannot be read.
    ref.columns.emplace();
    if (ref.derived) return *ref.columns;
    std::string error;
    std::vector<DeclaredColumn> declared;
    declaredColumns(context.session.handle(), ref.schema, ref.table, declared, error);
    for (const DeclaredColumn& column : declared) {
        ref.columns->push_back(
            {column.name, columnTypeFromDeclared(column.declaredType, context.session.textSize())});
    }
    return *ref.columns;
}

}  // namespace halden
