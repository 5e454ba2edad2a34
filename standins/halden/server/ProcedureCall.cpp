// ProcedureCall.cpp - reading a call, finding the procedure (a system procedure, or one of the
// catalog with its text in syscomments), binding the arguments and running the body as a batch
// of its own.
#include "ProcedureCall.h"

#include <strings.h>

#include "Catalog.h"
#include "Permissions.h"
#include "ProcedureDefinition.h"
#include "Session.h"
#include "SqlBatch.h"
#include "SqlTranslator.h"
#include "SystemProcedures.h"

namespace halden {
namespace {

// The first words of every statement that is not a call.
constexpr std::string_view kStatementWords[] = {
    "select",    "insert",  "update",  "delete",     "create",  "drop",      "alter",  "grant",
    "revoke",    "use",     "set",     "with",       "pragma",  "begin",     "commit", "rollback",
    "end",       "values",  "explain", "analyze",    "vacuum",  "reindex",   "attach", "detach",
    "savepoint", "release", "replace", "declare",    "print",   "if",        "while",  "return",
    "truncate",  "dump",    "load",    "checkpoint", "waitfor", "raiserror", "go"};

void post(MessageSink& messages, int32_t number, const std::string& text) {
    messages.serverMessage(statementError(number, text));
}

}  // namespace

namespace {

// A procedure's parameter as an argument of a call it makes.
bool readVariable(const TokenList& tokens, size_t& at, const ProcedureFrame* frame, Value& value,
                  ServerMessage& error) {
    // A null `frame` means the call stands outside a procedure, so no variable can match and the
    // undeclared-variable error follows. Names are compared exactly, '@' included.
    if (frame != nullptr) {
        for (const ProcedureFrame::Variable& variable : frame->variables) {
            if (variable.name != tokens[at].text) continue;
            value = variable.value;
            // `at` moves on a match alone; otherwise it stays on the variable, whose text the
            // error message quotes.
            ++at;
            return true;
        }
    }
    error = translationError("Must declare variable '" + tokens[at].text + "'.",
                             message::kUndeclaredVariable);
    return false;
}

}  // namespace

// NotCall hands the tokens back as an ordinary statement and leaves `error` untouched, while
// Malformed comes with `error` filled. In both cases `call` may already hold a name or some
// arguments, so its content counts only after Call.
CallForm parseProcedureCall(const TokenList& tokens, bool bareAllowed, ProcedureCall& call,
                            ServerMessage& error, const ProcedureFrame* frame) {
    if (tokens.empty()) return CallForm::NotCall;
    size_t i = 0;
    bool exec = tokens[0].isWord("exec") || tokens[0].isWord("execute");
    if (exec) {
        ++i;
        // EXEC @status = name: the status is the call's status result anyway.
        if (i + 1 < tokens.size() && tokens[i].kind == TokenKind::Variable &&
            tokens[i + 1].text == "=")
            i += 2;
    } else if (!bareAllowed || !isNameToken(tokens[0]) ||
               isOneOfWords(tokens[0], kStatementWords)) {
        return CallForm::NotCall;
    }
    if (!readObjectName(tokens, i, tokens.size(), call.name)) {
        // Without EXEC the words may still be some other statement, so a name that cannot be read
        // is no error here.
        if (!exec) return CallForm::NotCall;
        error = translationError(syntaxErrorNear(tokens, i));
        return CallForm::Malformed;
    }
    i = call.name.end;
    while (i < tokens.size()) {
        ProcedureArgument argument;
        // Remembers where this argument begins: when that is the end of the procedure's name, the
        // argument is the first one, which the NotCall exits below depend on.
        size_t start = i;
        if (tokens[i].kind == TokenKind::Variable && i + 1 < tokens.size() &&
            tokens[i + 1].text == "=") {
            argument.name = tokens[i].text;
            i += 2;
        }
        if (i < tokens.size() && tokens[i].kind == TokenKind::Variable) {
            // An undeclared variable makes the call Malformed even without EXEC, unlike a literal
            // that cannot be read as the first argument of a bare call.
            if (!readVariable(tokens, i, frame, argument.value, error)) return CallForm::Malformed;
        } else if (!readLiteralValue(tokens, i, tokens.size(), argument.value)) {
            // A bare statement that reads as no call is left to the engine's own message.
            if (!exec && start == call.name.end) return CallForm::NotCall;
            error = translationError(syntaxErrorNear(tokens, i));
            return CallForm::Malformed;
        }
        if (i < tokens.size() && isOneOfWords(tokens[i], {"output", "out"})) ++i;
        call.arguments.push_back(std::move(argument));
        if (i == tokens.size()) break;
        if (!tokens[i].isPunctuation(',')) {
            // A plain word reads as a text argument, so a bare statement can look like a call for
            // a while. In `selct name from t`, `selct` becomes the procedure and `name` its
            // argument; `from` is no comma, so the whole is NotCall and not a syntax error of a
            // call.
            if (!exec && call.arguments.size() == 1 && start == call.name.end)
                return CallForm::NotCall;
            error = translationError(syntaxErrorNear(tokens, i));
            return CallForm::Malformed;
        }
        ++i;
    }
    return CallForm::Call;
}

namespace {

// The procedure's definition from the catalog, with its catalog row and the schema of its
// database; false with a message when there is none.
bool findDefinition(const ProcedureCall& call, Session& session, MessageSink& messages,
                    std::string& database, std::string& schema, ObjectRecord& found,
                    ProcedureDefinition& definition) {
    const ObjectName& name = call.name;
    // `database` and `schema` are set even when the lookup fails; `found` is set on success alone.
    database = name.database().empty() ? session.currentDatabase() : name.database();
    // Messages from attaching the database are collected and dropped. A database that gives no
    // schema leaves `object` empty, and the user sees the one "not found" message below.
    CollectedMessages attach;
    schema = session.schemaFor(database, attach);
    std::string error;
    std::optional<ObjectRecord> object;
    Catalog catalog = session.catalog(schema);
    if (!schema.empty()) object = catalog.findObject(name.object(), error);
    // The lookup goes by the object's name alone, so a written owner is checked afterwards by uid.
    // An owner unknown to that catalog counts as a mismatch.
    if (object && !name.owner().empty()) {
        std::optional<UserRecord> owner = catalog.findUser(name.owner(), error);
        if (!owner || owner->uid != object->uid) object.reset();
    }
    // A name without an owner reaches a procedure of dbo or of the user, and no one else's. In the
    // main schema the session already knows its user; in another database the login has to be
    // mapped to that database's user first, because the uid belongs to that catalog.
    if (object && name.owner().empty() && object->uid != UserRecord::kDboUid) {
        std::optional<UserRecord> user =
            schema == "main" ? session.user() : catalog.userForLogin(session.login().suid, error);
        if (!user || user->uid != object->uid) object.reset();
    }
    std::optional<std::string> text;
    // Objects of other types, such as a table of the same name, get no text and so end as "not
    // found".
    if (object && object->type == "P") text = catalog.commentText(object->id, error);
    ServerMessage refusal;
    // The stored text is parsed again on each call. A text that does not parse is reported like a
    // missing procedure, and the parser's own message in `refusal` is not posted.
    if (!text ||
        !parseProcedureDefinition(significantTokens(tokenize(*text)), definition, refusal)) {
        post(messages, message::kUnknownProcedure,
             "Stored procedure '" + name.written() + "' not found.");
        return false;
    }
    found = *object;
    return true;
}

// The procedure's parameters with the arguments' values in their types.
bool bindArguments(const ProcedureCall& call, const ProcedureDefinition& definition,
                   ProcedureFrame& frame, MessageSink& messages) {
    const std::string& procedure = call.name.object();
    // An empty slot means "not supplied", which differs from a supplied NULL: the latter fills its
    // slot and so keeps the default from being used.
    std::vector<std::optional<Value>> values(definition.parameters.size());
    size_t position = 0;
    for (const ProcedureArgument& argument : call.arguments) {
        // Positions count named arguments too: in `p 1, @b = 2, 3` the value 3 has index 2 and
        // goes to the third parameter.
        size_t index = position++;
        if (!argument.name.empty()) {
            // The parameter count serves as the "not found" mark, since it is one past the last
            // valid index.
            index = definition.parameters.size();
            for (size_t k = 0; k < definition.parameters.size(); ++k) {
                if (definition.parameters[k].name == argument.name) index = k;
            }
            if (index == definition.parameters.size()) {
                post(
                    messages, message::kProcedureArguments,
                    "'" + argument.name + "' is not a parameter of procedure '" + procedure + "'.");
                return false;
            }
        }
        // Reached by positional arguments in excess: with two parameters, a third argument has
        // index 2 and is refused before `values` is indexed.
        if (index >= definition.parameters.size()) {
            post(messages, message::kProcedureArguments,
                 "Procedure '" + procedure + "' was given " +
                     std::to_string(call.arguments.size()) + " arguments; it has " +
                     std::to_string(definition.parameters.size()) + " parameters.");
            return false;
        }
        values[index] = argument.value;
    }
    for (size_t k = 0; k < definition.parameters.size(); ++k) {
        const ProcedureParameter& parameter = definition.parameters[k];
        // Defaults go through the same conversion as supplied values, so a default that does not
        // fit its type is refused when a call uses it.
        std::optional<Value> value = values[k] ? values[k] : parameter.defaultValue;
        if (!value) {
            post(messages, message::kProcedureArguments,
                 "Procedure '" + procedure + "' expects parameter '" + parameter.name +
                     "', which was not supplied.");
            return false;
        }
        Value converted;
        switch (convertToParameterType(*value, parameter.type, converted)) {
            case EncodeOutcome::Written:
                break;
            case EncodeOutcome::Cut:
                post(messages, message::kValueTooLong,
                     "The value given for parameter '" + parameter.name + "' of procedure '" +
                         procedure + "' is longer than its datatype " +
                         declaredTypeText(parameter.type) + " holds.");
                return false;
            case EncodeOutcome::Failed:
                post(messages, message::kConversionFailed,
                     "The value given for parameter '" + parameter.name + "' of procedure '" +
                         procedure + "' has no form in its datatype.");
                return false;
        }
        // Variables are added in the order of the parameters and keep the '@' of their names,
        // which is the form readVariable compares. After a failure the frame may be half filled;
        // startProcedure then drops it.
        frame.variables.push_back({parameter.name, std::move(converted), parameter.type});
    }
    return true;
}

}  // namespace

std::unique_ptr<ResultStream> startProcedure(const ProcedureCall& call, Session& session,
                                             MessageSink& messages, const ProcedureFrame* caller) {
    // A call from a batch starts at depth 0, and each frame made below is one deeper than its
    // caller. With a limit of 16, a procedure at depth 15 can still call another, and one at depth
    // 16 cannot.
    int32_t depth = caller != nullptr ? caller->depth : 0;
    if (depth >= kMaxProcedureDepth) {
        post(messages, message::kProcedureArguments,
             "Maximum stored procedure nesting level exceeded (limit " +
                 std::to_string(kMaxProcedureDepth) + ").");
        return nullptr;
    }
    // A system procedure can be called by its bare name, with an empty database part, or through
    // master. With another database written, the name goes straight to that database's catalog.
    bool systemName = call.name.parts.size() == 1 || call.name.database() == "master" ||
                      call.name.database().empty();
    if (systemName && strncasecmp(call.name.object().c_str(), "sp_", 3) == 0) {
        // The system procedure does its work during this switch, before a stream exists. On
        // success the batch is made without statements, so the caller still receives a stream as
        // for other procedures.
        switch (runSystemProcedure(call.name.object(), call.arguments, session, messages)) {
            case SystemOutcome::Succeeded:
                return std::make_unique<SqlBatch>(
                    session, std::vector<TokenList>{}, messages,
                    ProcedureFrame{{}, session.currentDatabase(), depth + 1});
            case SystemOutcome::Failed:
                return nullptr;
            // An `sp_` name that the server does not implement itself falls through to the
            // catalog, so users can have procedures with that prefix.
            case SystemOutcome::NotSystemProcedure:
                break;
        }
    }
    std::string database, schema;
    ObjectRecord procedure;
    ProcedureDefinition definition;
    // The permission check needs the catalog row that findDefinition fills, hence this order. It
    // also comes before the arguments are bound, so a user without permission gets the permission
    // message and not one about arguments.
    if (!findDefinition(call, session, messages, database, schema, procedure, definition) ||
        !checkExecute(session, schema, procedure, caller, messages))
        return nullptr;
    ProcedureFrame frame;
    // The body runs with the database in which the procedure was found, which may differ from the
    // session's current one. The owner's uid goes along because permission checks inside the body
    // let the procedure use its owner's objects.
    frame.database = database;
    frame.depth = depth + 1;
    frame.ownerUid = procedure.uid;
    if (!bindArguments(call, definition, frame, messages)) return nullptr;
    return std::make_unique<SqlBatch>(session, splitStatements(definition.body), messages,
                                      std::move(frame));
}

}  // namespace halden
